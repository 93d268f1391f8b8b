#pragma once

#include <cstdint>

#include "engine/blend.h"

// Vector forms of the row kernels. Each blends a whole number of vector blocks from the start
// of the row, bit for bit as the plain kernels do, and returns how many pixels it did; the
// plain kernel finishes the row.
int32_t BlendRow32Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                       const TBlendParams& P);
int32_t BlendRow565Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                        const TBlendParams& P);
