#include "compose.h"
#include "tune_parts.h"
#include "tunes.h"

namespace sound_gen {

namespace {

// Pans of a tune's channels: lead, arpeggio, bass, two sets of three pad voices, then
// drums (or a second arpeggio) and an echo.
const std::vector<uint8_t> kPans = {32, 20, 32, 44, 24, 40, 40, 22, 44, 32, 44, 50};
enum Channel { kLead, kArp, kBass, kPad, kKick = 9, kShaker = 10, kEcho = 11, kChannels = 12 };

}  // namespace

ItModule MenuTune() {
    // F major, 92 beats a minute: A B A', 24 bars, about a minute.
    enum { Bell = 1, Pluck, Bass, Pad, Kick, Shaker };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key lead = MajorKey(65), low = MajorKey(53), bass = MajorKey(41);
    const std::string a1 = "4/6 2/2 4/4 5/4 | 5/6 4/2 2/8 | 3/4 2/4 3/4 5/4 | 4/12 r/4 |";
    const std::string a2 = "4/6 2/2 4/4 7/4 | 7/6 5/2 5/4 4/4 | 3/6 4/2 5/4 3/4 | 1/4 2/4 1/8 |";
    const std::string b =
        "5/4 6/4 7/8 | 6/4 5/4 4/8 | 2/4 4/4 6/8 | 5/12 r/4 |"
        "3/4 5/4 8/8 | 7/4 6/4 4/8 | 2/6 1/2 0/8 | 1/4 2/4 4/8 |";
    const std::string a2end = "4/6 2/2 4/4 7/4 | 9/6 8/2 7/8 | 5/4 4/4 3/4 5/4 | 4/4 2/4 1/8 |";
    const std::string melody = a1 + a2 + b + a1 + a2end;
    song.Line(0, kLead, lead, Bell, 46, melody);
    // A quiet echo of the bells a dotted eighth later, to one side.
    song.Line(3, kEcho, lead, Bell, 15, melody);

    auto chords = Song::Chords(0,
                               "0/16 5/16 3/16 4/16 0/16 5/16 1/16 4/16"
                               " 3/16 4/16 2/16 5/16 1/16 4/16 0/16 4/16"
                               " 0/16 5/16 3/16 4/16 0/16 5/16 1/16 4/16");
    Arpeggio(song, kArp, low, chords, Pluck, 26, {0, 1, 2, 3, 2, 1, 2, 1}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 44}, {8, 0, 36}, {12, 2, 30}});
    std::vector<ChordSpan> later(chords.begin() + 8, chords.end());
    PadChords(song, kPad, low, later, Pad, 16);
    Drum(song, kKick, 0, 24, Kick, "X.......x.......", 40, 26);
    Drum(song, kShaker, 0, 24, Shaker, "..x.x.x...x.x.xx", 20, 14);
    return song.Build(
        "ritm", 6, 92, true,
        {VoiceSample(Voice::Bell), VoiceSample(Voice::Pluck), VoiceSample(Voice::Bass),
         VoiceSample(Voice::Pad), VoiceSample(Voice::Kick), VoiceSample(Voice::Shaker)},
        kPans);
}

ItModule LevelTune1() {
    // G major, 80 beats a minute, flute over piano: A B A, 24 bars.
    enum { Flute = 1, Piano, Bass, Pad };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key lead = MajorKey(67), low = MajorKey(55), bass = MajorKey(43);
    const std::string a =
        "2/8 4/4 2/4 | 1/4 2/4 4/8 | 5/8 4/4 3/4 | 2/12 r/4 |"
        "2/4 4/4 7/8 | 5/6 4/2 3/8 | 1/4 3/4 5/4 3/4 | 1/12 r/4 |";
    const std::string b =
        "7/8 5/4 3/4 | 6/8 4/4 1/4 | 4/8 6/4 4/4 | 2/12 r/4 |"
        "3/4 5/4 8/8 | 7/6 5/2 3/8 | 4/8 6/4 8/4 | 8/8 6/4 4/4 |";
    song.Line(0, kLead, lead, Flute, 44, a + b + a);
    const std::string ca = "0/16 2/16 3/16 0/16 5/16 3/16 1/16 4/16 ";
    auto chords = Song::Chords(0, ca + "3/16 4/16 2/16 5/16 1/16 3/16 4/16 4/16 " + ca);
    Arpeggio(song, kArp, low, chords, Piano, 28, {0, 2, 4, 2, 3, 2, 4, 2}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}, {10, 2, 30}});
    PadChords(song, kPad, low, chords, Pad, 14);
    return song.Build("level one", 6, 80, true,
                      {VoiceSample(Voice::Flute), VoiceSample(Voice::Piano),
                       VoiceSample(Voice::Bass), VoiceSample(Voice::Pad)},
                      kPans);
}

