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
    return bits == 16 ? TRowFormat::Rgb565 : bits == 24 ? TRowFormat::Bgr24 : TRowFormat::Bgrx32;
}

namespace {

// Every pixel goes through red, green and blue of 8 bits each: 24 variants stay 6 loops.
struct TRgb {
    uint32_t R, G, B;
};

inline TRgb Read(const uint8_t* p, TRowFormat format) {
    switch (format) {
        case TRowFormat::Rgb565: {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
        }
        case TRowFormat::Rgbx32:
            return {p[0], p[1], p[2]};
        default:  // B, G, R first
            return {p[2], p[1], p[0]};
    }
}

inline void Write(uint8_t* p, TRowFormat format, TRgb c) {
    switch (format) {
        case TRowFormat::Rgb565: {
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
    constexpr int32_t In = From == TRowFormat::Rgb565 ? 2 : From == TRowFormat::Bgr24 ? 3 : 4;
    constexpr int32_t Out = To == TRowFormat::Rgb565 ? 2 : To == TRowFormat::Bgr24 ? 3 : 4;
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
// The 16-bit frame to a 32-bit window, eight pixels a step, as Read and Write do it. Returns
// how many it did.
__attribute__((target("avx2"))) int32_t Convert565To32Avx2(const uint8_t* from, uint8_t* to,
                                                           int32_t count) {
    const __m256i low5 = _mm256_set1_epi32(31), low6 = _mm256_set1_epi32(63);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i v = _mm256_cvtepu16_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + size_t(i) * 2)));
        const __m256i r = _mm256_srli_epi32(v, 11);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(v, 5), low6);
        const __m256i b = _mm256_and_si256(v, low5);
        const __m256i r8 = _mm256_or_si256(_mm256_slli_epi32(r, 3), _mm256_srli_epi32(r, 2));
        const __m256i g8 = _mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4));
        const __m256i b8 = _mm256_or_si256(_mm256_slli_epi32(b, 3), _mm256_srli_epi32(b, 2));
        const __m256i out = _mm256_or_si256(_mm256_or_si256(b8, _mm256_slli_epi32(g8, 8)),
                                            _mm256_or_si256(_mm256_slli_epi32(r8, 16), alpha));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + size_t(i) * 4), out);
    }
    return i;
}

// One row through the planned steps, eight 32-bit pixels each.
__attribute__((target("avx2"))) void ScaleSteps32Avx2(const uint8_t* from, uint8_t* to,
                                                      uint8_t* twin, const int32_t* targets,
                                                      const int32_t* reads, const int32_t* picks,
                                                      size_t steps) {
    for (size_t k = 0; k < steps; ++k) {
        const __m256i pixels = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(from + size_t(reads[k]) * sizeof(uint32_t)));
        const __m256i scaled = _mm256_permutevar8x32_epi32(
            pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + 8 * k)));
        const size_t at = size_t(targets[k]) * sizeof(uint32_t);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + at), scaled);
        if (twin) _mm256_storeu_si256(reinterpret_cast<__m256i*>(twin + at), scaled);
    }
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
    FirstTargetOf.assign(size_t(sourceLength) + 1, targetLength);
    for (int32_t t = targetLength - 1; t >= 0; --t) {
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
    Targets.clear();
    Reads.clear();
    Picks.clear();
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (!avx2 || bytes != 4 || count < 8) return;
    const int32_t base = sourceOf[0], last = sourceOf[count - 1];
    // Eight source pixels are read at a time, never one past those the row takes.
    if (last - base < 7) return;
    for (int32_t t = 0; t < count; t += 8) {
        // The last step ends on the last target pixel, over what the one before wrote.
        const int32_t first = std::min(t, count - 8);
        const int32_t read = std::min(sourceOf[first], last - 7);
        if (sourceOf[first + 7] - read > 7) {
            Targets.clear();
            Reads.clear();
            Picks.clear();
            return;
        }
        Targets.push_back(first);
        Reads.push_back(read - base);
        for (int32_t i = 0; i < 8; ++i) Picks.push_back(sourceOf[first + i] - read);
    }
#endif
}

void TRowScaler::Scale(const uint8_t* from, uint8_t* to, uint8_t* twin) const {
#if defined(__x86_64__) || defined(__i386__)
    if (!Targets.empty())
        return ScaleSteps32Avx2(from, to, twin, Targets.data(), Reads.data(), Picks.data(),
                                Targets.size());
#endif
    ScaleRow(from, SourceOf[0], to, SourceOf, Count, Bytes, twin);
}
