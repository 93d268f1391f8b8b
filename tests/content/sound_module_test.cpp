/*
 * Writes the tunes as Impulse Tracker modules and loads them back with libopenmpt, which acts as
 * an independent judge of the format. Rendered audio is measured for loudness, peaks and jumps
 * between samples, so silence, clipping and clicks show up as numbers. Further tests check that
 * the writer refuses invalid modules and that single cells survive the round trip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <stdexcept>

#include "it_module.h"
#include "tunes.h"

using namespace sound_gen;

namespace {

constexpr int kOutRate = 22050;

struct Level {
    float peak = 0.0f;
    double rms = 0.0;
    float step = 0.0f;  // largest jump between neighbouring samples
};

// Reading moves the module's position on, so repeated calls measure consecutive stretches. The
// module may end early, so only the n samples delivered are counted. The jump from one call's last
// sample to the next call's first is not measured.
Level Render(openmpt::module& mod, double seconds) {
    std::vector<float> buf(size_t(seconds * kOutRate));
    size_t n = mod.read(kOutRate, buf.size(), buf.data());
    Level l;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        l.peak = std::max(l.peak, std::fabs(buf[i]));
        sum += double(buf[i]) * buf[i];
        if (i > 0) l.step = std::max(l.step, std::fabs(buf[i] - buf[i - 1]));
    }
    l.rms = n > 0 ? std::sqrt(sum / double(n)) : 0.0;
    return l;
}

struct Tune {
    const char* name;
    ItModule (*make)();
    bool loops;
};

// The flag decides which length limits apply and whether the loop test covers the tune.
const Tune kTunes[] = {{"ritm", MenuTune, true},
                       {"level1", LevelTune1, true},
                       {"level2", LevelTune2, true},
                       {"level3", LevelTune3, true},
                       {"level4", LevelTune4, true},
                       {"level5", LevelTune5, true},
                       {"level6", LevelTune6, true},
                       {"finishlevel", FinishLevelTune, false},
                       {"finishgame", FinishGameTune, false}};

}  // namespace

TEST(SoundModule, EveryTuneLoadsQuietlyAndPlaysAtAModerateLevel) {
    for (const Tune& t : kTunes) {
        SCOPED_TRACE(t.name);
        std::vector<uint8_t> bytes = WriteIt(t.make());
        // The loader writes its complaints into this stream, which must still be empty at the end.
        std::ostringstream log;
        openmpt::module mod(bytes, log);
        double length = mod.get_duration_seconds();
        if (t.loops) {
            EXPECT_GE(length, 30.0);
            EXPECT_LE(length, 120.0);
        } else {
            EXPECT_GE(length, 5.0);
            EXPECT_LE(length, 60.0);
        }
        Level l = Render(mod, 6.0);
        EXPECT_GT(l.rms, 0.02);
        EXPECT_LT(l.peak, 0.95);
        EXPECT_EQ(log.str(), "");
        EXPECT_EQ(mod.get_metadata("warnings"), "");
    }
}

TEST(SoundModule, LoopingTunesRunOnPastTheirEndWithoutAGapOrAClick) {
    for (const Tune& t : kTunes) {
        if (!t.loops) continue;
        SCOPED_TRACE(t.name);
        std::vector<uint8_t> bytes = WriteIt(t.make());
        openmpt::module mod(bytes);
        // In libopenmpt, -1 means repeat forever; without it playback would stop at the end.
        mod.set_repeat_count(-1);
        double length = mod.get_duration_seconds();
        // Eight blocks of a quarter second cover two seconds, so starting one second early puts
        // the end of the tune in the middle. A gap would lower the rms of a block, and a click
        // would raise its largest step.
        mod.set_position_seconds(length - 1.0);
        for (int block = 0; block < 8; ++block) {
            Level l = Render(mod, 0.25);
            EXPECT_GT(l.rms, 0.005) << "block " << block;
            EXPECT_LT(l.step, 0.25) << "block " << block;
        }
    }
}

namespace {

// Stereo loudness of one whole pass, in dB against full scale.
double LoopLoudness(const ItModule& m) {
    std::vector<uint8_t> bytes = WriteIt(m);
    openmpt::module mod(bytes);
    std::vector<float> left(8192), right(8192);
    double sum = 0.0;
    size_t frames = 0;
    // The repeat count stays at its default of no repeats, so the read returns 0 after one pass
    // and ends the loop.
    for (size_t n; (n = mod.read(kOutRate, left.size(), left.data(), right.data())) > 0;
         frames += n)
        for (size_t i = 0; i < n; ++i)
            sum += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
    return frames > 0 ? 10 * std::log10(sum / double(frames)) : -99.0;
}

}  // namespace

TEST(SoundModule, LevelTunesAreEquallyLoudWithinOneDecibel) {
    std::vector<double> levels;
    for (const Tune& t : kTunes) {
        // Keeps only names that begin with "level", which leaves the six level tunes.
        if (std::string(t.name).rfind("level", 0) != 0) continue;
        levels.push_back(LoopLoudness(t.make()));
        SCOPED_TRACE(t.name);
        EXPECT_GT(levels.back(), -24.0);
    }
    ASSERT_EQ(levels.size(), 6u);
    const auto [quiet, loud] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loud - *quiet, 1.0) << "quietest " << *quiet << " dB, loudest " << *loud << " dB";
}

TEST(SoundModule, WriterRefusesModulesTheFormatCannotHold) {
    ItModule m = MenuTune();
    // Patterns count from 0, so their number is one past the last valid index.
    m.orders.push_back(uint8_t(m.patterns.size()));  // names no pattern
    EXPECT_THROW(WriteIt(m), std::invalid_argument);
    m = MenuTune();
    // Volumes in this format run from 0 to 64, so 65 is the first value to be refused.
    m.patterns[0].At(0, 0).volume = 65;
    EXPECT_THROW(WriteIt(m), std::invalid_argument);
}

TEST(SoundModule, PackedCellsReadBackAsWritten) {
    ItModule m;
    m.title = "cells";
    m.channelPan = {32, 32, 32};
    m.channelVolume = {64, 64, 64};
    ItSample s;
    s.name = "tone";
    s.data.assign(2000, 0);
    s.data[10] = 1000;
    m.samples = {s, s};
    m.orders = {0};
    // The pattern has 32 rows and 3 channels, and the filled cells lie in its first row, in the
    // middle and in its last row. The empty cells between them must not shift the rest.
    m.patterns.emplace_back(32, 3);
    ItPattern& p = m.patterns[0];
    p.At(0, 2).note = 60;
    p.At(0, 2).sample = 2;
    p.At(0, 2).volume = 40;
    p.At(5, 0).note = kItNoteCut;
    p.At(31, 1).command = kItCmdJump;
    p.At(31, 1).param = 0;
    std::vector<uint8_t> bytes = WriteIt(m);
    std::ostringstream log;
    openmpt::module mod(bytes, log);
    EXPECT_EQ(log.str(), "");
    ASSERT_EQ(mod.get_num_patterns(), 1);
    EXPECT_EQ(mod.get_pattern_num_rows(0), 32);
    auto cmd = [&](int row, int ch, int what) {
        return int(mod.get_pattern_row_channel_command(0, row, ch, what));
    };
    EXPECT_EQ(cmd(0, 2, openmpt::module::command_note), 61);  // the library counts from 1
    EXPECT_EQ(cmd(0, 2, openmpt::module::command_instrument), 2);
    EXPECT_EQ(cmd(0, 2, openmpt::module::command_volume), 40);
    // A cell that was never filled must read back as empty.
    EXPECT_EQ(cmd(0, 0, openmpt::module::command_note), 0);
    // A note cut is a special value, so it is not raised by one as a pitch is.
    EXPECT_EQ(cmd(5, 0, openmpt::module::command_note), 254);
    // The library shows a jump to an order as the letter B, as trackers for this format do.
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 31, 1, openmpt::module::command_effect),
              "B");
    EXPECT_EQ(mod.get_num_samples(), 2);
    EXPECT_EQ(mod.get_sample_names().at(1), "tone");
    EXPECT_EQ(mod.get_metadata("title"), "cells");
    EXPECT_EQ(mod.get_num_orders(), 1);
    EXPECT_EQ(mod.get_num_channels(), 3);
}
