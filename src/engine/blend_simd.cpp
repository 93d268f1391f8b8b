/*
 * Blends rows of 32-bit and 5-6-5 pixels through mask bytes with vector instructions on x86;
 * elsewhere stubs report that nothing was done. The AVX2 entry points take a rectangle: they check
 * the processor, make the constants once and run a row function that also handles the row's end.
 * The SSE2 ones take one row and return how many leading pixels are done. Both skip clear blocks,
 * copy fully covered ones where allowed, and otherwise compute coverage, tint, mix and put back
 * the pixels that must not change.
 */
#include "engine/blend_simd.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLORA_X86 1
#endif

#ifdef QUILLORA_X86

namespace {

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- SSE2: four 32-bit or eight 16-bit pixels a step ----

// The low 16 bits of (x * w) >> 8, signed: the tint's floor division of 16-bit lanes.
inline __m128i MulShift8(__m128i x, __m128i w) {
    // The product reaches 65025 either way, too big for a signed 16-bit lane, so its bits 8 to 23
    // are put together from both halves. With x = -1 and w = 128 it is -128: the high half gives
    // 0xFF00, the low half 0x00FF, together 0xFFFF, which is -1.
    return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(x, w), 8),
                        _mm_srli_epi16(_mm_mullo_epi16(x, w), 8));
}

// (a * s + (255 - a) * d) >> 8 per 16-bit lane, as a * (s - d) + 255 * d: the sum lies in 0
// to 65025, so the wrap-around of the 16-bit lanes cancels out.
inline __m128i Mix(__m128i a, __m128i s, __m128i d) {
    // With a = 128, s = 10 and d = 200 the sum is -24320 + 51000 = 26680, the result 104. The
    // shift must be logical, as sums above 32767 have the sign bit set. Even a = 0 turns d = 200
    // into 51000 >> 8 = 199, so the callers put untouched pixels back themselves.
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(s, d)),
                                      _mm_sub_epi16(_mm_slli_epi16(d, 8), d));
    return _mm_srli_epi16(sum, 8);
}

// Works bit by bit, so a mask may cover part of a lane, as 0x00FFFFFF does.
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Works in blocks of four and returns the pixels done: 11 pixels give 8, fewer than four give 0.
// Nothing past the last whole block is read or written.
int32_t Row32Sse2(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                  const TBlendParams& P) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i op = _mm_set1_epi32(P.Opacity);
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(P.TintWeight));
    // The arguments run from the highest lane down, so each pixel's lanes hold blue, green, red
    // and 0 from the bottom, matching the pixel bytes, although TintColor has red lowest.
    const __m128i t = _mm_set_epi16(
        0, static_cast<int16_t>(P.TintColor & 255), static_cast<int16_t>((P.TintColor >> 8) & 255),
        static_cast<int16_t>((P.TintColor >> 16) & 255), 0, static_cast<int16_t>(P.TintColor & 255),
        static_cast<int16_t>((P.TintColor >> 8) & 255),
        static_cast<int16_t>((P.TintColor >> 16) & 255));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i full = _mm_set1_epi32(255);
    const __m128i copyAllowed = P.Copy ? _mm_set1_epi32(-1) : zero;
    int32_t i = 0;
    for (; i + 4 <= Count; i += 4) {
        const uint32_t m4 = Load32(Mask + i);
        if (m4 == 0) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(Dst + 4 * i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + 4 * i));
        const __m128i d = _mm_loadu_si128(dp);
        if (m4 == 0xFFFFFFFFu && P.Copy) {
            _mm_storeu_si128(dp, Select(colour, s, d));
            continue;
        }
        const __m128i m32 = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(m4)), zero), zero);
        // Both factors are at most 255, so the product fits the low half of its 32-bit lane. Full
        // mask and opacity give 65025 >> 8 = 254, not 255, which is why an exact copy needs its
        // own select below.
        const __m128i a32 = _mm_srli_epi32(_mm_mullo_epi16(m32, op), 8);
        const __m128i aa = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        // Each coverage now stands beside all four 16-bit channels of its pixel: alo serves pixels
        // 0 and 1, ahi pixels 2 and 3.
        const __m128i alo = _mm_unpacklo_epi32(aa, aa), ahi = _mm_unpackhi_epi32(aa, aa);
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if (P.Tint) {
            // The weight is the source's share: 0 gives the tint colour itself, while s = 200, t =
            // 100 and weight 128 give 100 + 50 = 150.
            slo = _mm_add_epi16(t, MulShift8(_mm_sub_epi16(slo, t), w));
            shi = _mm_add_epi16(t, MulShift8(_mm_sub_epi16(shi, t), w));
        }
        const __m128i rlo = Mix(alo, slo, _mm_unpacklo_epi8(d, zero));
        const __m128i rhi = Mix(ahi, shi, _mm_unpackhi_epi8(d, zero));
        __m128i r = _mm_packus_epi16(rlo, rhi);
        r = Select(_mm_and_si128(_mm_cmpeq_epi32(m32, full), copyAllowed), s, r);
        // The test is on the mask, not the coverage: m = 1 at opacity 255 has coverage 0 but still
        // goes through the mix, which takes a channel of 200 to 199. KeepClear is not looked at
        // for 32-bit pixels.
        r = Select(_mm_cmpeq_epi32(m32, zero), d, r);
        _mm_storeu_si128(dp, Select(colour, r, d));
    }
    return i;
}

