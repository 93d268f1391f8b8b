/*
 * Decodes a WAV file in two stages. It first walks the RIFF chunks until it has a format and the
 * data after it, then resamples the data frame by frame to the mixer's rate, widening 8 bits to 16
 * and mono to stereo on the way. ReadFormat admits only layouts that SourceFrame can read, so the
 * second stage needs no format checks.
 */
#include "platform/bass/wav_decode.h"

#include <algorithm>
#include <cstring>

namespace {

// The top byte is made unsigned first, because as an int a value of 128 or more would be shifted
// into the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct TWavFormat {
    int Channels = 0;
    int Bits = 0;
    uint32_t Rate = 0;
};

bool ReadFormat(std::span<const uint8_t> chunk, TWavFormat& fmt) {
    if (chunk.size() < 16) return false;
    const uint16_t tag = Le16(&chunk[0]);
    fmt.Channels = Le16(&chunk[2]);
    fmt.Rate = Le32(&chunk[4]);
    const uint16_t blockAlign = Le16(&chunk[12]);
    fmt.Bits = Le16(&chunk[14]);
    // Rates far outside what any recorder writes would only blow up the resampled size.
    return tag == 1 && (fmt.Channels == 1 || fmt.Channels == 2) &&
           (fmt.Bits == 8 || fmt.Bits == 16) && fmt.Rate >= 1000 && fmt.Rate <= 384000 &&
           blockAlign == fmt.Channels * fmt.Bits / 8;
}

// One source frame as a left and right 16-bit value.
void SourceFrame(const uint8_t* p, const TWavFormat& fmt, int& left, int& right) {
    auto value = [&](int ch) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512. 16-bit samples are already signed.
        return fmt.Bits == 8 ? (int(p[ch]) - 128) * 256 : int(int16_t(Le16(p + 2 * ch)));
    };
    left = value(0);
    right = fmt.Channels == 2 ? value(1) : left;
}

}  // namespace

std::optional<std::vector<int16_t>> DecodeWav(std::span<const uint8_t> file, int mixRate) {
    if (file.size() < 12 || std::memcmp(&file[0], "RIFF", 4) != 0 ||
        std::memcmp(&file[8], "WAVE", 4) != 0 || mixRate <= 0)
        return std::nullopt;

    TWavFormat fmt;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t pos = 12;
    // `pos` never passes the end of the file here, so the subtraction cannot wrap. The 8 bytes are
    // the chunk's name and size.
    while (!haveData && file.size() - pos >= 8) {
        const uint32_t size = Le32(&file[pos + 4]);
        const size_t body = pos + 8;
        const size_t avail = file.size() - body;
        if (std::memcmp(&file[pos], "fmt ", 4) == 0) {
            if (size > avail || !ReadFormat(file.subspan(body, size), fmt)) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(&file[pos], "data", 4) == 0) {
            // The format has to come first; this also ensures that frameBytes below is not 0.
            if (!haveFormat) return std::nullopt;
            // Writers that never patch the size after recording are common: take what is there.
            data = file.subspan(body, std::min<size_t>(size, avail));
            haveData = true;
        }
        if (size > avail) break;
        // A body at 20 with size 5 puts the next chunk at 26. If the file lacks the final padding
        // byte, `pos` lands one past the end, which the next check catches.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
        if (pos > file.size()) break;
    }
    if (!haveData) return std::nullopt;

    const size_t frameBytes = size_t(fmt.Channels) * fmt.Bits / 8;
    // Rounds down, so an incomplete last frame is dropped.
    const size_t srcFrames = data.size() / frameBytes;
    if (srcFrames == 0) return std::nullopt;

    // Linear interpolation between neighbouring source frames, in 32.32 fixed point.
    const uint64_t outFrames =
        std::max<uint64_t>(1, uint64_t(srcFrames) * uint64_t(mixRate) / fmt.Rate);
    // From 22050 to 44100 the step is 0.5, or 0x80000000. Output frame 3 then stands at 1.5: k is
    // 1 and frac is one half, an even blend of source frames 1 and 2.
    const uint64_t step = (uint64_t(fmt.Rate) << 32) / uint64_t(mixRate);
    std::vector<int16_t> out(outFrames * 2);
    for (uint64_t i = 0; i < outFrames; ++i) {
        const uint64_t at = i * step;
        const size_t k = std::min<size_t>(at >> 32, srcFrames - 1);
        // The last source frame has no neighbour and is blended with itself, which holds its
        // value.
        const size_t next = std::min(k + 1, srcFrames - 1);
        const int64_t frac = int64_t(at & 0xffffffffu);
        int l0, r0, l1, r1;
        SourceFrame(&data[k * frameBytes], fmt, l0, r0);
        SourceFrame(&data[next * frameBytes], fmt, l1, r1);
        // The difference needs up to 17 bits and frac 32, so the product must be 64 bits wide. The
        // result lies between the two source values and fits 16 bits.
        out[2 * i] = int16_t(l0 + (((l1 - l0) * frac) >> 32));
        out[2 * i + 1] = int16_t(r0 + (((r1 - r0) * frac) >> 32));
    }
    return out;
}
