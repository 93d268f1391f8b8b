#pragma once

// Decoded images in the row form the engine converts from: rows from the top down, each
// Width pixels of 3 bytes B, G, R, and for PNG images with alpha (colour types 4 and 6) a
// second set of rows of 1 byte per pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TImageRows {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t ColorType = 2;       // PNG's colour type of the file; 2 for a JPEG image
    std::vector<uint8_t> Bgr;    // Width x Height x 3 bytes
    std::vector<uint8_t> Alpha;  // Width x Height bytes for colour types 4 and 6, else empty

    bool HasAlpha() const { return ColorType == 4 || ColorType == 6; }
    const uint8_t* BgrRow(int32_t y) const {
        return Bgr.data() + static_cast<size_t>(y) * Width * 3;
    }
    const uint8_t* AlphaRow(int32_t y) const {
        return Alpha.data() + static_cast<size_t>(y) * Width;
    }
};

// Images larger than this are refused before anything is allocated for them.
constexpr uint32_t MaxImageSide = 16384;
constexpr uint64_t MaxImagePixels = uint64_t{1} << 24;

inline bool ImageSizeFits(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}
