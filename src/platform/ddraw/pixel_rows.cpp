#include "platform/ddraw/pixel_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

int32_t BytesOfRowFormat(TRowFormat format) {
    switch (format) {
        case TRowFormat::Rgb565:
            return 2;
        case TRowFormat::Bgr24:
            return 3;
        default:
            return 4;
    }
}

TRowFormat RowFormatOfDepth(int32_t bits) {
    // Every depth other than 16 and 24 is taken as 32, and Rgbx32 is never the answer.
    return bits == 16 ? TRowFormat::Rgb565 : bits == 24 ? TRowFormat::Bgr24 : TRowFormat::Bgrx32;
}

namespace {

// Every pixel goes through red, green and blue of 8 bits each: 24 variants stay 6 loops.
struct TRgb {
    // The fourth byte of a 32-bit pixel is not carried; Write puts 255 in its place.
    uint32_t R, G, B;
};

inline TRgb Read(const uint8_t* p, TRowFormat format) {
    switch (format) {
        case TRowFormat::Rgb565: {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            // The top bits are repeated in the low ones so that the full range is reached: red 31
            // becomes 248 | 7 = 255 and red 16 becomes 128 | 4 = 132. A shift alone would leave
            // white at 248.
            return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
        }
        case TRowFormat::Rgbx32:
            return {p[0], p[1], p[2]};
        default:  // B, G, R first
            // Touches three bytes only, so it serves both 24 and 32 bits without reading past the
            // last pixel of a 24-bit row.
            return {p[2], p[1], p[0]};
    }
}

inline void Write(uint8_t* p, TRowFormat format, TRgb c) {
    switch (format) {
        case TRowFormat::Rgb565: {
            // Drops the low bits, which undoes the widening in Read exactly: 132 >> 3 is 16 again.
            const uint32_t v = (c.R >> 3) << 11 | (c.G >> 2) << 5 | c.B >> 3;
            p[0] = uint8_t(v);
            p[1] = uint8_t(v >> 8);
            break;
        }
        case TRowFormat::Bgr24:
            p[0] = uint8_t(c.B);
            p[1] = uint8_t(c.G);
            p[2] = uint8_t(c.R);
            break;
        case TRowFormat::Bgrx32: {
            // On a little-endian machine this lands in memory as B, G, R, 255. It goes through
            // memcpy because `p` need not be aligned to 4.
            const uint32_t v = c.B | c.G << 8 | c.R << 16 | 0xFF000000u;
            std::memcpy(p, &v, 4);
            break;
        }
        case TRowFormat::Rgbx32: {
            const uint32_t v = c.R | c.G << 8 | c.B << 16 | 0xFF000000u;
            std::memcpy(p, &v, 4);
            break;
        }
    }
}

// One loop per pair of formats, each with constant strides, so that it vectorises.
template <TRowFormat From, TRowFormat To>
void ConvertLoop(const uint8_t* from, uint8_t* to, int32_t count) {
    // The sizes repeat those of BytesOfRowFormat, which is not constexpr; a change to a format has
    // to be made in both places.
    constexpr int32_t In = From == TRowFormat::Rgb565 ? 2 : From == TRowFormat::Bgr24 ? 3 : 4;
    constexpr int32_t Out = To == TRowFormat::Rgb565 ? 2 : To == TRowFormat::Bgr24 ? 3 : 4;
    // With From and To constant, the switches in Read and Write can be folded away once inlined.
    for (int32_t i = 0; i < count; ++i) Write(to + i * Out, To, Read(from + i * In, From));
}

template <TRowFormat From>
void ConvertFrom(const uint8_t* from, uint8_t* to, TRowFormat toFormat, int32_t count) {
    switch (toFormat) {
        case TRowFormat::Rgb565:
            return ConvertLoop<From, TRowFormat::Rgb565>(from, to, count);
        case TRowFormat::Bgr24:
            return ConvertLoop<From, TRowFormat::Bgr24>(from, to, count);
        case TRowFormat::Bgrx32:
            return ConvertLoop<From, TRowFormat::Bgrx32>(from, to, count);
        case TRowFormat::Rgbx32:
            return ConvertLoop<From, TRowFormat::Rgbx32>(from, to, count);
    }
}

template <typename T>
void GatherLoop(const uint8_t* from, int32_t base, uint8_t* to, const int32_t* sourceOf,
                int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        T pixel;
        // `sourceOf` counts from the start of the source row, while `from` points at pixel `base`:
        // with base 100, entry 103 reads the fourth pixel of `from`. No entry may be below `base`,
        // or the offset wraps.
        std::memcpy(&pixel, from + size_t(sourceOf[i] - base) * sizeof(T), sizeof(T));
        std::memcpy(to + size_t(i) * sizeof(T), &pixel, sizeof(T));
    }
}

