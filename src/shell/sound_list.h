#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sound of the game, found by its name: a sample or a tracker music module loaded
// into the audio library. The name is the archive member it came from.
struct TOneMusic {
    std::string Name;
    uint8_t Kind = 0;     // 0 sample, 1 music module
    uint32_t Handle = 0;  // 0 when nothing is loaded
};

inline constexpr uint8_t SoundKindSample = 0;
inline constexpr uint8_t SoundKindMusic = 1;

// In the order the names were first added; entries are refilled, never removed.
using TMusicList = std::vector<TOneMusic>;
