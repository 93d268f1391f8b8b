/*
 * Builds the complete contents of both sound archives in memory. Effect waves and tunes are turned
 * into file bytes, and each name is noted in the archive's sound or music list as its member is
 * added. The two list members are made last from those collected names, so a list names exactly
 * what was added before it.
 */
#include "sound_set.h"

#include <stdexcept>

#include "effect_sounds.h"
#include "tunes.h"
#include "wav_file.h"

namespace sound_gen {

namespace {

// Decides the archive: only the click goes to the game archive, every other effect to the level
// archive.
bool IsPlaySound(const std::string& name) { return name != "Click.wav"; }

void AddList(SoundArchive& a, const std::string& member, const std::vector<std::string>& names) {
    a.members.push_back({member, SoundListText(names)});
}

}  // namespace

std::vector<uint8_t> SoundListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        // The empty test comes first because front() and back() need at least one character.
        // Spaces inside a name are accepted.
        if (n.empty() || n.find_first_of("\r\n") != std::string::npos || n.front() == ' ' ||
            n.back() == ' ') {
            throw std::invalid_argument("sound list name '" + n + "'");
        }
        // The separator goes in front of every name but the first, so none trails: "a" and "b"
        // give the four bytes a, CR, LF, b. An empty list gives no bytes. Testing text works
        // because no accepted name is empty.
        if (!text.empty()) text += "\r\n";
        text += n;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

SoundSet BuildSoundSet() {
    SoundSet set;
    for (NamedWave& s : EffectSounds()) {
        SoundArchive& a = IsPlaySound(s.name) ? set.levels : set.game;
        a.members.push_back({s.name, MakeWav(s.wave, kRate)});
        a.sounds.push_back(s.name);
    }
    // The game archive's music list is read first, before any picture, and its start
    // music must be there; a level archive list naming "ritm.it" again would stop it.
    const std::pair<const char*, ItModule (*)()> gameTunes[] = {{"ritm.it", MenuTune},
                                                                {"finishlevel.it", FinishLevelTune},
                                                                {"finishgame.it", FinishGameTune}};
    const std::pair<const char*, ItModule (*)()> levelTunes[] = {
        {"level1.it", LevelTune1}, {"level2.it", LevelTune2}, {"level3.it", LevelTune3},
        {"level4.it", LevelTune4}, {"level5.it", LevelTune5}, {"level6.it", LevelTune6}};
    for (const auto& [name, make] : gameTunes) {
        set.game.members.push_back({name, WriteIt(make())});
        set.game.musics.push_back(name);
    }
    for (const auto& [name, make] : levelTunes) {
        set.levels.members.push_back({name, WriteIt(make())});
        set.levels.musics.push_back(name);
    }
    // Must follow all the loops above, since the lists are written from the names gathered there.
    // The list members themselves are not listed.
    for (SoundArchive* a : {&set.game, &set.levels}) {
        AddList(*a, "sounds.dat", a->sounds);
        AddList(*a, "musics.dat", a->musics);
    }
    return set;
}

}  // namespace sound_gen
