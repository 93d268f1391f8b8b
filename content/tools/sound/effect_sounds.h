#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace sound_gen {

// The short samples of the game, by member name ("Click.wav", "Take.wav", ...).
struct NamedWave {
    std::string name;
    Wave wave;
};
std::vector<NamedWave> EffectSounds();

}  // namespace sound_gen