int32_t Row565Sse2(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                   const TBlendParams& P) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i op = _mm_set1_epi16(static_cast<int16_t>(P.Opacity));
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(P.TintWeight));
    const __m128i tr = _mm_set1_epi16(static_cast<int16_t>((P.TintColor & 255) >> 3));
    const __m128i tg = _mm_set1_epi16(static_cast<int16_t>(((P.TintColor >> 8) & 255) >> 2));
    const __m128i tb = _mm_set1_epi16(static_cast<int16_t>(((P.TintColor >> 16) & 255) >> 3));
    const __m128i g6 = _mm_set1_epi16(63), b5 = _mm_set1_epi16(31);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i copyAllowed = P.Copy ? _mm_set1_epi16(-1) : zero;
    int32_t i = 0;
    for (; i + 8 <= Count; i += 8) {
        const uint64_t m8 = Load64(Mask + i);
        if (m8 == 0) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(Dst + 2 * i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + 2 * i));
        if (m8 == ~uint64_t{0} && P.Copy) {
            _mm_storeu_si128(dp, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(dp);
        const __m128i m =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Mask + i)), zero);
        const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(m, op), 8);
        __m128i sr = _mm_srli_epi16(s, 11);
        __m128i sg = _mm_and_si128(_mm_srli_epi16(s, 5), g6);
        __m128i sb = _mm_and_si128(s, b5);
        if (P.Tint) {
            // Channel differences are at most 63, so the product stays within 63 * 255 = 16065 and
            // an arithmetic shift of its low half is enough, without MulShift8.
            sr = _mm_add_epi16(tr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sr, tr), w), 8));
            sg = _mm_add_epi16(tg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sg, tg), w), 8));
            sb = _mm_add_epi16(tb, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sb, tb), w), 8));
        }
        const __m128i r = Mix(a, sr, _mm_srli_epi16(d, 11));
        const __m128i g = Mix(a, sg, _mm_and_si128(_mm_srli_epi16(d, 5), g6));
        const __m128i b = Mix(a, sb, _mm_and_si128(d, b5));
        // Mix never returns more than the larger of its two inputs, so the channels cannot spill
        // into each other when shifted back into place.
        __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        out = Select(_mm_and_si128(_mm_cmpeq_epi16(m, full), copyAllowed), s, out);
        // With KeepClear a pixel stays when its coverage rounds down to 0, such as m = 1 at
        // opacity 255; without it, only when its mask byte is 0.
        out = Select(_mm_cmpeq_epi16(P.KeepClear ? a : m, zero), d, out);
        _mm_storeu_si128(dp, out);
    }
    return i;
}

