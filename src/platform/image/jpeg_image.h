#pragma once

// JPEG images from and to memory. Every fault of the data raises Exception.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/image_rows.h"

// 24-bit B, G, R rows, colour type 2, no alpha; grey images come out as colour.
TImageRows ReadJPEG(const uint8_t* data, size_t size);

// The Bgr rows of image at quality 0..100 (values outside are clamped).
std::vector<uint8_t> WriteJPEG(const TImageRows& image, int quality);