ItModule LevelTune2() {
    // A minor waltz, 100 beats a minute in threes, piano over harp: A B A B, 32 bars.
    enum { Piano = 1, Harp, Bass, Pad };
    Song song(kChannels, 12, 4);
    song.SetBars(32);
    const Key lead = MinorKey(69), low = MinorKey(57), bass = MinorKey(45);
    const std::string a =
        "4/8 2/4 | 0/4 2/4 5/4 | 4/8 6/4 | 8/8 6/4 |"
        "7/4 4/4 2/4 | 3/8 5/4 | 4/4 3/4 1/4 | 4/12 |";
    const std::string b =
        "5/8 7/4 | 8/8 6/4 | 9/8 7/4 | 4/12 |"
        "5/4 7/4 10/4 | 8/8 6/4 | 7/4 5/4 2/4 | 3/8 1/4 |";
    song.Line(0, kLead, lead, Piano, 42, a + b + a + b);
    const std::string half =
        "0/12 5/12 2/12 6/12 0/12 3/12 4/12 4/12 5/12 6/12 0/12 0/12 3/12 4/12 5/12 4/12 ";
    auto chords = Song::Chords(0, half + half);
    std::vector<ChordSpan> first(chords.begin(), chords.begin() + 16);
    std::vector<ChordSpan> second(chords.begin() + 16, chords.end());
    // First time an oom-pah-pah, second time flowing broken chords over a pad.
    const int harp2 = kShaker;  // the waltz has no drums
    Arpeggio(song, kArp, low, first, Harp, 26, {-1, -1, 1, -1, 2, -1}, 2);
    Arpeggio(song, harp2, low, first, Harp, 22, {-1, -1, 2, -1, 3, -1}, 2);
    Arpeggio(song, kArp, low, second, Harp, 26, {0, 1, 2, 3, 2, 1}, 2);
    PadChords(song, kPad, low, second, Pad, 13);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}});
    ItModule m = song.Build("level two", 6, 100, true,
                            {VoiceSample(Voice::Piano), VoiceSample(Voice::Pluck),
                             VoiceSample(Voice::Bass), VoiceSample(Voice::Pad)},
                            kPans);
    m.mixVolume = 102;  // as loud as the other level tunes, measured over a loop
    return m;
}

ItModule LevelTune3() {
    // D dorian, 104 beats a minute, reed over marimba: A B A, 24 bars.
    enum { Reed = 1, Marimba, Bass, Pad, Kick, Shaker };
    Song song(kChannels, 16, 4);
    song.SetBars(24);
    const Key dorian{62, {0, 2, 3, 5, 7, 9, 10}};
    const Key low{50, dorian.steps}, bass{38, dorian.steps};
    const std::string a =
        "4/4 2/4 4/4 7/4 | 5/8 4/4 3/4 | 2/4 4/4 7/8 | 8/6 7/2 5/8 |"
        "6/4 4/4 2/4 4/4 | 6/8 8/4 7/4 | 5/4 4/4 3/4 5/4 | 4/12 r/4 |";
    const std::string b =
        "8/6 7/2 6/8 | 7/4 6/4 4/8 | 5/4 7/4 10/8 | 9/12 r/4 |"
        "8/4 9/4 8/4 6/4 | 7/6 6/2 4/8 | 3/4 5/4 7/4 5/4 | 4/8 3/4 1/4 |";
    song.Line(0, kLead, dorian, Reed, 40, a + b + a);
    const std::string ca = "0/16 3/16 0/16 3/16 2/16 6/16 3/16 4/16 ";
    auto chords = Song::Chords(0, ca + "6/16 2/16 3/16 0/16 6/16 2/16 3/16 4/16 " + ca);
    Arpeggio(song, kArp, low, chords, Marimba, 30, {0, 2, 3, 2, 1, 2, 3, 4}, 2);
    BassLine(song, kBass, bass, chords, Bass, {{0, 0, 42}, {6, 0, 32}, {10, 2, 34}});
    std::vector<ChordSpan> middle(chords.begin() + 8, chords.begin() + 16);
    PadChords(song, kPad, low, middle, Pad, 15);
    Drum(song, kKick, 0, 24, Kick, "X.........x.....", 34, 26);
    Drum(song, kShaker, 8, 16, Shaker, "x.x.X.x.x.x.X.x.", 18, 11);
    ItModule m =
        song.Build("level three", 6, 104, true,
                   {VoiceSample(Voice::Reed), VoiceSample(Voice::Marimba), VoiceSample(Voice::Bass),
                    VoiceSample(Voice::Pad), VoiceSample(Voice::Kick), VoiceSample(Voice::Shaker)},
                   kPans);
    m.mixVolume = 63;  // as loud as the other level tunes, measured over a loop
    return m;
}

}  // namespace sound_gen
