#include "engine/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/blend_simd.h"
#include "engine_fixture.h"

namespace {

// The pixel rules written out plainly, one pixel at a time.
uint32_t ReferencePixel(uint32_t s, uint32_t d, uint8_t m, int32_t bits, bool text, uint8_t op,
                        uint32_t tint, uint8_t tw) {
    if (m == 0) return d;
    // Only this path copies the source exactly. At 32 bits the destination keeps its fourth byte.
    if (m == 255 && op == 255 && tw == 0) {
        return bits == 16 ? s : (d & 0xFF000000u) | (s & 0xFFFFFF);
    }
    // Coverage tops out at 254, as (255 * 255) >> 8 shows, and a mask of 1 at full opacity already
    // gives 0.
    const int32_t a = (m * op) >> 8;
    if (bits != 16) {
        // Channel 0 is the low byte of the pixel but takes bits 16 to 23 of the tint, so tint and
        // pixel hold their outer channels in opposite order.
        const int32_t t[3] = {static_cast<int32_t>((tint >> 16) & 255),
                              static_cast<int32_t>((tint >> 8) & 255),
                              static_cast<int32_t>(tint & 255)};
        uint32_t out = d;
        for (int k = 0; k < 3; ++k) {
            int32_t sv = (s >> (8 * k)) & 255;
            const int32_t dv = (d >> (8 * k)) & 255;
            // The weight belongs to the source: 1 gives nearly pure tint, 255 nearly pure source,
            // and 0 turns tinting off. The shift rounds negative differences down, so source 0
            // with tint 255 and weight 1 gives 255 - 1 = 254.
            if (tw != 0) sv = t[k] + (((sv - t[k]) * tw) >> 8);
            // The two weights add up to 255 but the shift divides by 256, so white over white
            // comes out as 254.
            const uint32_t v = static_cast<uint32_t>((a * sv + (255 - a) * dv) >> 8);
            out = (out & ~(255u << (8 * k))) | (v << (8 * k));
        }
        return out;
    }
    // Text goes on with zero coverage, and the blend below then darkens the destination slightly.
    if (a == 0 && !text) return d;
    // The 16-bit channels are blended in place under their masks, without being shifted down
    // first. The tint is brought to the same positions, its low byte going to the top field.
    const int32_t M[3] = {0xF800, 0x07E0, 0x001F};
    const int32_t tc[3] = {static_cast<int32_t>((((tint & 255) >> 3) << 11) & 0xF800),
                           static_cast<int32_t>(((((tint >> 8) & 255) >> 2) << 5) & 0x07E0),
                           static_cast<int32_t>((((tint >> 16) & 255) >> 3) & 0x001F)};
    int32_t sp = static_cast<int32_t>(s);
    // Image draws at 16 bits treat weight 255 as no tint, while text still mixes the tint in.
    if (tw != 0 && (text || tw != 255)) {
        sp = 0;
        for (int k = 0; k < 3; ++k)
            sp |= (tc[k] + ((((static_cast<int32_t>(s) & M[k]) - tc[k]) * tw) >> 8)) & M[k];
    }
    int32_t out = 0;
    // Each channel is masked again after the shift, or its fraction bits would spill into the
    // field below.
    for (int k = 0; k < 3; ++k)
        out += ((a * (sp & M[k]) + (255 - a) * (static_cast<int32_t>(d) & M[k])) >> 8) & M[k];
    return static_cast<uint32_t>(out) & 0xFFFF;
}

struct Case {
    uint8_t Opacity;
    uint32_t Tint;
    uint8_t Weight;
};

const Case Cases[] = {{255, 0, 0},
                      {200, 0, 0},
                      {0, 0, 0},
                      {1, 0, 0},
                      {255, 0xFFFFFF, 1},
                      {255, 0x3080F0, 128},
                      {130, 0x102030, 255},
                      {255, 0x00FF00, 255},
                      {77, 0xABCDEF, 7}};

// The bytes land in the low end of v, which gives the pixel value on a little-endian machine.
uint32_t Read(const std::vector<uint8_t>& row, int32_t i, int32_t bytes) {
    uint32_t v = 0;
    std::memcpy(&v, row.data() + i * bytes, static_cast<size_t>(bytes));
    return v;
}

}  // namespace

