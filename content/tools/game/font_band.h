// Bitmap fonts for the game: every Windows-1252 glyph from 32 to 255 rendered
// side by side in one band, with the boundary table that "fonts.dat" carries.
#pragma once

#include <string>
#include <vector>

#include "picture.h"

struct FontStyle {
    std::string Name;      // font and picture name
    std::string FontFile;  // a DejaVu Sans face
    int PixelSize = 14;
    unsigned Fill = 0xFFFFFF;     // glyph colour, 0xRRGGBB
    unsigned Outline = 0x000000;  // halo that keeps untinted text readable on any backdrop
    double OutlineAlpha = 0.6;
};

struct FontBand {
    std::string Name;
    int Height = 0;
    std::vector<int> Bounds;  // 225 boundaries: glyph c spans Bounds[c-32] .. Bounds[c-31]-1
    SurfacePtr Picture;

    // Width of a Windows-1252 string the way the game adds it up.
    int Width(const std::string& text) const;
};

// Throws std::runtime_error when the face cannot be read.
FontBand RenderFontBand(const FontStyle& style);

// The "[font]" block of "fonts.dat" for one band.
std::string FontsDatBlock(const FontBand& band);
