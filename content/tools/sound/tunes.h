#pragma once

#include "it_module.h"

namespace sound_gen {

// The menu and map tune, "ritm.it": light rhythm, loops without a seam.
ItModule MenuTune();
// The six level tunes, one for each four levels along the map.
ItModule LevelTune1();
ItModule LevelTune2();
ItModule LevelTune3();
ItModule LevelTune4();
ItModule LevelTune5();
ItModule LevelTune6();
// Short tunes for a finished level and the finished game.
ItModule FinishLevelTune();
ItModule FinishGameTune();

}  // namespace sound_gen