// The vector kernels against the plain rule on two random rows of every length up to 48 and
// a few longer, with runs of clear and opaque mask bytes so that every fast path and every
// row end is taken. The bytes between the two destination rows stay as they are, and the
// buffers end where the rows do, so a kernel reaching past a row shows here or under ASan.
TEST(Blend, RowKernelsMatchThePixelRuleAtEveryDepth) {
    std::mt19937 rng(7);
    constexpr int64_t Gap = 12;  // whole pixels at every depth
    for (int32_t bits : {16, 24, 32}) {
        const int32_t bytes = bits / 8;
        for (const Case& c : Cases)
            for (bool text : {false, true})
                for (int32_t count = 1; count <= 203; count += count < 48 ? 1 : 31) {
                    const int64_t row = int64_t{count} * bytes;
                    std::vector<uint8_t> src(static_cast<size_t>(2 * row)),
                        dst(static_cast<size_t>(2 * row + Gap)),
                        mask(static_cast<size_t>(2 * count));
                    for (auto& b : src) b = static_cast<uint8_t>(rng());
                    for (auto& b : dst) b = static_cast<uint8_t>(rng());
                    for (size_t i = 0; i < mask.size();) {
                        const size_t run = 1 + rng() % 20;
                        const uint32_t kind = rng() % 4;
                        for (size_t k = 0; k < run && i < mask.size(); ++k, ++i)
                            mask[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
                    }
                    const std::vector<uint8_t> before = dst;
                    const TBlendParams p = text ? TextParams(c.Opacity, c.Tint, c.Weight, bits)
                                                : AlphaParams(c.Opacity, c.Tint, c.Weight, bits);
                    const TBlendRows rows{dst.data(),  row + Gap, src.data(), row,
                                          mask.data(), count,     count,      2};
                    if (bits == 32) BlendRows32(rows, p);
                    if (bits == 24) BlendRows24(rows, p);
                    if (bits == 16) BlendRows16(rows, p, 0xF800, 0x07E0, 0x001F);
                    const uint32_t keep = bits == 24 ? 0xFFFFFF : bits == 16 ? 0xFFFF : ~0u;
                    for (int32_t y = 0; y < 2; ++y)
                        for (int32_t i = 0; i < count; ++i) {
                            const int32_t at = y * count + i;
                            const int32_t to = at + y * static_cast<int32_t>(Gap) / bytes;
                            const uint32_t want =
                                ReferencePixel(Read(src, at, bytes), Read(before, to, bytes),
                                               mask[static_cast<size_t>(at)], bits, text, c.Opacity,
                                               c.Tint, c.Weight) &
                                keep;
                            ASSERT_EQ(Read(dst, to, bytes), want)
                                << bits << " bits, row " << y << ", pixel " << i << " of " << count
                                << ", opacity " << int(c.Opacity) << ", weight " << int(c.Weight)
                                << ", text " << text;
                        }
                    ASSERT_TRUE(std::equal(dst.begin() + row, dst.begin() + row + Gap,
                                           before.begin() + row))
                        << bits << " bits, " << count << " pixels: the gap was written";
                    // Without AVX2 the SSE2 kernels take the whole blocks of a row: they must
                    // make what was just checked, and leave the rest to the plain kernel.
                    if (bits == 24) continue;
                    std::vector<uint8_t> sse = before;
                    const int32_t done =
                        bits == 32 ? BlendRow32Simd(sse.data(), src.data(), mask.data(), count, p)
                                   : BlendRow565Simd(sse.data(), src.data(), mask.data(), count, p);
                    const auto doneEnd = static_cast<std::ptrdiff_t>(done) * bytes;
                    ASSERT_TRUE(std::equal(sse.begin(), sse.begin() + doneEnd, dst.begin()))
                        << bits << " bits, " << count << " pixels, SSE2";
                    ASSERT_TRUE(
                        std::equal(sse.begin() + doneEnd, sse.end(), before.begin() + doneEnd))
                        << bits << " bits, " << count << " pixels: SSE2 went past its blocks";
                }
    }
}

// Exact values of the rule on single pixels.
TEST(Blend, StatedPixelValues) {
    struct Row {
        int32_t Bits;
        bool Text;
        uint8_t M, Opacity;
        uint32_t Tint;
        uint8_t Weight;
        uint32_t S, D, Want;
    };
    const Row rows[] = {
        // Opaque untinted: the colour bytes are copied, the fourth byte stays.
        {32, false, 255, 255, 0, 0, 0x11223344, 0xAA000000, 0xAA223344},
        // Tinted toward white with weight 1: 254 over black gives (254 * 254) >> 8.
        {32, false, 255, 255, 0xFFFFFF, 1, 0x000000, 0x000000, 0xFCFCFC},
        // Coverage 0 still blends at 32 bits: 255 becomes 254.
        {32, false, 1, 255, 0, 0, 0x000000, 0x00FFFFFF, 0x00FEFEFE},
        // At 16 bits the image draw leaves it, the text draw darkens it.
        {16, false, 1, 255, 0, 0, 0x0000, 0xFFFF, 0xFFFF},
        {16, true, 1, 255, 0, 0, 0x0000, 0xFFFF, 0xF7DE},
    };
    for (const Row& r : rows) {
        const int32_t bytes = r.Bits / 8;
        std::vector<uint8_t> s(4), d(4);
        std::memcpy(s.data(), &r.S, 4);
        std::memcpy(d.data(), &r.D, 4);
        const uint8_t m = r.M;
        const TBlendParams p = r.Text ? TextParams(r.Opacity, r.Tint, r.Weight, r.Bits)
                                      : AlphaParams(r.Opacity, r.Tint, r.Weight, r.Bits);
        const TBlendRows one{d.data(), 0, s.data(), 0, &m, 0, 1, 1};
        if (r.Bits == 32) BlendRows32(one, p);
        if (r.Bits == 16) BlendRows16(one, p, 0xF800, 0x07E0, 0x001F);
        EXPECT_EQ(Read(d, 0, bytes), r.Want) << r.Bits << " bits";
    }
}
