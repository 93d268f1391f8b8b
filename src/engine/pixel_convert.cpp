#include "engine/pixel_convert.h"

#include <cstring>

namespace {

// 65793 repeats a byte in the three low bytes; the mask keeps the copy of its channel.
inline uint32_t TrueColour(uint32_t r, uint32_t g, uint32_t b, const DDPIXELFORMAT& f) {
    return ((r * 65793u) & f.dwRBitMask) + ((g * 65793u) & f.dwGBitMask) +
           ((b * 65793u) & f.dwBBitMask);
}

// The bytes shared by both conversions at 24 and 32 bits; false at 16 and unknown depths.
bool ConvertTrueColourRow(uint8_t* Dst, const uint8_t* Bgr, int32_t Count,
                          const DDPIXELFORMAT& Format) {
    const uint32_t bits = Format.dwRGBBitCount;
    if (bits != 24 && bits != 32) return false;
    const size_t bytes = bits / 8;
    for (int32_t x = 0; x < Count; ++x, Bgr += 3, Dst += bytes) {
        const uint32_t v = TrueColour(Bgr[2], Bgr[1], Bgr[0], Format);
        std::memcpy(Dst, &v, bytes);  // little-endian: the low bytes of v
    }
    return true;
}

inline void Store16(uint8_t* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}

}  // namespace

void ConvertPNGRow(uint8_t* Dst, const uint8_t* Bgr, int32_t Count, const DDPIXELFORMAT& Format) {
    if (ConvertTrueColourRow(Dst, Bgr, Count, Format) || Format.dwRGBBitCount != 16) return;
    for (int32_t x = 0; x < Count; ++x, Bgr += 3, Dst += 2) {
        uint32_t r5 = Bgr[2] >> 3, g5 = Bgr[1] >> 3, b5 = Bgr[0] >> 3;
        if (r5 == 0) r5 = 1;
        if (g5 == 0) g5 = 1;
        if (b5 == 0) b5 = 1;
        Store16(Dst, ((r5 * 2114u) & Format.dwRBitMask) + ((g5 * 2113u) & Format.dwGBitMask) +
                         ((b5 * 2113u) & Format.dwBBitMask));
    }
}

void ConvertBitmapRow(uint8_t* Dst, const uint8_t* Bgr, int32_t Count,
                      const DDPIXELFORMAT& Format) {
    if (ConvertTrueColourRow(Dst, Bgr, Count, Format) || Format.dwRGBBitCount != 16) return;
    for (int32_t x = 0; x < Count; ++x, Bgr += 3, Dst += 2) {
        const uint32_t r5 = Bgr[2] >> 3, g5 = Bgr[1] >> 3, b5 = Bgr[0] >> 3;
        Store16(Dst, b5 + (g5 << 6) + (r5 << 11));
    }
}