template <typename T>
void GatherTwinLoop(const uint8_t* from, int32_t base, uint8_t* to, uint8_t* twin,
                    const int32_t* sourceOf, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        T pixel;
        std::memcpy(&pixel, from + size_t(sourceOf[i] - base) * sizeof(T), sizeof(T));
        std::memcpy(to + size_t(i) * sizeof(T), &pixel, sizeof(T));
        std::memcpy(twin + size_t(i) * sizeof(T), &pixel, sizeof(T));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels of the 16-bit frame to a 32-bit window, as Read and Write do it: each
// channel widened within its 16-bit lane, then pairs of lanes interleaved into pixels.
__attribute__((target("avx2"))) inline void Convert565To32Step(const uint8_t* from, uint8_t* to) {
    const __m256i top5 = _mm256_set1_epi16(0xF8), top3 = _mm256_set1_epi16(7);
    const __m256i green = _mm256_set1_epi16(int16_t(0xFC00)), greenLow = _mm256_set1_epi16(0x300);
    const __m256i alpha = _mm256_set1_epi16(int16_t(0xFF00));
    // Pixels 0-3 and 8-11 in the low half, 4-7 and 12-15 in the high one, so that the
    // interleaves, which stay within their halves, come out in order.
    const __m256i v =
        _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), 0xD8);
    const __m256i r =
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 8), top5), _mm256_srli_epi16(v, 13));
    const __m256i g = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(v, 5), green),
                                      _mm256_and_si256(_mm256_srli_epi16(v, 1), greenLow));
    const __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(v, 3), top5),
                                      _mm256_and_si256(_mm256_srli_epi16(v, 2), top3));
    const __m256i blueGreen = _mm256_or_si256(b, g), redAlpha = _mm256_or_si256(r, alpha);
    __m256i* out = reinterpret_cast<__m256i*>(to);
    _mm256_storeu_si256(out, _mm256_unpacklo_epi16(blueGreen, redAlpha));
    _mm256_storeu_si256(out + 1, _mm256_unpackhi_epi16(blueGreen, redAlpha));
}

// A row of at least sixteen pixels that does not end on a step ends with one over pixels
// already done. Returns how many it did.
__attribute__((target("avx2"))) int32_t Convert565To32Avx2(const uint8_t* from, uint8_t* to,
                                                           int32_t count) {
    if (count < 16) return 0;
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) Convert565To32Step(from + size_t(i) * 2, to + size_t(i) * 4);
    if (i < count) Convert565To32Step(from + size_t(count - 16) * 2, to + size_t(count - 16) * 4);
    return count;
}

// One step: eight 32-bit pixels read from pixel read on, spread by picks, written from
// pixel at on (and into twin).
__attribute__((target("avx2"))) inline void Step32Avx2(const uint8_t* from, int32_t read,
                                                       const int32_t* picks, uint8_t* to,
                                                       uint8_t* twin, int32_t at) {
    const __m256i scaled = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + size_t(read) * 4)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + size_t(at) * 4), scaled);
    if (twin) _mm256_storeu_si256(reinterpret_cast<__m256i*>(twin + size_t(at) * 4), scaled);
}

