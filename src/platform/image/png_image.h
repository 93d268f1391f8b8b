#pragma once

// PNG images from and to memory. Every fault of the data raises Exception.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/image_rows.h"

// Grey and palette images come out as colour, 16-bit channels as 8 bits; the alpha rows are
// filled for colour types 4 and 6 only (a tRNS chunk gives no alpha).
TImageRows ReadPNG(const uint8_t* data, size_t size);

// The signature and every chunk's CRC up to IEND, which ends the data: a picture that was
// written whole and has not changed since. Nothing is decoded.
bool PNGChunksIntact(const uint8_t* data, size_t size);

// zlib's levels: the shipped data is packed tight, working copies are written fast.
constexpr int PngDefaultCompression = -1;
constexpr int PngFastCompression = 1;

// Writes colour type 2 (Bgr) or 6 (Bgr and Alpha) as image.ColorType says.
std::vector<uint8_t> WritePNG(const TImageRows& image, int level = PngDefaultCompression);

// An 8-bit grey image, one byte per pixel, rows from the top down.
std::vector<uint8_t> WritePNGGrey(int32_t width, int32_t height, const std::vector<uint8_t>& grey,
                                  int level = PngDefaultCompression);
