#pragma once

#include <cstdint>
#include <string>

#include "archive/geometry.h"

// Where the side panel's parts of a frame go (read with the interface).
struct TPanelLayout {
    int32_t RulesX = 0, RulesY = 0, RulesDX = 0, RulesStep = 0;
    TPoint LevelScores, NextRankScores, TotalScores, RankNum, RankPic, StatusBar;
    uint32_t StatusBarColor = 0;
};

// The part of a Width x Height picture put with its corner at (X, Y) that lies inside a
// FrameWidth x FrameHeight frame: Src is the source rectangle (edges included), At where
// its corner goes. False when no pixel of it shows.
bool CutToFrame(int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t FrameWidth,
                int32_t FrameHeight, TRect& Src, TPoint& At);

// The frame-rate line: the rate with at most two significant digits, in exponent form
// from 100 on ("FPS: 60 ", "FPS: 1.2E02 ").
std::string FPSText(uint8_t Rate);