// One row of a cut: the step at its head (when given), the aligned steps first to end - 1
// of the line, then the step at its tail (when given). From holds the line's source pixel
// fromPixel first, to is the line's target pixel toPixel; the edge steps' reads count from
// fromPixel and their places from toPixel.
__attribute__((target("avx2"))) void ScaleCut32Avx2(const uint8_t* from, uint8_t* to, uint8_t* twin,
                                                    const int32_t* reads, const int32_t* picks,
                                                    int32_t first, int32_t end, int32_t fromPixel,
                                                    int32_t toPixel, const int32_t* head,
                                                    const int32_t* tail) {
    if (head) Step32Avx2(from, head[0], head + 2, to, twin, head[1]);
    for (int32_t k = first; k < end; ++k)
        Step32Avx2(from, reads[k] - fromPixel, picks + 8 * size_t(k), to, twin, 8 * k - toPixel);
    if (tail) Step32Avx2(from, tail[0], tail + 2, to, twin, tail[1]);
}
#endif

}  // namespace

void ConvertRow(const uint8_t* from, TRowFormat fromFormat, uint8_t* to, TRowFormat toFormat,
                int32_t count) {
    if (count <= 0) return;
    if (fromFormat == toFormat) {
        std::memcpy(to, from, size_t(count) * size_t(BytesOfRowFormat(toFormat)));
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && fromFormat == TRowFormat::Rgb565 && toFormat == TRowFormat::Bgrx32) {
        const int32_t done = Convert565To32Avx2(from, to, count);
        from += size_t(done) * 2;
        to += size_t(done) * 4;
        count -= done;
    }
#endif
    switch (fromFormat) {
        case TRowFormat::Rgb565:
            return ConvertFrom<TRowFormat::Rgb565>(from, to, toFormat, count);
        case TRowFormat::Bgr24:
            return ConvertFrom<TRowFormat::Bgr24>(from, to, toFormat, count);
        case TRowFormat::Bgrx32:
            return ConvertFrom<TRowFormat::Bgrx32>(from, to, toFormat, count);
        case TRowFormat::Rgbx32:
            return ConvertFrom<TRowFormat::Rgbx32>(from, to, toFormat, count);
    }
}

void TScaleMap::Make(int32_t sourceLength, int32_t targetLength) {
    SourceOf.assign(size_t(targetLength), 0);
    // The extra entry closes the last run: source pixel s covers the targets from FirstTargetOf[s]
    // up to, but not including, FirstTargetOf[s + 1]. The preset targetLength means that no target
    // has been found yet.
    FirstTargetOf.assign(size_t(sourceLength) + 1, targetLength);
    // Runs downwards so that the last write to a FirstTargetOf entry is the lowest target.
    for (int32_t t = targetLength - 1; t >= 0; --t) {
        // Samples at the middle of the target pixel, (t + 0.5) * source / target, in whole
        // numbers. For 2 to 4 pixels SourceOf is 0, 0, 1, 1 and FirstTargetOf 0, 2, 4. For 4 to 2
        // they are 1, 3 and, once the gaps are filled, 0, 0, 1, 1, 2, so source pixels 0 and 2
        // have empty runs. The result stays below sourceLength, as 2t + 1 is less than 2 *
        // targetLength.
        const int32_t s =
            int32_t((int64_t(2 * t + 1) * sourceLength) / (2 * int64_t(targetLength)));
        SourceOf[size_t(t)] = s;
        FirstTargetOf[size_t(s)] = t;
    }
    // A source pixel no target samples starts where the next one does.
    for (int32_t s = sourceLength - 1; s >= 0; --s)
        if (FirstTargetOf[size_t(s)] > FirstTargetOf[size_t(s) + 1])
            FirstTargetOf[size_t(s)] = FirstTargetOf[size_t(s) + 1];
}

