#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/dd_form.h"
#include "support/picture_surfaces.h"

// A form whose engine draws at 32 bits with no window, and pictures made in code.
inline void UseDevice(TDDForm& Form) {
    Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
}

// A w x h picture of one colour (0xRRGGBB), opaque where it has a mask.
inline void Paint(TDDForm& Form, const std::string& Name, int32_t W, int32_t H, uint32_t Colour,
                  bool Mask = true) {
    Fill(AddPicture(Form.SurfEngine, Form.Display.DDObject, Name, W, H, Mask), Colour);
}

inline const TSurface& Picture(const TDDForm& Form, const std::string& Name) {
    return PictureNamed(Form.SurfEngine, Name);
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
