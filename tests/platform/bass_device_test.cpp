/*
 * Exercises the sound device: opening and freeing it, loading samples and modules from memory,
 * playing them, and the volumes. Sound is checked by calling Mix and looking at the values it
 * renders, so no listening or timing is involved. Loading needs an initialised device, and Mix
 * gives silence until BASS_Start is called. BassQuiet brings a device to that state before each of
 * its tests.
 */
#include <gtest/gtest.h>

#include "platform/bass/bass.h"
#include "support/sound_files.h"

namespace {

// The buffer holds two values for each frame, left and right, so index 0 is the left value of the
// first frame.
std::vector<int16_t> Render(TBass& bass, int frames) {
    std::vector<int16_t> out(2 * size_t(frames));
    bass.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(BassDevice, ReportsVersionOneEight) {
    TBass bass;
    // The low 16 bits hold the main number and the high 16 bits the number after the point.
    const uint32_t v = bass.BASS_GetVersion();
    EXPECT_EQ(v & 0xffff, 1u);
    EXPECT_EQ(v >> 16, 8u);
}

TEST(BassDevice, OpensTheDefaultOutputOnceAndLoadsOnlyWhileOpen) {
    TBass bass;
    const auto wav = MakeLevelWav(22050, 100, 1000);
    EXPECT_EQ(bass.BASS_SampleLoad(true, wav, 0, uint32_t(wav.size()), 5, BASS_SAMPLE_OVER_POS),
              0u);
    ASSERT_TRUE(bass.BASS_Init(-1, 22050, 0, nullptr));
    // A second opening is refused while the device is open. Loads go on working after it, so the
    // refusal does not disturb the open device.
    EXPECT_FALSE(bass.BASS_Init(-1, 22050, 0, nullptr));
    EXPECT_NE(bass.BASS_SampleLoad(true, wav, 0, uint32_t(wav.size()), 5, BASS_SAMPLE_OVER_POS),
              0u);
    EXPECT_TRUE(bass.BASS_Start());
    bass.BASS_Stop();
    bass.BASS_Free();
    EXPECT_EQ(bass.BASS_SampleLoad(true, wav, 0, uint32_t(wav.size()), 5, BASS_SAMPLE_OVER_POS),
              0u);
    // Opens again after being freed, as a restart of the sound would.
    EXPECT_TRUE(bass.BASS_Init(-1, 22050, 0, nullptr));
}

TEST(BassDevice, PauseStopsTheOutputAndStartResumesIt) {
    TBass bass;
    ASSERT_TRUE(bass.BASS_Init(-1, 22050, 0, nullptr));
    const auto mod = MakeModule();
    const HMUSIC music = bass.BASS_MusicLoad(true, mod, 0, 0, BASS_MUSIC_RAMP | BASS_MUSIC_LOOP);
    ASSERT_NE(music, 0u);
    // Playing before BASS_Start succeeds but is not heard; the music becomes audible once the
    // output starts.
    ASSERT_TRUE(bass.BASS_MusicPlayEx(music, 0, -1, true));
    EXPECT_EQ(Peak(Render(bass, 2000)), 0) << "nothing sounds before the output is started";
    bass.BASS_Start();
    EXPECT_GT(Peak(Render(bass, 2000)), 500);
    bass.BASS_Pause();
    EXPECT_EQ(Peak(Render(bass, 2000)), 0);
    // After a pause, starting the output is enough to hear the music again, without another call
    // to play it.
    bass.BASS_Start();
    EXPECT_GT(Peak(Render(bass, 2000)), 500);
    bass.BASS_Stop();
    bass.BASS_Start();
    EXPECT_EQ(Peak(Render(bass, 2000)), 0) << "stopping ends the music, not only the output";
}

// Device 0 renders only through Mix, so what is heard is exact.
struct BassQuiet : testing::Test {
    TBass Bass;
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on an open
    // and started device. GoogleTest builds a new fixture, and with it a new TBass, for each test.
    void SetUp() override {
        ASSERT_TRUE(Bass.BASS_Init(0, 22050, 0, nullptr));
        Bass.BASS_Start();
    }
};

TEST_F(BassQuiet, LoadedDataIsCopied) {
    // The game's member streams are refilled on every read.
    auto wav = MakeLevelWav(22050, 100, 1000);
    auto mod = MakeModule();
    const HSAMPLE sample =
        Bass.BASS_SampleLoad(true, wav, 0, uint32_t(wav.size()), 5, BASS_SAMPLE_OVER_POS);
    const HMUSIC music = Bass.BASS_MusicLoad(true, mod, 0, 0, BASS_MUSIC_LOOP);
    // Overwriting the sources after loading shows whether playback still reads them: the sample
    // would then give 0 and not 1000.
    std::fill(wav.begin(), wav.end(), 0);
    std::fill(mod.begin(), mod.end(), 0);
    Bass.BASS_SamplePlayEx(sample, 0, -1, 100, -101, false);
    EXPECT_EQ(Render(Bass, 1)[0], 1000);
    // Silences the sample so that the peak measured next comes from the music alone.
    Bass.BASS_SampleStop(sample);
    ASSERT_TRUE(Bass.BASS_MusicPlayEx(music, 0, -1, true));  // rebuilt from the kept bytes
    EXPECT_GT(Peak(Render(Bass, 1000)), 500);
}

TEST_F(BassQuiet, LoadsTakeTheirPartOfTheMemory) {
    // Seven foreign bytes stand before the wave data, so it can be found only with offset 7.
    std::vector<uint8_t> wav(7, 0xee);
    const auto body = MakeLevelWav(22050, 10, 500);
    wav.insert(wav.end(), body.begin(), body.end());
    const uint32_t size = uint32_t(body.size());
    EXPECT_NE(Bass.BASS_SampleLoad(true, wav, 7, size, 5, 0), 0u);
    EXPECT_NE(Bass.BASS_SampleLoad(true, wav, 7, 0, 5, 0), 0u)
        << "length 0: the rest of the memory";
    // Offset 0 starts in the foreign bytes, where no wave header is found, and the load returns 0.
    EXPECT_EQ(Bass.BASS_SampleLoad(true, wav, 0, size, 5, 0), 0u);
    EXPECT_EQ(Bass.BASS_SampleLoad(true, wav, 7, size + 1, 5, 0), 0u) << "past the end";
    // An offset beyond the end is refused even with length 0, which elsewhere means the rest of
    // the memory.
    EXPECT_EQ(Bass.BASS_SampleLoad(true, wav, uint32_t(wav.size()) + 1, 0, 5, 0), 0u);
    EXPECT_EQ(Bass.BASS_SampleLoad(false, wav, 7, size, 5, 0), 0u) << "files are not read";
    const std::vector<uint8_t> noise(4000, 0x33);
    EXPECT_EQ(Bass.BASS_SampleLoad(true, noise, 0, 0, 5, 0), 0u);
    EXPECT_EQ(Bass.BASS_MusicLoad(true, noise, 0, 0, BASS_MUSIC_LOOP), 0u);
    // A valid wave file is still not a module, so the music loader refuses it.
    EXPECT_EQ(Bass.BASS_MusicLoad(true, body, 0, 0, BASS_MUSIC_LOOP), 0u);
}

// The sample is loaded with at most five voices. The sixth playback still gets a channel, taking
// the place of an earlier one, and the sum is 5 * 1000 = 5000.
TEST_F(BassQuiet, SixPlaybacksSoundInFiveVoices) {
    const auto wav = MakeLevelWav(22050, 1000, 1000);
    const HSAMPLE sample =
        Bass.BASS_SampleLoad(true, wav, 0, uint32_t(wav.size()), 5, BASS_SAMPLE_OVER_POS);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(Bass.BASS_SamplePlayEx(sample, 0, -1, 100, -101, false), 0u);
    EXPECT_EQ(Render(Bass, 1)[0], 5000);
    // The second number is the volume of samples: at 50 percent 5000 becomes 2500, and playbacks
    // already running follow at once.
    Bass.BASS_SetGlobalVolumes(100, 50, 0);
    EXPECT_EQ(Render(Bass, 1)[0], 2500);
    EXPECT_TRUE(Bass.BASS_SampleStop(sample));
    EXPECT_EQ(Render(Bass, 1)[0], 0);
    EXPECT_TRUE(Bass.BASS_SampleFree(sample));
    // A freed sample's handle no longer plays; the call returns 0.
    EXPECT_EQ(Bass.BASS_SamplePlayEx(sample, 0, -1, 100, -101, false), 0u);
}

// The last argument of BASS_MusicPlayEx asks for a restart. Without it the second rendering would
// go on from frame 2200 and differ from the first.
TEST_F(BassQuiet, ResetRestartsTheModuleFromItsStart) {
    const auto mod = MakeModule();
    const HMUSIC music = Bass.BASS_MusicLoad(true, mod, 0, 0, BASS_MUSIC_RAMP | BASS_MUSIC_LOOP);
    ASSERT_TRUE(Bass.BASS_MusicPlayEx(music, 0, -1, true));
    const auto first = Render(Bass, 1500);
    Render(Bass, 700);  // into the second time round
    ASSERT_TRUE(Bass.BASS_MusicPlayEx(music, 0, -1, true));
    const auto again = Render(Bass, 1500);
    int worst = 0;  // libopenmpt dithers its output by a bit or two
    for (size_t i = 0; i < first.size(); ++i)
        worst = std::max(worst, std::abs(again[i] - first[i]));
    EXPECT_LE(worst, 2);
    // Stopping keeps the module loaded but silent. Only BASS_MusicFree makes its handle invalid,
    // after which playing fails.
    EXPECT_TRUE(Bass.BASS_ChannelStop(music));
    EXPECT_EQ(Peak(Render(Bass, 500)), 0);
    EXPECT_TRUE(Bass.BASS_MusicFree(music));
    EXPECT_FALSE(Bass.BASS_MusicPlayEx(music, 0, -1, true));
}
