#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/file_folder.h"
#include "engine/surf_engine.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/memory_stream.h"
#include "support/temp_folder.h"

// An engine over a device with no window, at one depth, with archives made in memory.
struct EngineAt {
    explicit EngineAt(int32_t bits) {
        Device.DDObject = std::make_shared<IDirectDraw7>(nullptr, bits);
        Engine.ProgramFolder = Temp.Path.string();
        Engine.GameFolder = &Game;
        Engine.LevelFolder = &Level;
        Engine.ProgressBar = &Bar;
        // Room for every surface of a test, so that the references Add hands out stay valid.
        Engine.Surfaces.reserve(64);
    }

    TSurface& Add(const std::string& name, int32_t w, int32_t h, bool mask = true) {
        TSurface s;
        s.Name = name;
        s.Width = w;
        s.Height = h;
        if (mask) {
            s.AlphaWidth = w;
            s.Alpha.assign(static_cast<size_t>(w) * h, 255);
        }
        Engine.CreateSurface(Device.DDObject, s.Surface, w, h);
        Engine.AddSurface(std::move(s));
        return Engine.Surfaces.back();
    }
    TSurface& Get(const std::string& name) {
        return Engine.Surfaces.at(static_cast<size_t>(Engine.IndexOfSurface(name)));
    }

    TempFolder Temp;
    TDisplayDevice Device;
    TSurfEngine Engine{Device};
    TFileFolder Game = TFileFolder::CreateNew(Temp.File("game.zxc"));
    TFileFolder Level = TFileFolder::CreateNew(Temp.File("level.zxc"));
    TProgressBar Bar;
};

inline void AddMember(TFileFolder& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    folder.AddFile(name, 0, stream);
}

inline void AddText(TFileFolder& folder, const std::string& name, const std::string& text) {
    AddMember(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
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

inline void FillRandom(TSurface& s, std::mt19937& rng) {
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) SetPixel(s, x, y, rng());
}
