#include "shell/frame_parts.h"

#include <algorithm>

bool CutToFrame(int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t FrameWidth,
                int32_t FrameHeight, TRect& Src, TPoint& At) {
    Src = {0, 0, Width - 1, Height - 1};
    At = {X, Y};
    if (X < 0) {
        Src.Left = -X;
        At.X = 0;
    }
    if (Y < 0) {
        Src.Top = -Y;
        At.Y = 0;
    }
    // Measured in 64 bits: a position near the integer limits must not wrap into view.
    Src.Right = static_cast<int32_t>(
        std::min<int64_t>(Src.Right, int64_t(FrameWidth) - 1 - int64_t(X)));
    Src.Bottom = static_cast<int32_t>(
        std::min<int64_t>(Src.Bottom, int64_t(FrameHeight) - 1 - int64_t(Y)));
    return Src.Left <= Src.Right && Src.Top <= Src.Bottom;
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