// ---- AVX2: eight 32-bit or sixteen 16-bit pixels a step, where the processor has it ----

#define AVX2_FN __attribute__((target("avx2")))

AVX2_FN inline __m256i MulShift8x(__m256i x, __m256i w) {
    return _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epi16(x, w), 8),
                           _mm256_srli_epi16(_mm256_mullo_epi16(x, w), 8));
}

AVX2_FN inline __m256i Mixx(__m256i a, __m256i s, __m256i d) {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(s, d)),
                                         _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d));
    return _mm256_srli_epi16(sum, 8);
}

// The blend looks only at the top bit of each byte, so masks must be made of whole bytes of 0 or
// 255.
AVX2_FN inline __m256i Selectx(__m256i mask, __m256i yes, __m256i no) {
    return _mm256_blendv_epi8(no, yes, mask);
}

// The constants of one blend, made once for a whole rectangle.
struct TKernel32x {
    __m256i Op, W, T, Colour, Full, CopyAllowed;
    bool Tint, Copy;
};

AVX2_FN inline TKernel32x Kernel32x(const TBlendParams& P) {
    const int64_t tq = static_cast<int64_t>((P.TintColor >> 16) & 255) |
                       static_cast<int64_t>((P.TintColor >> 8) & 255) << 16 |
                       static_cast<int64_t>(P.TintColor & 255) << 32;
    // The values go into the fields by position, six of them of one type, so a field moved in
    // TKernel32x without its value here would still compile and blend wrongly.
    return {_mm256_set1_epi32(P.Opacity),
            _mm256_set1_epi16(static_cast<int16_t>(P.TintWeight)),
            _mm256_set1_epi64x(tq),
            _mm256_set1_epi32(0x00FFFFFF),
            _mm256_set1_epi32(255),
            P.Copy ? _mm256_set1_epi32(-1) : _mm256_setzero_si256(),
            P.Tint,
            P.Copy};
}

// Eight pixels of s over d, one coverage byte a pixel in the low 64 bits of m8.
AVX2_FN inline __m256i Blend32x(const TKernel32x& K, __m256i s, __m256i d, uint64_t m8) {
    const __m256i zero = _mm256_setzero_si256();
    // A short row cannot take this way, as its mask is padded with zero bytes.
    if (m8 == ~uint64_t{0} && K.Copy) return Selectx(K.Colour, s, d);
    const __m256i m32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(m8)));
    const __m256i a32 = _mm256_srli_epi32(_mm256_mullo_epi16(m32, K.Op), 8);
    const __m256i aa = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    // The unpacks work inside each 128-bit half, so the low registers hold pixels 0, 1, 4, 5 and
    // the high ones 2, 3, 6, 7. Coverage, source and destination are split alike, and the pack
    // joins by halves too, which brings the pixels back into order.
    const __m256i alo = _mm256_unpacklo_epi32(aa, aa), ahi = _mm256_unpackhi_epi32(aa, aa);
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    if (K.Tint) {
        slo = _mm256_add_epi16(K.T, MulShift8x(_mm256_sub_epi16(slo, K.T), K.W));
        shi = _mm256_add_epi16(K.T, MulShift8x(_mm256_sub_epi16(shi, K.T), K.W));
    }
    const __m256i rlo = Mixx(alo, slo, _mm256_unpacklo_epi8(d, zero));
    const __m256i rhi = Mixx(ahi, shi, _mm256_unpackhi_epi8(d, zero));
    __m256i r = _mm256_packus_epi16(rlo, rhi);
    r = Selectx(_mm256_and_si256(_mm256_cmpeq_epi32(m32, K.Full), K.CopyAllowed), s, r);
    r = Selectx(_mm256_cmpeq_epi32(m32, zero), d, r);
    return Selectx(K.Colour, r, d);
}

