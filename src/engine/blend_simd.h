#pragma once

#include <cstdint>

#include "engine/blend.h"

// Vector forms of the row kernels, bit for bit as the plain kernels.

// Whole rows, their ends too, where the processor has AVX2; false where it has not.
bool BlendRows32Avx2(const TBlendRows& R, const TBlendParams& P);
bool BlendRows565Avx2(const TBlendRows& R, const TBlendParams& P);

// SSE2: a whole number of vector blocks from the start of the row; they return how many
// pixels they did, and the plain kernel finishes the row.
int32_t BlendRow32Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                       const TBlendParams& P);
int32_t BlendRow565Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                        const TBlendParams& P);
