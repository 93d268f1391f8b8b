#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_gen {

// One archive member: its name and bytes.
struct SoundMember {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Everything one archive gets: the samples and modules, and its two lists.
struct SoundArchive {
    std::vector<SoundMember> members;  // "sounds.dat" and "musics.dat" included
    std::vector<std::string> sounds;   // names listed in "sounds.dat"
    std::vector<std::string> musics;   // names listed in "musics.dat"
};

struct SoundSet {
    SoundArchive game;    // menus: the click, the start music, the finishing tunes
    SoundArchive levels;  // play: piece and bonus sounds, level tunes
};

SoundSet BuildSoundSet();

// A list member: one name a line, lines joined by CR LF, no line break after the last
// and never an empty line.
std::vector<uint8_t> SoundListText(const std::vector<std::string>& names);

}  // namespace sound_gen
