#include "shell/frame_parts.h"

#include <algorithm>

bool CutToFrame(int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t FrameWidth,
                int32_t FrameHeight, TRect& Src, TPoint& At) {
    // Measured in 64 bits and held to the picture: no position can wrap into view.
    const int64_t Left = std::clamp<int64_t>(-int64_t(X), 0, Width);
    const int64_t Top = std::clamp<int64_t>(-int64_t(Y), 0, Height);
    const int64_t Right = std::clamp<int64_t>(int64_t(FrameWidth) - 1 - X, -1, Width - 1);
    const int64_t Bottom = std::clamp<int64_t>(int64_t(FrameHeight) - 1 - Y, -1, Height - 1);
    Src = {int32_t(Left), int32_t(Top), int32_t(Right), int32_t(Bottom)};
    At = {X < 0 ? 0 : X, Y < 0 ? 0 : Y};
    return Left <= Right && Top <= Bottom;
}

std::string FPSText(uint8_t Rate) {
    std::string Number;
    if (Rate < 100) {
        Number = std::to_string(Rate);
    } else {
        // Two significant digits, the third rounding half up: 125 gives 1.3E02.
        const int Digits = (Rate + 5) / 10;  // 10 to 26
        Number = std::to_string(Digits / 10);
        if (Digits % 10 != 0) Number += "." + std::to_string(Digits % 10);
        Number += "E02";
    }
    return "FPS: " + Number + " ";
}
