#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_gen {

// An Impulse Tracker module in sample mode: every note names a sample directly.

constexpr uint8_t kItNoteCut = 254;
constexpr uint8_t kItNoNote = 127;  // marks "no note" in a cell; never written
constexpr uint8_t kItNoVolume = 0xFF;
constexpr uint8_t kItCmdSpeed = 1;   // A
constexpr uint8_t kItCmdJump = 2;    // B: jump to order
constexpr uint8_t kItCmdTempo = 20;  // T

struct ItCell {
    uint8_t note = kItNoNote;      // 0..119 (60 is C-5), or kItNoteCut
    uint8_t sample = 0;            // 1-based, 0 none
    uint8_t volume = kItNoVolume;  // 0..64
    uint8_t command = 0;
    uint8_t param = 0;
    bool Empty() const {
        return note == kItNoNote && sample == 0 && volume == kItNoVolume && command == 0;
    }
};

struct ItPattern {
    int rows = 64;
    int channels = 0;
    std::vector<ItCell> cells;  // rows * channels, row-major
    ItPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(size_t(rowCount) * channelCount) {}
    ItCell& At(int row, int channel) { return cells.at(size_t(row) * channels + channel); }
    const ItCell& At(int row, int channel) const {
        return cells.at(size_t(row) * channels + channel);
    }
};

struct ItSample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t c5Speed = 22050;  // playback rate of note C-5
    uint8_t volume = 64;       // default volume 0..64
    uint8_t globalVolume = 64;
};

struct ItModule {
    std::string title;
    uint8_t speed = 6;
    uint8_t tempo = 125;
    uint8_t globalVolume = 128;
    uint8_t mixVolume = 64;
    std::vector<uint8_t> channelPan;     // 0..64 per used channel
    std::vector<uint8_t> channelVolume;  // 0..64 per used channel
    std::vector<uint8_t> orders;         // pattern numbers
    std::vector<ItPattern> patterns;
    std::vector<ItSample> samples;
};

// The whole file. Throws std::invalid_argument on a module the format cannot hold.
std::vector<uint8_t> WriteIt(const ItModule& module);

}  // namespace sound_gen
