#pragma once

#include <string>
#include <vector>

#include "compose.h"

namespace sound_gen {

// The instruments the tunes draw on; each becomes one module sample.
enum class Voice { Pluck, Piano, Bell, Marimba, Flute, Reed, Pad, Bass, Kick, Shaker };
ItSample VoiceSample(Voice voice);

// Chord tone `index` (0 root, 1 third, 2 fifth, 3 octave, 4 tenth, 5 twelfth) of the chord
// on scale degree `root`, kept in one compact register whatever the root.
int ChordTone(const Key& key, int root, int index);

// Broken chords: `steps` are chord-tone indexes, one per `stepRows`, repeated over each
// chord; -1 leaves a step out.
void Arpeggio(Song& song, int channel, const Key& key, const std::vector<ChordSpan>& chords,
              int sample, int volume, const std::vector<int>& steps, int stepRows);

struct BassHit {
    int row;   // within the bar
    int tone;  // chord-tone index
    int volume;
};
void BassLine(Song& song, int channel, const Key& key, const std::vector<ChordSpan>& chords,
              int sample, const std::vector<BassHit>& hits);

// Close three-note chords on channels first..first+5, struck at each chord change.
void PadChords(Song& song, int firstChannel, const Key& key, const std::vector<ChordSpan>& chords,
               int sample, int volume);

// One drum over bars [fromBar, fromBar + bars): a pattern character per row of the bar,
// 'X' strong, 'x' soft, anything else silent.
void Drum(Song& song, int channel, int fromBar, int bars, int sample, const std::string& pattern,
          int strong, int soft);

}  // namespace sound_gen