AVX2_FN inline __m256i Load256(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2_FN inline void Store256(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// One row, all of it. A row that does not end on a whole block ends with the block of its
// last eight pixels, blended from the row as it was: the pixels it shares with the block
// before come out the same, and no byte past the row is read or written.
AVX2_FN void Row32x(const TKernel32x& K, uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask,
                    int32_t Count) {
    if (Count < 8) {
        uint64_t m8 = 0;
        std::memcpy(&m8, Mask, static_cast<size_t>(Count));
        if (m8 == 0) return;
        // For Count = 3, lanes 0, 1 and 2 are set. The masked loads and store leave memory under
        // the other lanes alone.
        const __m256i lanes =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(Count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        int* dp = reinterpret_cast<int*>(Dst);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(Src), lanes);
        const __m256i d = _mm256_maskload_epi32(dp, lanes);
        _mm256_maskstore_epi32(dp, lanes, Blend32x(K, s, d, m8));
        return;
    }
    const int32_t at = Count - 8;
    const uint64_t lastMask = Count % 8 != 0 ? Load64(Mask + at) : 0;
    // Blended before the loop, which overwrites pixels this block shares. With Count = 11 the loop
    // does pixels 0 to 7 and this block 3 to 10; read afterwards, pixels 3 to 7 would be blended
    // twice.
    const __m256i last = lastMask != 0
                             ? Blend32x(K, Load256(Src + 4 * at), Load256(Dst + 4 * at), lastMask)
                             : _mm256_setzero_si256();
    for (int32_t i = 0; i + 8 <= Count; i += 8) {
        const uint64_t m8 = Load64(Mask + i);
        if (m8 == 0) continue;
        Store256(Dst + 4 * i, Blend32x(K, Load256(Src + 4 * i), Load256(Dst + 4 * i), m8));
    }
    if (lastMask != 0) Store256(Dst + 4 * at, last);
}

struct TKernel565x {
    __m256i Op, W, Tr, Tg, Tb, G6, B5, Full, CopyAllowed;
    bool Tint, Copy, KeepClear;
};

AVX2_FN inline TKernel565x Kernel565x(const TBlendParams& P) {
    return {_mm256_set1_epi16(static_cast<int16_t>(P.Opacity)),
            _mm256_set1_epi16(static_cast<int16_t>(P.TintWeight)),
            _mm256_set1_epi16(static_cast<int16_t>((P.TintColor & 255) >> 3)),
            _mm256_set1_epi16(static_cast<int16_t>(((P.TintColor >> 8) & 255) >> 2)),
            _mm256_set1_epi16(static_cast<int16_t>(((P.TintColor >> 16) & 255) >> 3)),
            _mm256_set1_epi16(63),
            _mm256_set1_epi16(31),
            _mm256_set1_epi16(255),
            P.Copy ? _mm256_set1_epi16(-1) : _mm256_setzero_si256(),
            P.Tint,
            P.Copy,
            P.KeepClear};
}

// Sixteen 5-6-5 pixels of s over d through the coverage m, one a 16-bit lane.
AVX2_FN inline __m256i Blend565x(const TKernel565x& K, __m256i s, __m256i d, __m256i m) {
    // Every step here stays inside its own 16-bit lane, which is what lets Narrow565x pass
    // registers whose upper half is undefined.
    const __m256i a = _mm256_srli_epi16(_mm256_mullo_epi16(m, K.Op), 8);
    __m256i sr = _mm256_srli_epi16(s, 11);
    __m256i sg = _mm256_and_si256(_mm256_srli_epi16(s, 5), K.G6);
    __m256i sb = _mm256_and_si256(s, K.B5);
    if (K.Tint) {
        sr = _mm256_add_epi16(
            K.Tr, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sr, K.Tr), K.W), 8));
        sg = _mm256_add_epi16(
            K.Tg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, K.Tg), K.W), 8));
        sb = _mm256_add_epi16(
            K.Tb, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sb, K.Tb), K.W), 8));
    }
    const __m256i r = Mixx(a, sr, _mm256_srli_epi16(d, 11));
    const __m256i g = Mixx(a, sg, _mm256_and_si256(_mm256_srli_epi16(d, 5), K.G6));
    const __m256i b = Mixx(a, sb, _mm256_and_si256(d, K.B5));
    __m256i out =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
    out = Selectx(_mm256_and_si256(_mm256_cmpeq_epi16(m, K.Full), K.CopyAllowed), s, out);
    return Selectx(_mm256_cmpeq_epi16(K.KeepClear ? a : m, _mm256_setzero_si256()), d, out);
}

