#pragma once

#include <cstdint>

// Row kernels of the software blend. Count pixels of a source row, with one mask byte per
// pixel, are blended into a destination row of the same pixel format.
struct TBlendParams {
    uint8_t Opacity = 255;
    uint8_t TintWeight = 0;
    uint32_t TintColor = 0;  // red in bits 0-7, green 8-15, blue 16-23
    bool Tint = false;       // move the source toward the tint colour
    bool Copy = true;        // m = 255 copies the source (full opacity, no tint weight)
    bool KeepClear = true;   // 16 bits: a pixel whose coverage a is 0 stays as it is
};

// What a drawing operation wants: DrawAlpha leaves coverage-0 pixels alone at 16 bits and
// takes tint weight 255 as untinted there; DrawText does neither.
TBlendParams AlphaParams(uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight, int32_t Bits);
TBlendParams TextParams(uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight, int32_t Bits);

// Rows rows of Count pixels, each pitch the step from one row to the next (0 repeats a row):
// a rectangle in one call, so a blend's constants are made once.
struct TBlendRows {
    uint8_t* Dst = nullptr;
    int64_t DstPitch = 0;
    const uint8_t* Src = nullptr;
    int64_t SrcPitch = 0;
    const uint8_t* Mask = nullptr;
    int64_t MaskPitch = 0;
    int32_t Count = 0;
    int64_t Rows = 0;
};

// Row(Dst, Src, Mask) for each row of R in turn. Always inlined, so that a vector kernel's
// row loop is compiled for the kernel's instruction set and the row inlines into it.
template <typename TRow>
[[gnu::always_inline]] inline void ForEachRow(const TBlendRows& R, TRow Row) {
    uint8_t* dst = R.Dst;
    const uint8_t *src = R.Src, *mask = R.Mask;
    for (int64_t y = 0; y < R.Rows; ++y, dst += R.DstPitch, src += R.SrcPitch, mask += R.MaskPitch)
        Row(dst, src, mask);
}

// 8-8-8 colour bytes B, G, R; the fourth byte of a 32-bit pixel is never written.
void BlendRows32(const TBlendRows& R, const TBlendParams& P);
void BlendRows24(const TBlendRows& R, const TBlendParams& P);
// 16-bit pixels with any three channel masks; 5-6-5 takes the fast way.
void BlendRows16(const TBlendRows& R, const TBlendParams& P, uint32_t Rm, uint32_t Gm, uint32_t Bm);
