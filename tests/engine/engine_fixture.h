/*
 * Gives the engine tests a complete TSurfEngine that needs no window: a device at a chosen depth,
 * two archives, a progress bar and a temporary folder. The constructor wires them together by
 * pointer, so an EngineAt must stay where it was built. The free functions put members into the
 * archives and noise into surfaces.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "archive/file_folder.h"
#include "engine/surf_engine.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/memory_stream.h"
#include "support/picture_surfaces.h"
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
        return AddPicture(Engine, Device.DDObject, name, w, h, mask);
    }
    TSurface& Get(const std::string& name) { return PictureNamed(Engine, name); }

    // Declaration order matters: the archives take their paths from Temp and Engine is built on
    // Device, so both must come first. Destruction runs in reverse, so the archives go before the
    // folder.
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

// Pixels are drawn row by row from the caller's generator, so the same seed and sizes give the
// same pictures.
inline void FillRandom(TSurface& s, std::mt19937& rng) {
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) SetPixel(s, x, y, rng());
}
