#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/surf_engine.h"
#include "platform/image/image_rows.h"

// Pictures made in code for the engine's surface store, and their pixels read back.

// The bytes of one pixel at the surface's depth, as a number.
inline uint32_t PixelAt(const TSurface& s, int32_t x, int32_t y) {
    const int32_t bytes = s.Surface->BitCount() / 8;
    uint32_t v = 0;
    std::memcpy(&v, s.Surface->Pixels() + y * s.Surface->Pitch() + x * bytes,
                static_cast<size_t>(bytes));
    return v;
}

inline void SetPixel(TSurface& s, int32_t x, int32_t y, uint32_t v) {
    const int32_t bytes = s.Surface->BitCount() / 8;
    std::memcpy(s.Surface->Pixels() + y * s.Surface->Pitch() + x * bytes, &v,
                static_cast<size_t>(bytes));
}

inline void Fill(TSurface& s, uint32_t v) {
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) SetPixel(s, x, y, v);
}

// A w x h surface on the device, fully opaque where it has a mask, added to the store. The
// reference stays valid while the store keeps room for the test's surfaces.
inline TSurface& AddPicture(TSurfEngine& engine, const LPDIRECTDRAW7& device,
                            const std::string& name, int32_t w, int32_t h, bool mask = true) {
    TSurface s;
    s.Name = name;
    s.Width = w;
    s.Height = h;
    if (mask) {
        s.AlphaWidth = w;
        s.Alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    }
    engine.CreateSurface(device, s.Surface, w, h);
    engine.AddSurface(std::move(s));
    return engine.Surfaces.back();
}

inline TSurface& PictureNamed(TSurfEngine& engine, const std::string& name) {
    return engine.Surfaces.at(static_cast<size_t>(engine.IndexOfSurface(name)));
}
inline const TSurface& PictureNamed(const TSurfEngine& engine, const std::string& name) {
    return engine.Surfaces.at(static_cast<size_t>(engine.IndexOfSurface(name)));
}

// A w x h image of one colour (r, g, b), with alpha rows when alpha >= 0.
inline TImageRows Plain(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, int alpha = -1) {
    TImageRows img;
    img.Width = w;
    img.Height = h;
    img.ColorType = alpha >= 0 ? 6 : 2;
    for (int32_t i = 0; i < w * h; ++i) img.Bgr.insert(img.Bgr.end(), {b, g, r});
    if (alpha >= 0) img.Alpha.assign(static_cast<size_t>(w) * h, static_cast<uint8_t>(alpha));
    return img;
}
