#pragma once

#include <string>
#include <vector>

#include "it_module.h"
#include "synth.h"

namespace sound_gen {

// A key: tonic as a module note number (60 is C-5) and the seven scale steps.
struct Key {
    int tonic;
    std::vector<int> steps;  // semitones above the tonic, seven of them
    // Note of a scale degree (0 the tonic, 7 an octave up, negative below), with a
    // chromatic shift.
    int Note(int degree, int shift = 0) const;
};
Key MajorKey(int tonic);
Key MinorKey(int tonic);

// Frequency of a module note number, and a module sample holding `wave` tuned to it.
double NoteFrequency(int note);
ItSample MakeSample(const std::string& name, const Wave& wave, int pitchNote, int volume);

struct ChordSpan {
    int degree;  // root as a scale degree
    int row;     // first row
    int rows;
};

// The notes of a tune on a grid of rows and channels, turned into patterns at the end.
class Song {
public:
    Song(int channels, int rowsPerBar, int barsPerPattern);

    int RowsPerBar() const { return rowsPerBar_; }
    int Rows() const { return rows_; }
    // The tune's length; rows written beyond it are an error at Build.
    void SetBars(int bars) { lengthRows_ = bars * rowsPerBar_; }
    void Note(int row, int channel, int note, int sample, int volume);
    void Cut(int row, int channel);

    // A line of tokens "degree/rows" from `row` on: "r/rows" rests (cuts the note),
    // "_/rows" holds, "7#/2" raises a degree, "|" checks that a bar ends there.
    // Returns the row after the line.
    int Line(int row, int channel, const Key& key, int sample, int volume,
             const std::string& tokens);
    // Chords "degree/rows ..." from `row` on.
    static std::vector<ChordSpan> Chords(int row, const std::string& tokens);

    // Patterns of barsPerPattern bars, played in order; a looping tune's last row jumps
    // back to the first order, so the repeat has no gap.
    ItModule Build(const std::string& title, int speed, int tempo, bool loop,
                   std::vector<ItSample> samples, const std::vector<uint8_t>& pans) const;

private:
    ItCell& Cell(int row, int channel);
    int channels_;
    int rowsPerBar_;
    int barsPerPattern_;
    int rows_ = 0;
    int lengthRows_ = 0;
    std::vector<ItCell> cells_;
};

}  // namespace sound_gen
