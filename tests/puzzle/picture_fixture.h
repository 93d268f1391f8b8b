#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine_fixture.h"
#include "shell/dd_form.h"

// A form whose engine draws at 32 bits with no window, and pictures made in code.
inline void UseDevice(TDDForm& Form) {
    Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
}

// A w x h picture of one colour (0xRRGGBB), opaque where it has a mask.
inline void Paint(TDDForm& Form, const std::string& Name, int32_t W, int32_t H, uint32_t Colour,
                  bool Mask = true) {
    TSurface S;
    S.Name = Name;
    S.Width = W;
    S.Height = H;
    if (Mask) {
        S.AlphaWidth = W;
        S.Alpha.assign(size_t(W) * size_t(H), 255);
    }
    Form.SurfEngine.CreateSurface(Form.Display.DDObject, S.Surface, W, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) SetPixel(S, x, y, Colour);
    Form.SurfEngine.AddSurface(std::move(S));
}

inline const TSurface& Picture(const TDDForm& Form, const std::string& Name) {
    return Form.SurfEngine.Surfaces.at(size_t(Form.SurfEngine.IndexOfSurface(Name)));
}

inline uint32_t Pixel(const TDDForm& Form, const std::string& Name, int32_t X, int32_t Y) {
    return PixelAt(Picture(Form, Name), X, Y);
}

inline bool SamePixels(const TDDForm& Form, const std::string& A, const std::string& B) {
    const TSurface &SA = Picture(Form, A), &SB = Picture(Form, B);
    if (SA.Width != SB.Width || SA.Height != SB.Height) return false;
    for (int32_t y = 0; y < SA.Height; ++y)
        for (int32_t x = 0; x < SA.Width; ++x)
            if (PixelAt(SA, x, y) != PixelAt(SB, x, y)) return false;
    return true;
}
