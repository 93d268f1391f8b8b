/*
 * Turns tunes written as text tokens into a tracker module held in memory. Line reads the tokens,
 * has a Key translate scale degrees into note numbers and stores them through Note and Cut, which
 * reach the row-by-channel grid by way of Cell. Build then slices that grid into equal patterns
 * played in order. Chords only parses and leaves the grid alone, while MakeSample prepares the
 * samples that cells refer to by number.
 */
#include "compose.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "wav_file.h"

namespace sound_gen {

namespace {

// The number must fill the whole text: "7x" uses one character of two and is refused, and a failed
// stoi ends in the same error, which quotes the full token.
int ParseCount(const std::string& text, const std::string& token) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) throw std::invalid_argument("bad token " + token);
    return v;
}

// Bar marks stand alone even where lines were joined without a space.
std::string Spaced(const std::string& tokens) {
    std::string out;
    for (char c : tokens) {
        if (c == '|') {
            out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int Key::Note(int degree, int shift) const {
    // Division has to round down, not toward zero, so that inScale stays within 0 to 6: degree -1
    // gives octave -1 and step 6, degree -7 gives octave -1 and step 0.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int inScale = degree - 7 * octave;
    return tonic + 12 * octave + steps.at(inScale) + shift;
}

Key MajorKey(int tonic) { return Key{tonic, {0, 2, 4, 5, 7, 9, 11}}; }
Key MinorKey(int tonic) { return Key{tonic, {0, 2, 3, 5, 7, 8, 10}}; }

double NoteFrequency(int note) { return 261.6255653 * std::pow(2.0, (note - 60) / 12.0); }

ItSample MakeSample(const std::string& name, const Wave& wave, int pitchNote, int volume) {
    ItSample s;
    s.name = name;
    s.data = ToPcm16(wave);
    // The rate for note 60 is set so that pitchNote plays the wave at kRate: a wave pitched at 72
    // gets half of kRate, and playing note 72 doubles it back.
    s.c5Speed = static_cast<uint32_t>(std::lround(kRate * std::pow(2.0, (60 - pitchNote) / 12.0)));
    s.volume = static_cast<uint8_t>(volume);
    return s;
}

Song::Song(int channels, int rowsPerBar, int barsPerPattern)
    : channels_(channels), rowsPerBar_(rowsPerBar), barsPerPattern_(barsPerPattern) {}

// Reaching past the last row grows the grid, and the channel count is fixed, so stored cells keep
// their index. Growth may move the cells, so a returned reference is good only until the next
// call.
ItCell& Song::Cell(int row, int channel) {
    if (row < 0 || channel < 0 || channel >= channels_) throw std::out_of_range("song cell");
    if (row >= rows_) {
        rows_ = row + 1;
        cells_.resize(size_t(rows_) * channels_);
    }
    return cells_[size_t(row) * channels_ + channel];
}

void Song::Note(int row, int channel, int note, int sample, int volume) {
    // Checked before Cell is called, so a refused note does not enlarge the grid.
    if (note < 0 || note > 119) throw std::out_of_range("note out of range");
    ItCell& c = Cell(row, channel);
    c.note = static_cast<uint8_t>(note);
    c.sample = static_cast<uint8_t>(sample);
    c.volume = static_cast<uint8_t>(std::max(0, std::min(64, volume)));
}

void Song::Cut(int row, int channel) {
    ItCell& c = Cell(row, channel);
    c.note = kItNoteCut;
    c.sample = 0;
    c.volume = kItNoVolume;
}

int Song::Line(int row, int channel, const Key& key, int sample, int volume,
               const std::string& tokens) {
    std::istringstream in(Spaced(tokens));
    std::string t;
    const int start = row;
    while (in >> t) {
        if (t == "|") {
            // Bars are counted from the line's own first row, not from the grid's, so a line may
            // start anywhere.
            if ((row - start) % rowsPerBar_ != 0) {
                throw std::invalid_argument("bar ends off the beat before row " +
                                            std::to_string(row));
            }
            continue;
        }
        size_t slash = t.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("token " + t);
        std::string what = t.substr(0, slash);
        int rows = std::stoi(t.substr(slash + 1));
        if (what == "r") {
            Cut(row, channel);
        } else if (what != "_") {
            int shift = 0;
            // Signs are peeled off the end and add up, so "7##" shifts by 2 and "3b" by -1,
            // leaving a bare degree to parse.
            while (!what.empty() && (what.back() == '#' || what.back() == 'b')) {
                shift += what.back() == '#' ? 1 : -1;
                what.pop_back();
            }
            // Notes on the beat sound a little stronger than those between.
            int accent = (row - start) % (rowsPerBar_ / 2 > 0 ? rowsPerBar_ / 2 : 1) == 0 ? 4 : 0;
            Note(row, channel, key.Note(ParseCount(what, t), shift), sample, volume + accent);
        }
        // A hold writes no cell, so the earlier note rings on while the row advances.
        row += rows;
    }
    return row;
}

std::vector<ChordSpan> Song::Chords(int row, const std::string& tokens) {
    std::istringstream in(Spaced(tokens));
    std::string t;
    std::vector<ChordSpan> out;
    while (in >> t) {
        if (t == "|") continue;
        size_t slash = t.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("chord " + t);
        int rows = ParseCount(t.substr(slash + 1), t);
        // The root is parsed whole, so a chord such as "4#/8" is refused although Line takes such
        // a token.
        out.push_back({ParseCount(t.substr(0, slash), t), row, rows});
        row += rows;
    }
    return out;
}

ItModule Song::Build(const std::string& title, int speed, int tempo, bool loop,
                     std::vector<ItSample> samples, const std::vector<uint8_t>& pans) const {
    const int patternRows = rowsPerBar_ * barsPerPattern_;
    // Without SetBars the length is the last written row plus one. Holds do not count: a lone
    // "0/16" leaves rows_ at 1, which fails the whole-pattern check below unless the length was
    // set.
    int length = lengthRows_ > 0 ? lengthRows_ : rows_;
    if (rows_ > length) throw std::invalid_argument(title + ": notes past the end");
    if (length % patternRows != 0) throw std::invalid_argument(title + ": partial pattern");
    if (int(pans.size()) != channels_) throw std::invalid_argument(title + ": pans");

    ItModule m;
    m.title = title;
    m.speed = static_cast<uint8_t>(speed);
    m.tempo = static_cast<uint8_t>(tempo);
    m.channelPan = pans;
    m.channelVolume.assign(pans.size(), 64);
    m.samples = std::move(samples);
    for (int first = 0; first < length; first += patternRows) {
        ItPattern p(patternRows, channels_);
        for (int r = 0; r < patternRows; ++r) {
            for (int c = 0; c < channels_; ++c) {
                size_t at = size_t(first + r) * channels_ + c;
                // The grid ends at the last written row; later rows up to the length keep the
                // pattern's default cells.
                if (at < cells_.size()) p.At(r, c) = cells_[at];
            }
        }
        // Taken before the pattern is added, so the count is the index that pattern is about to
        // get.
        m.orders.push_back(static_cast<uint8_t>(m.patterns.size()));
        m.patterns.push_back(std::move(p));
    }
    if (loop) {
        // Only the command and its parameter are replaced, so a note in the last row of channel 0
        // still sounds. Parameter 0 names the first order.
        ItCell& last = m.patterns.back().At(patternRows - 1, 0);
        last.command = kItCmdJump;
        last.param = 0;
    }
    return m;
}

}  // namespace sound_gen
