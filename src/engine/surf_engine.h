#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/geometry.h"
#include "archive/helpers.h"
#include "engine/display_device.h"
#include "engine/progress_bar.h"
#include "platform/ddraw/ddraw.h"

class TFileFolder;
struct TImageRows;

// One named picture: an off-screen surface in the display's format, with an 8-bit mask for
// images that carry alpha.
struct TSurface {
    std::string Name;
    std::string FileName;     // the archive member it came from; empty when made in memory
    int32_t AlphaWidth = -1;  // -1 without a mask, else the mask's row length (the width)
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Alpha;  // Width x Height bytes, rows from the top; empty without
    LPDIRECTDRAWSURFACE7 Surface;
};

// A bitmap font: its glyphs stand side by side in row 0 of the surface of the same name; the
// glyph of code c spans the columns Bounds[c - 32] to Bounds[c - 31] - 1.
struct TSurfFont {
    std::string Name;
    TIntegers Bounds;
    int32_t Height = 0;
};

// The drawing engine: every picture, every font and the software blend that composes frames.
class TSurfEngine {
public:
    explicit TSurfEngine(TDisplayDevice& Device);
    ~TSurfEngine();
    TSurfEngine(const TSurfEngine&) = delete;
    TSurfEngine& operator=(const TSurfEngine&) = delete;

    std::vector<TSurface> Surfaces;
    std::vector<TSurfFont> Fonts;

    // What the engine reads beside its own arrays; the form points these at its members.
    TFileFolder* GameFolder = nullptr;
    TFileFolder* LevelFolder = nullptr;
    TProgressBar* ProgressBar = nullptr;  // none: the loading bar stays still
    std::string ProgramFolder;            // where "debug.log" is written

    // ---- Surface store ----
    void AddSurface(TSurface Surface);
    // First surface of exactly that name (letter case counts); -1 when none.
    int IndexOfSurface(const std::string& Name) const;
    // Removes the first surface of that name; nothing when absent.
    void DeleteSurface(const std::string& Name);
    // Releases every surface and mask and empties the fonts.
    void Destroy();
    void BltSurface(const std::string& SrcName, const std::string& DstName, int32_t X, int32_t Y,
                    uint32_t Flags);
    // Releases what Surface held, then makes an empty Width x Height system-memory surface.
    bool CreateSurface(const LPDIRECTDRAW7& DD, LPDIRECTDRAWSURFACE7& Surface, int32_t Width,
                       int32_t Height);
    bool PNGToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Png);
    // As PNGToSurface with the other 16-bit rule; advances the loading bar while it is on.
    bool BitmapToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Bitmap);
    void SetColorKey(const std::string& Name, uint32_t Key);
    void LoadPNGSurface(TFileFolder& Folder, const std::string& Name, const std::string& Member);
    void LoadJPGSurface(TFileFolder& Folder, const std::string& Name, const std::string& Member);
    // Every picture named by the list member ListName of Folder, loaded from Folder.
    void LoadSurfaceList(TFileFolder& Folder, const std::string& ListName);

    // ---- Alpha drawing and fonts ----
    // Blends SrcRect of the source (inclusive; the whole source for nullptr) into the
    // destination with its corner at (X, Y). Only what lies inside both surfaces is touched.
    void DrawAlpha(const std::string& SrcName, const std::string& DstName, int32_t X, int32_t Y,
                   uint8_t Opacity, const TRect* SrcRect, uint32_t TintColor, uint8_t TintWeight);
    void DrawText(const std::string& Text, const std::string& FontName, const std::string& DstName,
                  int32_t X, int32_t Y, uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight);
    // Appends the fonts of the member ListName of the game archive.
    void LoadFonts(const std::string& ListName);

    // ---- Loading screen ----
    void InitProgress(int32_t Max);
    void DrawProgress();
    // Rebuilds every surface after the device was set up again.
    void ReinitSurfaces();

    TDisplayDevice& Device;

private:
    const TSurface* Find(const std::string& Name) const;
    void AdvanceProgress(int32_t Done, int32_t Total);
};
