// The tunes of the map's later levels: each serves four levels, and they grow livelier
// along the map.
#include "compose.h"
#include "tune_parts.h"
#include "tunes.h"

namespace sound_gen {

namespace {

const std::vector<uint8_t> kPans = {32, 20, 32, 44, 24, 40, 40, 22, 44, 32, 44, 50};
enum Channel { kLead, kArp, kBass, kPad, kKick = 9, kShaker = 10, kEcho = 11, kChannels = 12 };

}  // namespace

ItModule LevelTune4() {
    // E minor, 88 beats a minute, marimba over plucked strings: A B A, 24 bars.
    enum { Marimba = 1, Pluck, Bass, Pad, Kick };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key lead = MinorKey(64), low = MinorKey(52), bass = MinorKey(40);
    const std::string a =
        "0/4 2/4 4/8 | 3/4 2/4 1/8 | 2/4 4/4 5/4 4/4 | 2/12 r/4 |"
        "4/4 5/4 7/8 | 6/6 5/2 4/8 | 3/4 2/4 1/8 | 0/12 r/4 |";
    const std::string b =
        "7/8 6/4 5/4 | 4/8 5/4 6/4 | 7/4 9/4 8/4 7/4 | 6/12 r/4 |"
        "5/4 6/4 7/4 5/4 | 4/6 3/2 2/8 | 1/4 2/4 3/4 4/4 | 2/8 1/4 0/4 |";
    song.Line(0, kLead, lead, Marimba, 46, a + b + a);
    const std::string ca = "0/16 3/16 5/16 4/16 0/16 5/16 3/16 4/16 ";
    auto chords = Song::Chords(0, ca + "5/16 3/16 6/16 4/16 2/16 5/16 3/16 4/16 " + ca);
    Arpeggio(song, kArp, low, chords, Pluck, 26, {0, 2, 1, 2, 3, 2, 1, 2}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}, {8, 2, 32}});
    PadChords(song, kPad, low, chords, Pad, 13);
    Drum(song, kKick, 8, 8, Kick, "X.......x.......", 32, 22);
    ItModule m =
        song.Build("level four", 6, 88, true,
                   {VoiceSample(Voice::Marimba), VoiceSample(Voice::Pluck),
                    VoiceSample(Voice::Bass), VoiceSample(Voice::Pad), VoiceSample(Voice::Kick)},
                   kPans);
    m.mixVolume = 98;  // as loud as the other level tunes, measured over a loop
    return m;
}

ItModule LevelTune5() {
    // B flat major, 96 beats a minute, bells with an echo over piano: A B A, 24 bars.
    enum { Bell = 1, Piano, Bass, Pad, Shaker };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key lead = MajorKey(70), low = MajorKey(58), bass = MajorKey(46);
    const std::string a =
        "2/4 4/4 2/4 0/4 | 1/8 3/8 | 4/4 5/4 4/4 2/4 | 4/12 r/4 |"
        "5/4 4/4 5/4 7/4 | 6/8 4/8 | 3/4 4/4 2/4 1/4 | 0/12 r/4 |";
    const std::string b =
        "3/8 5/8 | 4/4 3/4 2/8 | 5/8 7/8 | 6/12 r/4 |"
        "7/4 6/4 5/4 4/4 | 5/8 3/8 | 2/4 3/4 4/4 6/4 | 4/8 2/4 1/4 |";
    const std::string melody = a + b + a;
    song.Line(0, kLead, lead, Bell, 44, melody);
    song.Line(3, kEcho, lead, Bell, 14, melody);
    const std::string ca = "0/16 4/16 5/16 4/16 0/16 3/16 1/16 4/16 ";
    auto chords = Song::Chords(0, ca + "3/16 4/16 5/16 4/16 3/16 0/16 1/16 4/16 " + ca);
    Arpeggio(song, kArp, low, chords, Piano, 26, {0, 1, 2, 1, 3, 1, 2, 1}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}, {6, 2, 30}, {12, 0, 32}});
    std::vector<ChordSpan> middle(chords.begin() + 8, chords.begin() + 16);
    PadChords(song, kPad, low, middle, Pad, 14);
    Drum(song, kShaker, 0, 24, Shaker, "..x...x...x...xx", 18, 12);
    ItModule m =
        song.Build("level five", 6, 96, true,
                   {VoiceSample(Voice::Bell), VoiceSample(Voice::Piano), VoiceSample(Voice::Bass),
                    VoiceSample(Voice::Pad), VoiceSample(Voice::Shaker)},
                   kPans);
    m.mixVolume = 88;  // as loud as the other level tunes, measured over a loop
    return m;
}

ItModule LevelTune6() {
    // C sharp minor, 112 beats a minute, reed over plucked strings with a steady beat, for
    // the last levels: A B A, 24 bars.
    enum { Reed = 1, Pluck, Bass, Pad, Kick, Shaker };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key lead = MinorKey(61), low = MinorKey(49), bass = MinorKey(37);
    const std::string a =
        "0/2 2/2 4/4 5/4 4/4 | 3/4 2/4 0/8 | 2/2 3/2 4/4 6/4 4/4 | 5/12 r/4 |"
        "7/4 6/4 5/4 4/4 | 3/4 4/4 5/8 | 4/4 3/4 2/4 1/4 | 0/12 r/4 |";
    const std::string b =
        "5/8 7/8 | 8/4 7/4 5/8 | 6/8 4/8 | 5/12 r/4 |"
        "3/4 4/4 5/4 7/4 | 8/6 7/2 5/8 | 4/4 2/4 3/4 1/4 | 2/8 4/8 |";
    song.Line(0, kLead, lead, Reed, 40, a + b + a);
    const std::string ca = "0/16 5/16 3/16 4/16 0/16 2/16 5/16 4/16 ";
    auto chords = Song::Chords(0, ca + "5/16 6/16 3/16 4/16 5/16 3/16 1/16 4/16 " + ca);
    Arpeggio(song, kArp, low, chords, Pluck, 28, {0, 2, 3, 2, 0, 2, 3, 4}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 44}, {6, 0, 30}, {8, 2, 36}, {14, 0, 30}});
    std::vector<ChordSpan> middle(chords.begin() + 8, chords.begin() + 16);
    PadChords(song, kPad, low, middle, Pad, 14);
    Drum(song, kKick, 0, 24, Kick, "X.......X.....x.", 36, 24);
    Drum(song, kShaker, 0, 24, Shaker, "x.x.X.x.x.x.X.x.", 16, 10);
    ItModule m =
        song.Build("level six", 6, 112, true,
                   {VoiceSample(Voice::Reed), VoiceSample(Voice::Pluck), VoiceSample(Voice::Bass),
                    VoiceSample(Voice::Pad), VoiceSample(Voice::Kick), VoiceSample(Voice::Shaker)},
                   kPans);
    m.mixVolume = 56;  // as loud as the other level tunes, measured over a loop
    return m;
}

}  // namespace sound_gen
