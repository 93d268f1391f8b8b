#pragma once

#include <cstdint>
#include <string>

#include "archive/geometry.h"

// The loading screen: the window picture, the segmented bar and the loading text.
struct TProgressBar {
    std::string WindowSurf;
    TPoint WindowPos;
    TRect BarRect{220, 220, 420, 230};  // relative to the window's corner
    std::string SegmentSurf = "OneTimeProgress";
    int32_t MaxValue = 0;
    int32_t Value = 0;
    uint8_t Step = 0;          // progress units per segment
    uint8_t SegmentWidth = 0;  // low 8 bits of the segment picture's width
    std::string Text;
    TRect TextRect;
    TPoint TextPos;  // relative to the window's corner
    std::string Font;
    int32_t Color = 0;  // red in bits 0-7, green 8-15, blue 16-23

    // Segments earned so far; none while Step is 0.
    int32_t Segments() const { return Step == 0 ? 0 : Value / Step; }
};

// Sets the loading-bar flag for one scope, however it is left.
struct TProgressOn {
    bool& Flag;
    explicit TProgressOn(bool& F) : Flag(F) { Flag = true; }
    ~TProgressOn() { Flag = false; }
    TProgressOn(const TProgressOn&) = delete;
    TProgressOn& operator=(const TProgressOn&) = delete;
};
