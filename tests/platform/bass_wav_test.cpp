/*
 * Feeds WAV files built in memory to the decoder and compares its 16-bit stereo output sample by
 * sample, or expects no result at all. Most malformed files are one good file with a single byte
 * changed or its chunks cut or reordered, so a refusal points to one cause.
 */
#include <gtest/gtest.h>

#include "platform/bass/wav_decode.h"
#include "support/sound_files.h"

TEST(BassWav, EveryPcmLayoutBecomesStereo16AtTheMixRate) {
    struct Case {
        const char* what;
        uint32_t rate;
        int channels, bits;
        std::vector<int> values;
        std::vector<int16_t> expected;  // interleaved stereo at 22050 Hz
    };
    // Mono values appear twice, once per channel. The 8-bit value 255 gives (255 - 128) * 256 =
    // 32512, and 0 gives -32768. At half the rate 0 and 1000 become 0, 500, 1000, 1000: nothing
    // follows the last frame to interpolate towards, so it is held.
    const Case cases[] = {
        {"16-bit stereo at the mix rate",
         22050,
         2,
         16,
         {100, -200, 300, -400},
         {100, -200, 300, -400}},
        {"8-bit mono is centred on 128",
         22050,
         1,
         8,
         {128, 255, 0},
         {0, 0, 32512, 32512, -32768, -32768}},
        {"half the rate is stretched with interpolation",
         11025,
         1,
         16,
         {0, 1000},
         {0, 0, 500, 500, 1000, 1000, 1000, 1000}},
        {"twice the rate drops every other frame",
         44100,
         2,
         16,
         {1, 2, 3, 4, 5, 6, 7, 8},
         {1, 2, 5, 6}},
    };
    for (const Case& c : cases) {
        const auto out = DecodeWav(MakeWav(c.rate, c.channels, c.bits, c.values), 22050);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(*out, c.expected) << c.what;
    }
}

TEST(BassWav, MalformedFilesAreRefused) {
    const std::vector<uint8_t> good = MakeWav(22050, 1, 16, {1, 2, 3});
    auto with = [&](size_t at, uint8_t v) {
        auto w = good;
        // Offsets follow the plain 44-byte header: format chunk size at 16, sample format at 20,
        // channels at 22, bits at 34.
        w[at] = v;
        return w;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"not RIFF", with(0, 'X')},
        {"float samples", with(20, 3)},
        {"three channels", with(22, 3)},
        {"24 bits", with(34, 24)},
        {"format chunk longer than the file", with(16, 0xff)},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"no frames", MakeWav(22050, 1, 16, {})},
        {"data before format",
         [&] {
             // The RIFF header, then the data chunk from byte 36, then the format chunk from bytes
             // 12 to 35.
             std::vector<uint8_t> w(good.begin(), good.begin() + 12);
             w.insert(w.end(), good.begin() + 36, good.end());
             w.insert(w.end(), good.begin() + 12, good.begin() + 36);
             return w;
         }()},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeWav(c.file, 22050)) << c.what;
}

TEST(BassWav, DataChunkClaimingMoreThanTheFileTakesWhatIsThere) {
    auto w = MakeWav(22050, 1, 16, {7, 8, 9});
    // The true size is 6 bytes and the low byte now claims 255, yet exactly the three stored
    // frames come out.
    w[40] = 0xff;  // data size
    const auto out = DecodeWav(w, 22050);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<int16_t>{7, 7, 8, 8, 9, 9}));
}
