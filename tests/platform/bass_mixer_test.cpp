/*
 * Plays short samples of constant level through the mixer and reads the summed output, so that
 * playback counts, volumes, clipping and rounding show as plain numbers. Levels builds a running
 * mixer with one sample; a test then starts playbacks by the sample's handle and pulls frames with
 * Mix() or Left(). Playbacks advance as frames are mixed, so the amount pulled between two calls
 * decides where each one stands.
 */
#include <gtest/gtest.h>

#include "platform/bass/mixer.h"
#include "platform/bass/wav_decode.h"
#include "support/sound_files.h"

namespace {

constexpr uint32_t OverPos = 0x20000;

// A mixer at 22050 Hz, running, with one sample of constant level: the output level
// then counts the playbacks that sound.
struct Levels {
    TBassMixer Mixer{22050};
    uint32_t Sample = 0;

    Levels(int frames, int level, uint32_t flags = OverPos) {
        Mixer.SetRunning(true);
        // The 5 is the most playbacks of this sample that may sound at once; `flags` decides
        // whether a sixth replaces one or is refused.
        Sample = Mixer.AddSample(*DecodeWav(MakeLevelWav(22050, frames, level), 22050), 5, flags);
    }
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(2 * size_t(frames));
        Mixer.Mix(out.data(), frames);
        return out;
    }
    // Left channel at each frame of the next `frames`.
    std::vector<int> Left(int frames) {
        const auto out = Mix(frames);
        std::vector<int> left;
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
        return left;
    }
};

}  // namespace

TEST(BassMixer, SixthPlaybackReplacesTheLongestPlaying) {
    Levels t(1000, 1000);
    ASSERT_NE(t.Sample, 0u);
    // Five playbacks started 100 frames apart: the first ends 500 frames after the last start.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(t.Mixer.PlaySample(t.Sample, 0, 100, 0, false), 0u);
        t.Mix(100);
    }
    EXPECT_NE(t.Mixer.PlaySample(t.Sample, 0, 100, 0, false), 0u);
    EXPECT_EQ(t.Mixer.Playbacks(t.Sample), 5);
    // Frame 0 here is 500 frames after the first start, so the old playbacks would end at 500,
    // 600, 700, 800 and 900, and the new one ends at 1000. Five still sound at 550 only if the
    // first was the one replaced.
    const auto left = t.Left(1000);
    EXPECT_EQ(left[0], 5000);
    EXPECT_EQ(left[550], 5000) << "the first playback still sounds instead of being replaced";
    EXPECT_EQ(left[650], 4000);  // the second ended at 600
    EXPECT_EQ(left[950], 1000);  // only the newest is left
}

TEST(BassMixer, WithoutOverrideTheSixthPlaybackIsRefused) {
    Levels t(1000, 1000, 0);
    for (int i = 0; i < 5; ++i) ASSERT_NE(t.Mixer.PlaySample(t.Sample, 0, 100, 0, false), 0u);
    EXPECT_EQ(t.Mixer.PlaySample(t.Sample, 0, 100, 0, false), 0u);
    EXPECT_EQ(t.Left(1)[0], 5000);
}

TEST(BassMixer, PlaybackVolumeAndGlobalVolumeMultiply) {
    struct Case {
        int global, voice, expected;
    };
    for (const Case c : {Case{100, 100, 16000}, Case{50, 100, 8000}, Case{100, 50, 8000},
                         Case{50, 50, 4000}, Case{0, 100, 0}, Case{100, 0, 0}}) {
        Levels t(100, 16000);
        t.Mixer.SetGlobalVolumes(-1, c.global);
        t.Mixer.PlaySample(t.Sample, 0, c.voice, 0, false);
        // Volumes are percentages: 16000 at 50 and 50 gives 16000 * 0.5 * 0.5 = 4000.
        const auto out = t.Mix(10);
        EXPECT_EQ(out[0], c.expected) << "global " << c.global << " voice " << c.voice;
        EXPECT_EQ(out[1], c.expected) << "global " << c.global << " voice " << c.voice;
    }
}

TEST(BassMixer, StoppedAndPausedOutputIsSilentAndPauseKeepsThePlace) {
    Levels t(100, 1000);
    t.Mixer.PlaySample(t.Sample, 0, 100, 0, false);
    t.Mix(60);
    t.Mixer.SetRunning(false);
    // These 500 frames are more than the 40 that remain, so the sample would be over if its place
    // moved on during the pause.
    EXPECT_EQ(Peak(t.Mix(500)), 0);
    t.Mixer.SetRunning(true);
    const auto left = t.Left(100);
    EXPECT_EQ(left[39], 1000);  // the 40 frames left after the pause
    EXPECT_EQ(left[40], 0);

    t.Mixer.PlaySample(t.Sample, 0, 100, 0, true);
    t.Mixer.PlaySample(t.Sample, 0, 100, 0, true);
    // 300 frames are three rounds of the sample; a peak of 2000 means both loops sound together.
    EXPECT_EQ(Peak(t.Mix(300)), 2000);  // looped playbacks go on past the end
    EXPECT_TRUE(t.Mixer.StopSample(t.Sample));
    EXPECT_EQ(Peak(t.Mix(10)), 0);
    EXPECT_TRUE(t.Mixer.FreeSample(t.Sample));
    EXPECT_EQ(t.Mixer.PlaySample(t.Sample, 0, 100, 0, false), 0u);
}

TEST(BassMixer, LoudPlaybacksClipInsteadOfWrapping) {
    Levels t(100, 30000);
    t.Mixer.PlaySample(t.Sample, 0, 100, 0, false);
    t.Mixer.PlaySample(t.Sample, 0, 100, 0, false);
    // 30000 + 30000 = 60000, which would wrap to -5536 in 16 bits.
    EXPECT_EQ(t.Mix(1)[0], 32767);
}

TEST(BassMixer, SumsRoundHalvesAwayFromZeroAndClipAtTheLowEndToo) {
    struct Case {
        int level, volume, voices, expected;
    };
    // 5 at 50% is 2.5 and gives 3, where rounding to even would give 2; -7 at 75% is -5.25 and
    // gives -5. Two voices at -30000 sum to -60000 and stop at -32768.
    for (const Case c :
         {Case{1, 50, 1, 1}, Case{-1, 50, 1, -1}, Case{3, 50, 1, 2}, Case{-3, 50, 1, -2},
          Case{5, 50, 1, 3}, Case{-5, 50, 1, -3}, Case{1, 25, 1, 0}, Case{-1, 25, 1, 0},
          Case{-7, 75, 1, -5}, Case{-30000, 100, 2, -32768}, Case{-32768, 100, 1, -32768}}) {
        Levels t(10, c.level);
        for (int v = 0; v < c.voices; ++v) t.Mixer.PlaySample(t.Sample, 0, c.volume, 0, false);
        EXPECT_EQ(t.Mix(1)[0], c.expected) << c.level << " at " << c.volume << "%";
    }
}