// Sixteen pixels with their sixteen mask bytes.
AVX2_FN inline __m256i Block565x(const TKernel565x& K, const uint8_t* Dst, const uint8_t* Src,
                                 const uint8_t* Mask, uint64_t Lo, uint64_t Hi) {
    const __m256i s = Load256(Src);
    // Lo and Hi are the two halves of the sixteen mask bytes at Mask; their AND is all ones only
    // when both are. The destination is then not read.
    if ((Lo & Hi) == ~uint64_t{0} && K.Copy) return s;
    const __m256i m = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Mask)));
    return Blend565x(K, s, Load256(Dst), m);
}

// Eight pixels or fewer in the low lanes, with their mask bytes in the low bytes of m8; the
// other lanes come out as anything.
AVX2_FN inline __m128i Narrow565x(const TKernel565x& K, __m128i s, __m128i d, uint64_t m8) {
    const __m128i m = _mm_cvtepu8_epi16(_mm_cvtsi64_si128(static_cast<long long>(m8)));
    return _mm256_castsi256_si128(Blend565x(K, _mm256_castsi128_si256(s), _mm256_castsi128_si256(d),
                                            _mm256_castsi128_si256(m)));
}

AVX2_FN inline __m128i Load128(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

AVX2_FN inline __m128i Load4x16(const uint8_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Rows of fewer than sixteen pixels: a block of eight, then one of four, each ending the row
// the way a block of sixteen does; under four, the pixels go through a register.
AVX2_FN void Short565x(const TKernel565x& K, uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask,
                       int32_t Count) {
    // Two blocks of eight cover 8 to 15 pixels: for 11, pixels 0 to 7 and 3 to 10. The second is
    // blended before the first is stored, as they share pixels; for exactly 8 both are the same
    // block and give the same values.
    if (Count >= 8) {
        const int32_t at = Count - 8;
        const uint64_t first = Load64(Mask), lastMask = Load64(Mask + at);
        const __m128i last = Narrow565x(K, Load128(Src + 2 * at), Load128(Dst + 2 * at), lastMask);
        if (first != 0)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst),
                             Narrow565x(K, Load128(Src), Load128(Dst), first));
        if (lastMask != 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + 2 * at), last);
        return;
    }
    if (Count >= 4) {
        const int32_t at = Count - 4;
        const uint64_t first = Load32(Mask), lastMask = Load32(Mask + at);
        const __m128i last =
            Narrow565x(K, Load4x16(Src + 2 * at), Load4x16(Dst + 2 * at), lastMask);
        if (first != 0)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(Dst),
                             Narrow565x(K, Load4x16(Src), Load4x16(Dst), first));
        if (lastMask != 0) _mm_storel_epi64(reinterpret_cast<__m128i*>(Dst + 2 * at), last);
        return;
    }
    // One to three pixels go in and out by their exact 2 to 6 bytes, since even a load of four
    // pixels would pass the end of the row.
    const size_t bytes = 2 * static_cast<size_t>(Count);
    uint64_t m8 = 0, s = 0, d = 0;
    std::memcpy(&m8, Mask, static_cast<size_t>(Count));
    if (m8 == 0) return;
    std::memcpy(&s, Src, bytes);
    std::memcpy(&d, Dst, bytes);
    const __m128i r = Narrow565x(K, _mm_cvtsi64_si128(static_cast<long long>(s)),
                                 _mm_cvtsi64_si128(static_cast<long long>(d)), m8);
    const uint64_t out = static_cast<uint64_t>(_mm_cvtsi128_si64(r));
    std::memcpy(Dst, &out, bytes);
}

