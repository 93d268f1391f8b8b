/*
 * Checks the WAV writer at the byte level, then uses it to measure the generated effect sounds.
 * Small readers pick little-endian numbers, samples and four-letter tags out of the bytes MakeWav
 * returns. The first test pins the header and the scaling of samples, and the second relies on
 * that layout to find each sound's length, peak and edges.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "effect_sounds.h"
#include "wav_file.h"

using namespace sound_gen;

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before its shift, because a byte of 128 or more moved up 24 places
    // would not fit in an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// Samples begin at byte 44, after 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk
// header.
int16_t Sample(const std::vector<uint8_t>& b, size_t i) { return int16_t(U16(b, 44 + 2 * i)); }
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

TEST(SoundWav, HeaderDescribesMono16BitPcmAndDataRoundTrips) {
    std::vector<uint8_t> b = MakeWav({0.0f, 0.5f, -1.0f, 2.0f, -3.0f}, 22050);
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_TRUE(Tag(b, 0, "RIFF"));
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_TRUE(Tag(b, 8, "WAVE"));
    EXPECT_TRUE(Tag(b, 12, "fmt "));
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), 22050u);
    EXPECT_EQ(U32(b, 28), 44100u);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_TRUE(Tag(b, 36, "data"));
    EXPECT_EQ(U32(b, 40), 10u);
    EXPECT_EQ(Sample(b, 0), 0);
    // 0.5 * 32767 is 16383.5, which rounds to 16384.
    EXPECT_EQ(Sample(b, 1), 16384);
    EXPECT_EQ(Sample(b, 2), -32767);
    EXPECT_EQ(Sample(b, 3), 32767);  // out-of-range input is clamped, not wrapped
    EXPECT_EQ(Sample(b, 4), -32767);
}

TEST(SoundWav, EffectSoundsAreShortModerateAndStartAndEndInSilence) {
    std::vector<NamedWave> sounds = EffectSounds();
    ASSERT_EQ(sounds.size(), 8u);
    for (const NamedWave& s : sounds) {
        SCOPED_TRACE(s.name);
        std::vector<uint8_t> b = MakeWav(s.wave, kRate);
        size_t n = U32(b, 40) / 2;
        // Ends the test on short data, since n - 1 and n - 11 are unsigned and would wrap.
        ASSERT_GT(n, 100u);
        EXPECT_LT(n, size_t(2 * kRate));
        EXPECT_EQ(Sample(b, 0), 0);
        EXPECT_EQ(Sample(b, n - 1), 0);
        int peak = 0;
        int edge = 0;  // the first and last half millisecond ramp in and out: no click
        for (size_t i = 0; i < n; ++i) {
            int v = std::abs(int(Sample(b, i)));
            peak = std::max(peak, v);
            if (i < 11 || i >= n - 11) edge = std::max(edge, v);
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 20000);
        EXPECT_LT(edge, peak / 4);
    }
}