void ScaleRow(const uint8_t* from, int32_t sourceBase, uint8_t* to, const int32_t* sourceOf,
              int32_t count, int32_t bytes, uint8_t* twin) {
    switch (bytes) {
        case 2:
            if (twin) return GatherTwinLoop<uint16_t>(from, sourceBase, to, twin, sourceOf, count);
            return GatherLoop<uint16_t>(from, sourceBase, to, sourceOf, count);
        case 4:
            if (twin) return GatherTwinLoop<uint32_t>(from, sourceBase, to, twin, sourceOf, count);
            return GatherLoop<uint32_t>(from, sourceBase, to, sourceOf, count);
        default:
            for (int32_t i = 0; i < count; ++i)
                std::memcpy(to + size_t(i) * size_t(bytes),
                            from + size_t(sourceOf[i] - sourceBase) * size_t(bytes), size_t(bytes));
            if (twin) std::memcpy(twin, to, size_t(count) * size_t(bytes));
    }
}

void TRowScaler::Plan(const int32_t* sourceOf, int32_t count, int32_t bytes) {
    SourceOf = sourceOf;
    Count = count;
    Bytes = bytes;
    Steps = false;
    Reads.clear();
    Picks.clear();
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (!avx2 || bytes != 4 || count < 8) return;
    const int32_t base = sourceOf[0], last = sourceOf[count - 1];
    // Eight source pixels are read at a time, never one past the line's last.
    if (last - base < 7) return;
    // A step may start at any target pixel, at a rectangle's edge: each must find its eight
    // in the eight it reads.
    for (int32_t t = 0; t + 8 <= count; ++t)
        if (sourceOf[t + 7] - std::min(sourceOf[t], last - 7) > 7) return;
    Steps = true;
    for (int32_t t = 0; t + 8 <= count; t += 8) {
        const int32_t read = std::min(sourceOf[t], last - 7);
        Reads.push_back(read - base);
        for (int32_t i = 0; i < 8; ++i) Picks.push_back(sourceOf[t + i] - read);
    }
#endif
}

void TRowScaler::Cut(int32_t first, int32_t end) {
    CutFirst = first;
    CutEnd = end;
    const int32_t base = SourceOf[0];
    if (!Steps || end - first < 8) {
        Begin = SourceOf[first] - base;
        End = SourceOf[end - 1] + 1 - base;
        return;
    }
    const int32_t lastRead = SourceOf[Count - 1] - 7;
    auto readAt = [&](int32_t t) { return std::min(SourceOf[t], lastRead) - base; };
    // The first step starts on the first target and the last ends on the last: those read
    // the least and the most.
    Begin = readAt(first);
    End = readAt(end - 8) + 8;
    FirstStep = (first + 7) / 8;
    EndStep = end / 8;
    Head = first % 8 != 0;
    Tail = end % 8 != 0;
    auto edge = [&](int32_t t, int32_t* step) {
        step[0] = readAt(t) - Begin;
        step[1] = t - first;
        for (int32_t i = 0; i < 8; ++i) step[2 + i] = SourceOf[t + i] - base - readAt(t);
    };
    if (Head) edge(first, HeadStep);
    if (Tail) edge(end - 8, TailStep);
}

void TRowScaler::Scale(const uint8_t* from, uint8_t* to, uint8_t* twin) const {
#if defined(__x86_64__) || defined(__i386__)
    if (Steps && CutEnd - CutFirst >= 8)
        return ScaleCut32Avx2(from, to, twin, Reads.data(), Picks.data(), FirstStep, EndStep, Begin,
                              CutFirst, Head ? HeadStep : nullptr, Tail ? TailStep : nullptr);
#endif
    ScaleRow(from, SourceOf[0] + Begin, to, SourceOf + CutFirst, CutEnd - CutFirst, Bytes, twin);
}
