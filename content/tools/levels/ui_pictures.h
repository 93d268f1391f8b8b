#pragma once

#include "levels.h"
#include "paint.h"

// The pictures around the board: rank emblems, level cards and their marks, the frame strips
// and side panel, the level map and the backgrounds.

Surface RankPicture(int rank);   // "rank1".."rank4", 44 x 44
enum class CardKind { Locked, Open, Passed, Gold };
Surface CardPicture(CardKind kind);           // 70 x 80
Surface ComplexityMark();                     // 24 x 22
Surface SidePanel();                          // "gp_right", 208 x 600
Surface FrameStrip(int w, int h);             // "gp_top", "gp_left", "gp_bottom"
Surface LevelMapPicture(const MapSpec& map);  // "SelectLevel", 800 x 600
Surface FieldBackground(int variant);         // 588 x 592, one look per level