AVX2_FN void Row565x(const TKernel565x& K, uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask,
                     int32_t Count) {
    if (Count < 16) {
        Short565x(K, Dst, Src, Mask, Count);
        return;
    }
    const int32_t at = Count - 16;
    // A multiple of sixteen needs no overlapping block, and two zero words switch it off. For 20
    // pixels it starts at 4 and shares pixels 4 to 15 with the loop's block.
    const uint64_t lastLo = Count % 16 != 0 ? Load64(Mask + at) : 0;
    const uint64_t lastHi = Count % 16 != 0 ? Load64(Mask + at + 8) : 0;
    const bool hasLast = (lastLo | lastHi) != 0;
    const __m256i last = hasLast
                             ? Block565x(K, Dst + 2 * at, Src + 2 * at, Mask + at, lastLo, lastHi)
                             : _mm256_setzero_si256();
    for (int32_t i = 0; i + 16 <= Count; i += 16) {
        const uint64_t lo = Load64(Mask + i), hi = Load64(Mask + i + 8);
        if ((lo | hi) == 0) continue;
        Store256(Dst + 2 * i, Block565x(K, Dst + 2 * i, Src + 2 * i, Mask + i, lo, hi));
    }
    // Stored only after the loop has read the pixels it shares with this block.
    if (hasLast) Store256(Dst + 2 * at, last);
}

bool HasAvx2() {
    // The processor is asked on the first call only, and the language makes that initialisation
    // thread-safe.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

AVX2_FN void Rows32Avx2(const TBlendRows& R, const TBlendParams& P) {
    const TKernel32x k = Kernel32x(P);
    // The lambda carries the target attribute itself, so its body is compiled for AVX2 and Row32x
    // can be inlined into it.
    ForEachRow(R, [&](uint8_t* dst, const uint8_t* src, const uint8_t* mask)
                      AVX2_FN { Row32x(k, dst, src, mask, R.Count); });
}

AVX2_FN void Rows565Avx2(const TBlendRows& R, const TBlendParams& P) {
    const TKernel565x k = Kernel565x(P);
    ForEachRow(R, [&](uint8_t* dst, const uint8_t* src, const uint8_t* mask)
                      AVX2_FN { Row565x(k, dst, src, mask, R.Count); });
}

}  // namespace

// False means that nothing was drawn and the caller has to blend the rectangle another way.
bool BlendRows32Avx2(const TBlendRows& R, const TBlendParams& P) {
    if (!HasAvx2()) return false;
    // An empty row still counts as done. The guard also protects Row32x, which would turn a
    // negative count into a huge memcpy size.
    if (R.Count > 0) Rows32Avx2(R, P);
    return true;
}

bool BlendRows565Avx2(const TBlendRows& R, const TBlendParams& P) {
    if (!HasAvx2()) return false;
    if (R.Count > 0) Rows565Avx2(R, P);
    return true;
}

int32_t BlendRow32Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                       const TBlendParams& P) {
    return Row32Sse2(Dst, Src, Mask, Count, P);
}

// The count returned is a multiple of eight; the caller continues from that pixel.
int32_t BlendRow565Simd(uint8_t* Dst, const uint8_t* Src, const uint8_t* Mask, int32_t Count,
                        const TBlendParams& P) {
    return Row565Sse2(Dst, Src, Mask, Count, P);
}

#else

// Without x86 vectors these answer false and 0 pixels done, which leaves every row to the plain
// kernels.
bool BlendRows32Avx2(const TBlendRows&, const TBlendParams&) { return false; }

bool BlendRows565Avx2(const TBlendRows&, const TBlendParams&) { return false; }

int32_t BlendRow32Simd(uint8_t*, const uint8_t*, const uint8_t*, int32_t, const TBlendParams&) {
    return 0;
}

int32_t BlendRow565Simd(uint8_t*, const uint8_t*, const uint8_t*, int32_t, const TBlendParams&) {
    return 0;
}

#endif
