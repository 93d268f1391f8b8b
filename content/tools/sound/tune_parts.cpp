/*
 * Turns chord lists and short patterns into notes of a Song, and voices into module samples.
 * Arpeggio and BassLine walk the chord spans and get their pitches from ChordTone, while PadChords
 * folds its own chords into one octave and Drum works by bars without chords. All of them write
 * into the Song they are given and keep no state, so the caller must choose channels that do not
 * collide.
 */
#include "tune_parts.h"

#include <stdexcept>

namespace sound_gen {

// Each pitched case hands the same note number to NoteFrequency and to MakeSample; change both
// together or the sample's stated note no longer matches its sound.
ItSample VoiceSample(Voice voice) {
    switch (voice) {
        case Voice::Pluck:
            return MakeSample("pluck", PluckTone(NoteFrequency(60), 2.0), 60, 64);
        case Voice::Piano:
            return MakeSample("piano", PianoTone(NoteFrequency(60), 2.6), 60, 64);
        case Voice::Bell:
            return MakeSample("bell", BellTone(NoteFrequency(72), 2.0), 72, 64);
        case Voice::Marimba:
            return MakeSample("marimba", MarimbaTone(NoteFrequency(60), 1.0), 60, 64);
        case Voice::Flute:
            return MakeSample("flute", FluteTone(NoteFrequency(72), 2.4), 72, 64);
        case Voice::Reed:
            return MakeSample("reed", ReedTone(NoteFrequency(60), 2.4), 60, 64);
        case Voice::Pad:
            return MakeSample("pad", PadTone(NoteFrequency(48), 4.0), 48, 64);
        case Voice::Bass:
            return MakeSample("bass", BassTone(NoteFrequency(36), 2.0), 36, 64);
        case Voice::Kick:
            return MakeSample("kick", SoftKick(), 60, 64);
        case Voice::Shaker:
            return MakeSample("shaker", Shaker(), 60, 64);
    }
    throw std::invalid_argument("voice");
}

int ChordTone(const Key& key, int root, int index) {
    static constexpr int kOffsets[] = {0, 2, 4, 7, 9, 11};
    if (index < 0 || index > 5) throw std::out_of_range("chord tone");
    // Offsets are scale steps, not semitones. Roots 4 to 6 drop by seven steps, one octave, to
    // stay near the others: root 4 becomes -3, and its fifth is step 1.
    int r = root > 3 ? root - 7 : root;
    return key.Note(r + kOffsets[index]);
}

void Arpeggio(Song& song, int channel, const Key& key, const std::vector<ChordSpan>& chords,
              int sample, int volume, const std::vector<int>& steps, int stepRows) {
    for (const ChordSpan& c : chords) {
        for (int r = 0, i = 0; r < c.rows; r += stepRows, ++i) {
            // The pattern restarts with every chord because i does. steps must not be empty, and
            // stepRows must be above zero or the loop never ends.
            int tone = steps[i % steps.size()];
            if (tone < 0) continue;
            // Bars are counted from the chord's own start, so the accent falls on its first row
            // wherever the chord begins.
            int accent = (r % song.RowsPerBar()) == 0 ? 4 : 0;
            song.Note(c.row + r, channel, ChordTone(key, c.degree, tone), sample, volume + accent);
        }
    }
}

void BassLine(Song& song, int channel, const Key& key, const std::vector<ChordSpan>& chords,
              int sample, const std::vector<BassHit>& hits) {
    for (const ChordSpan& c : chords) {
        for (int bar = 0; bar < c.rows; bar += song.RowsPerBar()) {
            for (const BassHit& h : hits) {
                // Drops hits beyond the end of a chord that does not fill its last bar: in an
                // 8-row chord a hit at row 8 is left out.
                if (bar + h.row >= c.rows) continue;
                song.Note(c.row + bar + h.row, channel, ChordTone(key, c.degree, h.tone), sample,
                          h.volume);
            }
        }
    }
}

void PadChords(Song& song, int firstChannel, const Key& key, const std::vector<ChordSpan>& chords,
               int sample, int volume) {
    // Chords alternate between two sets of channels, so the last chord fades out on its
    // own while the next swells in.
    for (size_t k = 0; k < chords.size(); ++k) {
        const ChordSpan& c = chords[k];
        int set = firstChannel + 3 * int(k % 2);
        for (int i = 0; i < 3; ++i) {
            // Folds each tone into steps 0 to 6, so some chords come out inverted: degree 4 gives
            // 4, 6 and 1. Adding 7 before the second remainder handles negative degrees.
            int degree = ((c.degree + 2 * i) % 7 + 7) % 7;
            song.Note(c.row, set + i, key.Note(degree), sample, volume);
        }
    }
}

void Drum(Song& song, int channel, int fromBar, int bars, int sample, const std::string& pattern,
          int strong, int soft) {
    for (int b = fromBar; b < fromBar + bars; ++b) {
        // A pattern shorter than the bar leaves the rest silent, and characters beyond the bar are
        // ignored.
        for (int r = 0; r < song.RowsPerBar() && r < int(pattern.size()); ++r) {
            char p = pattern[r];
            if (p != 'X' && p != 'x') continue;
            song.Note(b * song.RowsPerBar() + r, channel, 60, sample, p == 'X' ? strong : soft);
        }
    }
}

}  // namespace sound_gen
