/*
 * Composes the two finishing tunes. Each one sets the song's length, writes the melody, parses one
 * chord string and splits it after four bars, so that the opening call and the part after it get
 * different accompaniment. Build then joins the notes with the samples. The local enums number the
 * samples from 1, so their order must match the list of voices given to Build.
 */
#include "compose.h"
#include "tune_parts.h"
#include "tunes.h"

namespace sound_gen {

namespace {

// One pan value per channel, in the order of Channel; a new channel needs an entry here too.
const std::vector<uint8_t> kPans = {32, 20, 32, 44, 24, 40, 40, 22, 44, 32, 40};
// PadChords uses six channels from kPad, 3 to 8, which is why kKick starts at 9.
enum Channel { kLead, kArp, kBass, kPad, kKick = 9, kEcho = 10, kChannels = 11 };

}  // namespace

ItModule FinishLevelTune() {
    // A bright C major call, then a quiet close: 8 bars at 100 beats a minute.
    enum { Bell = 1, Piano, Bass, Pad };
    Song song(kChannels, 16, 4);
    song.SetBars(8);
    const Key lead = MajorKey(72), low = MajorKey(60), bass = MajorKey(36);
    // The number after each slash is a length in rows, and each bar must add up to 16: 2 + 2 + 2 +
    // 6 + 4 in the first.
    song.Line(0, kLead, lead, Bell, 48,
              "0/2 2/2 4/2 7/6 4/4 | 3/4 5/4 7/8 | 4/4 6/4 8/4 6/4 | 7/16 |"
              "5/8 4/8 | 2/8 0/8 | 1/4 2/4 1/8 | 0/12 r/4 |");
    auto chords = Song::Chords(0, "0/16 3/16 4/16 0/16 3/16 0/16 4/16 0/16");
    // Each chord lasts one 16-row bar, so the first four cover rows 0 to 63. The split relies on
    // the string holding at least four chords.
    std::vector<ChordSpan> call(chords.begin(), chords.begin() + 4);
    std::vector<ChordSpan> close(chords.begin() + 4, chords.end());
    Arpeggio(song, kArp, low, call, Piano, 30, {0, 1, 2, 3}, 4);
    Arpeggio(song, kArp, low, close, Piano, 24, {0, 2, 3, 2, 4, 2, 3, 2}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}, {8, 2, 30}});
    // Pads enter only with the close, which leaves the call lighter.
    PadChords(song, kPad, low, close, Pad, 16);
    // A soft echo of the call an octave up, a beat late.
    song.Line(4, kEcho, MajorKey(84), Bell, 20, "0/2 2/2 4/2 7/10");
    return song.Build("level done", 6, 100, false,
                      {VoiceSample(Voice::Bell), VoiceSample(Voice::Piano),
                       VoiceSample(Voice::Bass), VoiceSample(Voice::Pad)},
                      kPans);
}

ItModule FinishGameTune() {
    // D major: a four-bar call with a soft drum, then an eight-bar song, 88 beats a minute.
    enum { Flute = 1, Bell, Piano, Bass, Pad, Kick };
    Song song(kChannels, 16, 4);
    song.SetBars(12);
    const Key lead = MajorKey(74), low = MajorKey(62), bass = MajorKey(38);
    const std::string call = "0/2 2/2 4/2 7/10 | 7/4 5/4 3/8 | 4/4 6/4 8/8 | 7/12 r/4 |";
    // Here the echo channel starts together with the lead: the bell doubles the flute through the
    // call, then the flute goes on alone.
    song.Line(0, kEcho, lead, Bell, 36, call);
    song.Line(0, kLead, lead, Flute, 44,
              call +
                  "2/6 4/2 7/8 | 6/4 4/4 1/8 | 2/4 4/4 5/8 | 4/6 3/2 2/8 |"
                  "2/6 4/2 7/8 | 8/4 7/4 5/8 | 6/4 7/4 8/4 6/4 | 7/12 r/4 |");
    auto chords = Song::Chords(0, "0/16 3/16 4/16 0/16 0/16 4/16 5/16 3/16 0/16 3/16 4/16 0/16");
    // Four chords for the call and eight for the song, matching the melody's twelve bars.
    std::vector<ChordSpan> callChords(chords.begin(), chords.begin() + 4);
    std::vector<ChordSpan> songChords(chords.begin() + 4, chords.end());
    Arpeggio(song, kArp, low, callChords, Piano, 32, {0, 1, 2, 3}, 4);
    Arpeggio(song, kArp, low, songChords, Piano, 26, {0, 2, 3, 2, 1, 2, 3, 2}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 44}, {8, 2, 32}});
    PadChords(song, kPad, low, songChords, Pad, 16);
    Drum(song, kKick, 0, 4, Kick, "X.......X...x...", 36, 24);
    // Bars count from 0, so this is a single stroke at row 176, the start of the last bar.
    Drum(song, kKick, 11, 1, Kick, "X...............", 30, 30);
    return song.Build(
        "game done", 6, 88, false,
        {VoiceSample(Voice::Flute), VoiceSample(Voice::Bell), VoiceSample(Voice::Piano),
         VoiceSample(Voice::Bass), VoiceSample(Voice::Pad), VoiceSample(Voice::Kick)},
        kPans);
}

}  // namespace sound_gen
