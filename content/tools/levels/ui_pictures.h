#pragma once

#include "levels.h"
#include "paint.h"

// The pictures around the board: rank and crown emblems, level cards and their marks, the rule
// panel's line pictures, the frame strips and side panel, the level map and the backgrounds.

Surface RankPicture(int rank);   // "rank1".."rank4", 56 x 56
Surface CrownPicture(int rank);  // "CrownBig1".."CrownBig4", 160 x 120
enum class CardKind { Locked, Open, Passed, Gold };
Surface CardPicture(CardKind kind);           // 70 x 80
Surface ComplexityMark();                     // 24 x 22
Surface UnderRulePicture(bool adjacent);      // 196 x 70
Surface RuleMarkPicture();                    // 16 x 16
Surface SidePanel();                          // "gp_right", 208 x 600
Surface FrameStrip(int w, int h);             // "gp_top", "gp_left", "gp_bottom"
Surface LevelMapPicture(const MapSpec& map);  // "SelectLevel", 800 x 600
Surface FieldBackground(int variant);         // 588 x 592, one look per level
