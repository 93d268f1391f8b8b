/*
 * Plays a small module made in code, through the mixer directly or through TBass, and checks when
 * it sounds, loops, jumps, stops and wakes. A module is created from its bytes, handed to the
 * mixer for a handle, and stays silent until it is played by that handle; Render() then pulls the
 * output in buffers of a chosen size. The tests judge by peaks or by comparing one output with
 * another, since the song's exact samples are not written down here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/bass/bass.h"
#include "platform/bass/mixer.h"
#include "support/sound_files.h"

namespace {

constexpr uint32_t Ramp = 1, Loop = 4;

// Pulls the frames as a device would, buffer by buffer, the last one cut short: 2000 frames at
// 1024 come as 1024 and 976.
std::vector<int16_t> Render(TBassMixer& mixer, int frames, int buffer = 1024) {
    std::vector<int16_t> out(2 * size_t(frames));
    for (int done = 0; done < frames; done += buffer)
        mixer.Mix(out.data() + 2 * done, std::min(buffer, frames - done));
    return out;
}

}  // namespace

TEST(BassMusic, ModuleMadeInCodeLoadsAndPlays) {
    TBassMixer mixer(22050);
    mixer.SetRunning(true);
    const uint32_t music = mixer.AddMusic(TMusicModule::Create(MakeModule(), Ramp | Loop));
    ASSERT_NE(music, 0u);
    EXPECT_EQ(Peak(Render(mixer, 2000)), 0) << "a loaded module waits to be played";
    // 0xFFFFFFFF as the position asks for no jump; 0 sends the song back to its start.
    ASSERT_TRUE(mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, Ramp | Loop));
    EXPECT_GT(Peak(Render(mixer, 1000)), 500);
}

TEST(BassMusic, LoopingModuleGoesOnPastItsEndAndOtherwiseFallsSilent) {
    // The song lasts 80 ms (1764 frames); one second is a dozen times round.
    for (const uint32_t flags : {Ramp | Loop, Ramp}) {
        TBassMixer mixer(22050);
        mixer.SetRunning(true);
        const uint32_t music = mixer.AddMusic(TMusicModule::Create(MakeModule(), flags));
        ASSERT_NE(music, 0u);
        mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, flags);
        const auto out = Render(mixer, 22050);
        // The offset counts values, not frames: 2 * 11025 leaves out the first 11025 frames, over
        // six times the song's length, so a song that does not loop is long over.
        const int late = Peak(out, 2 * 11025);
        if (flags & Loop)
            EXPECT_GT(late, 500);
        else
            EXPECT_EQ(late, 0);
    }
}

// The module is rendered ahead of the device: whatever the device's buffer, the song is the
// same, to its end or round its loop.
TEST(BassMusic, TheSongIsTheSameWhateverTheDeviceBuffer) {
    for (const uint32_t flags : {Ramp | Loop, Ramp}) {
        std::vector<std::vector<int16_t>> heard;
        // The first size takes the whole output in one call and serves as the reference for the
        // others.
        for (const int buffer : {20000, 1024, 333, 1}) {
            TBassMixer mixer(22050);
            mixer.SetRunning(true);
            const uint32_t music = mixer.AddMusic(TMusicModule::Create(MakeModule(), flags));
            mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, flags);
            heard.push_back(Render(mixer, 20000, buffer));
        }
        EXPECT_GT(Peak(heard[0]), 500);
        for (size_t k = 1; k < heard.size(); ++k)
            EXPECT_EQ(heard[k], heard[0]) << "flags " << flags << ", case " << k;
    }
}

// What was rendered ahead is dropped when the song jumps: a song that does not loop, sent back
// to its start a little way in, sounds on for as long as a whole song from there.
TEST(BassMusic, AJumpTakesHoldAtTheNextBuffer) {
    const auto lastSounding = [](const std::vector<int16_t>& out) {
        size_t last = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != 0) last = i / 2;
        return int(last);
    };
    std::vector<int> ends;
    for (const bool jump : {false, true}) {
        TBassMixer mixer(22050);
        mixer.SetRunning(true);
        const uint32_t music = mixer.AddMusic(TMusicModule::Create(MakeModule(), Ramp));
        mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, Ramp);
        if (jump) {
            // 1000 frames in, the song has some 764 to go. Without the jump the second render
            // would fall silent that early; with it, both ends agree to within 50 frames.
            Render(mixer, 1000);
            ASSERT_TRUE(mixer.PlayMusic(music, nullptr, 0, Ramp));
        }
        ends.push_back(lastSounding(Render(mixer, 20000)));
    }
    EXPECT_GT(ends[0], 1500);
    EXPECT_NEAR(ends[1], ends[0], 50);
}

TEST(BassMusic, VolumeAndStopSilenceTheModule) {
    TBassMixer mixer(22050);
    mixer.SetRunning(true);
    const uint32_t music = mixer.AddMusic(TMusicModule::Create(MakeModule(), Loop));
    mixer.PlayMusic(music, nullptr, 0xFFFFFFFFu, Loop);
    // The first volume is the music's. At 0 the module is silent but not stopped: raising the
    // volume brings it back without another play.
    mixer.SetGlobalVolumes(0, -1);
    EXPECT_EQ(Peak(Render(mixer, 1000)), 0);
    mixer.SetGlobalVolumes(100, -1);
    EXPECT_GT(Peak(Render(mixer, 1000)), 500);
    EXPECT_TRUE(mixer.StopChannel(music));
    EXPECT_EQ(Peak(Render(mixer, 1000)), 0);
    EXPECT_TRUE(mixer.FreeMusic(music));
    EXPECT_FALSE(mixer.PlayMusic(music, nullptr, 0, Loop));
}

TEST(BassMusic, WhatIsNoModuleIsRefused) {
    const std::vector<uint8_t> noise(3000, 0x5a);
    EXPECT_EQ(TMusicModule::Create(noise, Loop), nullptr);
    EXPECT_EQ(TMusicModule::Create({}, Loop), nullptr);
    const auto mod = MakeModule();
    // The first 600 bytes of a good module: a file cut short is refused too, not only foreign
    // data.
    EXPECT_EQ(TMusicModule::Create(std::span(mod).first(600), Loop), nullptr);
    EXPECT_EQ(TMusicModule::Create(MakeWav(22050, 1, 16, {1, 2, 3}), Loop), nullptr);
}

// A loaded module sleeps until it is played, and a stopped one sleeps again; played either
// way, it starts as a fresh one.
TEST(BassMusic, ASleepingModuleWakesAtItsStart) {
    const std::vector<uint8_t> file = MakeModule();
    std::vector<std::vector<int16_t>> heard;
    // The first round, a fresh module played with reset, is the reference; the other three must
    // match it.
    for (const bool stoppedFirst : {false, true})
        for (const bool reset : {true, false}) {
            TBass bass;
            ASSERT_TRUE(bass.BASS_Init(0, 22050, 0, nullptr));
            bass.BASS_Start();
            const HMUSIC music = bass.BASS_MusicLoad(true, file, 0, 0, Ramp | Loop);
            ASSERT_NE(music, 0u);
            std::vector<int16_t> out(2 * 3000);
            if (stoppedFirst) {
                ASSERT_TRUE(bass.BASS_MusicPlayEx(music, 0xFFFFFFFFu, -1, true));
                // 2000 frames go past the end of the 1764 frame song, so the stop falls within its
                // second round.
                bass.Mix(out.data(), 2000);
                ASSERT_TRUE(bass.BASS_ChannelStop(music));
            }
            ASSERT_TRUE(bass.BASS_MusicPlayEx(music, 0xFFFFFFFFu, -1, reset));
            // Overwrites all that the first play left in `out`, so that only the second play is
            // compared.
            bass.Mix(out.data(), 3000);
            heard.push_back(out);
        }
    EXPECT_GT(Peak(heard[0]), 500);
    // Fresh modules sound alike.
    for (size_t k = 1; k < heard.size(); ++k) {
        int worst = 0;
        for (size_t i = 0; i < heard[0].size(); ++i)
            worst = std::max(worst, std::abs(heard[k][i] - heard[0][i]));
        EXPECT_LE(worst, 2) << "case " << k;
    }
}
