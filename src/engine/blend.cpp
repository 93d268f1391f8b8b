/*
 * Blends rows of source pixels onto 16, 24 or 32-bit destination rows through an 8-bit mask, with
 * an overall opacity and an optional tint. AlphaParams or TextParams settles the switches for a
 * whole drawing, and the BlendRows functions then apply them to each pixel. The 32-bit and 5-6-5
 * forms first offer the whole rectangle to the AVX2 code; if it declines, a SIMD routine does the
 * start of each row and the plain loop finishes it. 24-bit rows use the plain loop alone.
 */
#include "engine/blend.h"

#include <cstring>

#include "engine/blend_simd.h"

TBlendParams AlphaParams(uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight, int32_t Bits) {
    TBlendParams p;
    p.Opacity = Opacity;
    p.TintColor = TintColor;
    p.TintWeight = TintWeight;
    // At 16 bits a weight of 255 turns the tint off, but Copy stays false because it tests the
    // weight itself, so these pixels still go through the blend.
    p.Tint = TintWeight != 0 && !(Bits == 16 && TintWeight == 255);
    p.Copy = Opacity == 255 && TintWeight == 0;
    p.KeepClear = true;
    return p;
}

TBlendParams TextParams(uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight, int32_t) {
    TBlendParams p;
    p.Opacity = Opacity;
    p.TintColor = TintColor;
    p.TintWeight = TintWeight;
    p.Tint = TintWeight != 0;
    p.Copy = Opacity == 255 && TintWeight == 0;
    p.KeepClear = false;
    return p;
}

// The signed product shifted right by 8 rounds toward minus infinity, as the blend wants.
static inline int32_t TintValue(int32_t s, int32_t t, int32_t w) {
    // The weight is the source's share: 0 would give t, 255 nearly s. With s = 100, t = 200 and w
    // = 128, -12800 >> 8 is -50, giving 150.
    return t + (((s - t) * w) >> 8);
}

// Tint bytes in the order of the colour bytes: blue, green, red.
static inline void TintBytes(uint32_t color, int32_t t[3]) {
    // Red sits in the lowest byte of the colour, so 0x0000FF becomes {0, 0, 255}.
    t[0] = static_cast<int32_t>((color >> 16) & 255);
    t[1] = static_cast<int32_t>((color >> 8) & 255);
    t[2] = static_cast<int32_t>(color & 255);
}

static inline void BlendBytes(uint8_t* d, const uint8_t* s, uint8_t m, const TBlendParams& P,
                              const int32_t t[3]) {
    // Tops out at 254, so full strength is not exact: s = 200 over d = 100 gives (254 * 200 + 100)
    // >> 8 = 198. Hence the separate Copy path in the callers.
    const int32_t a = (m * P.Opacity) >> 8;
    for (int k = 0; k < 3; ++k) {
        const int32_t sv = P.Tint ? TintValue(s[k], t[k], P.TintWeight) : s[k];
        d[k] = static_cast<uint8_t>((a * sv + (255 - a) * d[k]) >> 8);
    }
}

static void BlendBytesRow(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                          const TBlendParams& P, int32_t Bytes) {
    int32_t t[3];
    TintBytes(P.TintColor, t);
    for (int32_t i = 0; i < Count; ++i, Dst += Bytes, Src += Bytes) {
        const uint8_t m = Mask[i];
        // Not just for speed: blending at zero strength would still turn 100 into (255 * 100) >> 8
        // = 99.
        if (m == 0) continue;
        if (m == 255 && P.Copy) {
            // Only the three colour bytes are written; a 32-bit destination keeps its fourth byte.
            Dst[0] = Src[0];
            Dst[1] = Src[1];
            Dst[2] = Src[2];
            continue;
        }
        BlendBytes(Dst, Src, m, P, t);
    }
}

void BlendRows32(const TBlendRows& R, const TBlendParams& P) {
    if (BlendRows32Avx2(R, P)) return;
    ForEachRow(R, [&](uint8_t* dst, const uint8_t* src, const uint8_t* mask) {
        const int32_t done = BlendRow32Simd(dst, src, mask, R.Count, P);
        BlendBytesRow(dst + 4 * done, src + 4 * done, mask + done, R.Count - done, P, 4);
    });
}

void BlendRows24(const TBlendRows& R, const TBlendParams& P) {
    ForEachRow(R, [&](uint8_t* dst, const uint8_t* src, const uint8_t* mask) {
        BlendBytesRow(dst, src, mask, R.Count, P, 3);
    });
}

static inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

static inline void Store16(uint8_t* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

static void BlendRow16Masks(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                            const TBlendParams& P, uint32_t Rm, uint32_t Gm, uint32_t Bm) {
    const uint32_t red = P.TintColor & 255, green = (P.TintColor >> 8) & 255,
                   blue = (P.TintColor >> 16) & 255;
    const int32_t masks[3] = {static_cast<int32_t>(Rm), static_cast<int32_t>(Gm),
                              static_cast<int32_t>(Bm)};
    const int32_t tints[3] = {static_cast<int32_t>(((red >> 3) << 11) & Rm),
                              static_cast<int32_t>(((green >> 2) << 5) & Gm),
                              static_cast<int32_t>((blue >> 3) & Bm)};
    for (int32_t i = 0; i < Count; ++i, Dst += 2, Src += 2) {
        const uint8_t m = Mask[i];
        if (m == 0) continue;
        const int32_t s = Load16(Src);
        if (m == 255 && P.Copy) {
            Store16(Dst, static_cast<uint32_t>(s));
            continue;
        }
        const int32_t a = (m * P.Opacity) >> 8;
        // A faint mask can round to nothing, as (1 * 255) >> 8 = 0. Blending then would lower
        // every non-zero field by one step, a red of 31 to 30; text, with KeepClear false, takes
        // that path.
        if (a == 0 && P.KeepClear) continue;
        int32_t sp = s;
        if (P.Tint) {
            sp = 0;
            for (int k = 0; k < 3; ++k)
                sp |= TintValue(s & masks[k], tints[k], P.TintWeight) & masks[k];
        }
        const int32_t d = Load16(Dst);
        int32_t out = 0;
        // Fields are blended in place, and the mask drops the fraction that spills into lower
        // bits. Red 0xF800 over 0 at a = 128 gives 0x7C00, cut to 0x7800.
        for (int k = 0; k < 3; ++k)
            out += ((a * (sp & masks[k]) + (255 - a) * (d & masks[k])) >> 8) & masks[k];
        Store16(Dst, static_cast<uint32_t>(out));
    }
}

void BlendRows16(const TBlendRows& R, const TBlendParams& P, uint32_t Rm, uint32_t Gm,
                 uint32_t Bm) {
    const bool is565 = Rm == 0xF800 && Gm == 0x07E0 && Bm == 0x001F;
    if (is565 && BlendRows565Avx2(R, P)) return;
    ForEachRow(R, [&](uint8_t* dst, const uint8_t* src, const uint8_t* mask) {
        // Other layouts start at pixel 0 in the mask-driven loop.
        const int32_t done = is565 ? BlendRow565Simd(dst, src, mask, R.Count, P) : 0;
        BlendRow16Masks(dst + 2 * done, src + 2 * done, mask + done, R.Count - done, P, Rm, Gm, Bm);
    });
}
