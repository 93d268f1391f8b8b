// Reads every data file of the level archive line by line and notes each name it uses,
// with the checks of form that the game's readers pass over in silence.
#include <algorithm>

#include "archive/helpers.h"
#include "archive/words.h"
#include "check.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"

namespace {

// Their contents are not read here; each is only noted as a member that has to exist.
const char* const Tables[] = {"TriSqrPoints.dat", "TriSqrFishes.dat", "TriSqrFishkaTypes.dat",
                              "TriSqrFishType.dat"};
const char* const Lists[] = {"levels.dat", "surfaces.dat", "sounds.dat", "musics.dat"};
// Besides spelling the tile picture names, TileZones bounds the zone numbers of a level file and
// sets the least number of its scores.
constexpr int TileShapes = 6, TileZones = 3;

// Pictures copied whole, never blended: these may come without alpha.
const std::set<std::string> CopiedWhole = {"StartWindow", "SelectLevel", "gp_top",
                                           "gp_left",     "gp_bottom",   "gp_right"};

// Uses the same StrToInt as the conversions further down, which stand outside any try block. A
// word must pass here first, or its conversion would throw out of the collecting pass.
bool IsInteger(const std::string& S) {
    try {
        StrToInt(S);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The length test has to come first: the sizes are unsigned, so for "a" and "png" the difference 1
// - 3 would wrap and compare would throw. Letter case counts.
bool EndsWith(const std::string& S, const std::string& End) {
    return S.size() >= End.size() && S.compare(S.size() - End.size(), End.size(), End) == 0;
}

}  // namespace

void CollectBaseNames(TChecker& C) {
    const std::string Base = "base images";
    for (const char* T : Tables) C.Use("tables", 0, TUse::Table, T);
    for (const char* L : Lists) C.Use("lists", 0, TUse::Text, L);
    C.Use(Base, 0, TUse::Jpeg, "background1.jpg");
    // 2 prompts x 6 shapes x 3 zones give 36 pictures, from Frag11.png to Frag63.png and from
    // Frag11d.png to Frag63d.png.
    for (const std::string Prompt : {"", "d"})
        for (int s = 1; s <= TileShapes; ++s)
            for (int z = 1; z <= TileZones; ++z)
                C.Use(Base, 0, TUse::AlphaPng,
                      "Frag" + std::to_string(s) + std::to_string(z) + Prompt + ".png");
}

// "surfaces.dat", "sounds.dat", "musics.dat".
void CollectListNames(TChecker& C) {
    const std::string SurfaceList = "surfaces.dat";
    const std::vector<std::string> Surfaces = C.Lines(SurfaceList);
    for (size_t n = 0; n < Surfaces.size(); ++n) {
        const int Line = int(n + 1);
        const std::string Surface = ExtractWord(Surfaces[n], 1);
        const std::string Member = ExtractWord(Surfaces[n], 2);
        if (Surface.empty() && Member == NoWord) continue;  // the game passes blank lines
        const bool IsPng = EndsWith(Member, "png"), IsJpeg = EndsWith(Member, "jpg");
        if (Member == NoWord || (!IsPng && !IsJpeg)) {
            C.Report.Fail(SurfaceList, Line, "makes no surface: the member is no .png or .jpg");
            continue;
        }
        // A line rejected above never gets this far, so its surface name stays unknown to
        // C.Surfaces. A repeated name is reported, yet its member is still noted and so gets
        // resolved too.
        if (!C.Surfaces.insert(Surface).second)
            C.Report.Fail(SurfaceList, Line, "surface " + Surface + " is made twice");
        // The JPEG case is decided first, as a JPEG carries no alpha. A PNG must have alpha unless
        // its surface name, not its member name, is in CopiedWhole.
        C.Use(SurfaceList, Line,
              IsJpeg ? TUse::Jpeg : (CopiedWhole.count(Surface) ? TUse::Png : TUse::AlphaPng),
              Member);
    }
    for (const auto& [List, Kind] :
         {std::pair{"sounds.dat", TUse::Wav}, {"musics.dat", TUse::Module}}) {
        const std::vector<std::string> Names = C.Lines(List);
        for (size_t n = 0; n < Names.size(); ++n) {
            // Every whole line is a member name: a blank one names nothing that exists.
            const std::string& Name = Names[n];
            // The empty test must stay first, since front and back are undefined on an empty
            // string. A bad name is still noted below, exactly as it stands.
            if (Name.empty() || Name.front() == ' ' || Name.back() == ' ' ||
                Name.find('\t') != Name.npos)
                C.Report.Fail(List, int(n + 1), "blank line or blank around '" + Name + "'");
            C.Use(List, int(n + 1), Kind, Name);
            if (Kind == TUse::Module) C.Musics.insert(Name);
        }
    }
}

// The pictures every expanded piece type names.
void CollectPieceNames(TChecker& C) {
    const std::string Table = "TriSqrFishkaTypes.dat";
    for (const TFishkaType& T : C.Form.FishkaTypes) {
        // Table entries without a name are passed over.
        if (T.Name.empty()) continue;
        const std::string What = Table + " type " + T.Name;
        C.Use(What, 0, TUse::AlphaPng, T.Image);
        // rfind from position 0 can match only at the very start, so this tests for a prefix:
        // "sqr1" gives 0 and its rule picture is left out, "asqr" gives npos and it is noted.
        if (T.Name.rfind("sqr", 0) != 0) C.Use(What, 0, TUse::AlphaPng, T.RuleImage);
    }
}

// One pass over the lines checks each by itself and counts cards, files and start cards; the
// totals can be compared only after the last line.
void CollectLevelMapNames(TChecker& C) {
    const std::string Map = "levels.dat";
    const std::vector<std::string> Lines = C.Lines(Map);
    int Cards = 0, Width = 0, Height = 0, StartCards = 0;
    bool RockImages = false;
    std::set<std::string> Files;
    for (size_t n = 0; n < Lines.size(); ++n) {
        const int Line = int(n + 1);
        const std::string Key = LowerCase(ExtractWord(Lines[n], 1));
        // A bad word counts as 0 so that the pass can go on, which may bring a second report: a
        // bad width makes the map 0 places large, too few for any card.
        auto Number = [&](int Word) {
            const std::string W = ExtractWord(Lines[n], uint8_t(Word));
            if (!IsInteger(W)) {
                C.Report.Fail(Map, Line, "'" + W + "' is not a number");
                return 0;
            }
            return StrToInt(W);
        };
        if (Key == "[mapsize]") {
            Width = Number(2);
            Height = Number(3);
        } else if (Key == "[level]") {
            ++Cards;
        } else if (Key == "[filename]") {
            const std::string File = ExtractWord(Lines[n], 2);
            // Names that differ only in letter case count as the same file. A repeat leaves Files
            // smaller than Cards, so the total at the end fails as well.
            if (!Files.insert(LowerCase(File)).second)
                C.Report.Fail(Map, Line, "level file " + File + " is on two cards");
            C.Use(Map, Line, TUse::LevelFile, File);
        } else if (Key == "[rect]") {
            // Braces evaluate their values from left to right, so bad numbers are reported in word
            // order. 0 0 800 600 just passes; a rectangle of no width or height does not.
            const TRect R{Number(2), Number(3), Number(4), Number(5)};
            if (R.Left < 0 || R.Top < 0 || R.Right > 800 || R.Bottom > 600 || R.Left >= R.Right ||
                R.Top >= R.Bottom)
                C.Report.Fail(Map, Line, "card rectangle outside the 800 x 600 screen");
        } else if (Key == "[complexity]" || Key == "[rangcheck]" || Key == "[goldrocks]") {
            // Called only for its report; the value is not needed.
            Number(2);
        } else if (Key == "[rockimages]") {
            RockImages = true;
            for (int k = 2; k <= 5; ++k)  // the map draws the first four
                C.Use(Map, Line, TUse::Surface, ExtractWord(Lines[n], uint8_t(k)));
        } else if (Key == "[startlevel]") {
            ++StartCards;
        }
        // Any other bracketed key, even an unknown one, needs a card before it. The test follows
        // the chain above, where a [level] line has already raised Cards.
        if (Key.size() > 1 && Key.front() == '[' && Key != "[level]" && Key != "[mapsize]" &&
            Key != "[goldrocks]" && Key != "[rockimages]" && Cards == 0)
            C.Report.Fail(Map, Line, Key + " before the first [level]");
    }
    if (Cards == 0) C.Report.Fail(Map, "no [level]");
    // A 4 x 3 map takes 12 cards and fails with 13. Without [mapsize] the product is 0, so one
    // card is enough to fail.
    if (Width * Height < Cards) C.Report.Fail(Map, "[mapsize] has fewer places than cards");
    if (StartCards != 1) C.Report.Fail(Map, "not exactly one [startlevel]");
    if (!RockImages) C.Report.Fail(Map, "no [rockimages]");
    if (int(Files.size()) != Cards) C.Report.Fail(Map, "not one [filename] per card");
}

// One level file: every key the level start relies on, cells of the tiling, zones with
// tiles, piece lines that name types (the game skips any other line in silence).
void CollectLevelFileNames(TChecker& C, const std::string& File) {
    const std::vector<std::string> Lines = C.Lines(File);
    if (Lines.empty()) return;  // missing: reported with the name that uses it
    const TDDForm& F = C.Form;
    std::map<std::string, int> Keys;
    std::set<int32_t> Cells;
    size_t CellCount = 0, ZoneCount = 0;
    bool PieceBlock = false;
    for (size_t n = 0; n < Lines.size(); ++n) {
        const int Line = int(n + 1);
        const std::string& Text = Lines[n];
        const std::string Key = LowerCase(ExtractWord(Text, 1));
        const int Values = WordCount(Text) - 1;
        if (!Key.empty() && Key.front() == '[') ++Keys[Key];
        // k counts the values from 0 and word 1 is the key, so k = 0 reads word 2. A number out of
        // range is reported but still returned; a word that is no number gives Low - 1, which no
        // valid value can equal.
        auto Value = [&](int k, int32_t Low, int32_t High, const std::string& What) {
            const std::string W = ExtractWord(Text, uint8_t(k + 2));
            if (!IsInteger(W)) {
                C.Report.Fail(File, Line, "'" + W + "' is not a number");
                return Low - 1;
            }
            const int32_t V = StrToInt(W);
            if (V < Low || V > High)
                C.Report.Fail(File, Line,
                              What + " " + W + " is not " + std::to_string(Low) + " to " +
                                  std::to_string(High));
            return V;
        };
        // Must run before the chain below sets PieceBlock, or the [fishes] line would itself be
        // taken for a piece. Inside the block every line that is not empty, bracketed keys
        // included, is checked as a piece.
        if (PieceBlock && Key != "[/fishes]" && !Text.empty()) {
            if (F.FindFishkaType(Key) < 0) C.Report.Fail(File, Line, "names no piece type: " + Key);
            // Weights grow a hundredfold by piece size; the level's sum stays far below 2^31.
            Value(0, 0, 100000000, "weight");
            const std::string Rotate = ExtractWord(Text, 3);
            if (Rotate != NoWord && LowerCase(Rotate) != "allrotate")
                C.Report.Fail(File, Line, "third word is not allrotate");
        }
        if (Key == "[frags]") {
            for (int k = 0; k < Values; ++k) {
                const int32_t Cell = Value(k, 0, int32_t(F.Fishes.size()) - 1, "cell");
                // The set spans all [frags] lines, so a repeat on a later line is found too. Two
                // words that are no numbers both give -1, and the second is also reported as a
                // repeat.
                if (!Cells.insert(Cell).second)
                    C.Report.Fail(File, Line, "cell " + std::to_string(Cell) + " is listed twice");
            }
            // Counts words, bad and repeated ones included, to be compared with the zones after
            // the last line.
            CellCount += size_t(std::max(Values, 0));
        } else if (Key == "[zones]") {
            for (int k = 0; k < Values; ++k) Value(k, 1, TileZones, "zone");
            ZoneCount += size_t(std::max(Values, 0));
        } else if (Key == "[background]") {
            C.Use(File, Line, TUse::Jpeg, ExtractWord(Text, 2));
        } else if (Key == "[music]") {
            C.Use(File, Line, TUse::Music, ExtractWord(Text, 2));
        } else if (Key == "[fishes]") {
            PieceBlock = true;
        } else if (Key == "[/fishes]") {
            PieceBlock = false;
        } else if (Key == "[statusrect]") {
            // Nothing else fences off the side panel.
            const int32_t L = Value(0, -10000, 10000, ""), T = Value(1, -10000, 10000, "");
            const int32_t R = Value(2, -10000, 10000, ""), B = Value(3, -10000, 10000, "");
            // 592 0 799 599 is the smallest rectangle that passes; a larger one may reach past the
            // screen.
            if (L > 592 || T > 0 || R < 799 || B < 599)
                C.Report.Fail(File, Line, "status rectangle leaves part of the side panel open");
        } else if (Key == "[fragscore]") {
            for (int k = 0; k < Values; ++k) Value(k, 0, 1000000, "score");
            // Three zones need at least three scores; more are allowed, but each is checked.
            if (Values < TileZones) C.Report.Fail(File, Line, "fewer scores than zones");
        } else if (Key == "[bonusrules]") {
            const int32_t Count = Value(0, 0, 255, "rule count");
            // The first value bounds the second: 5 3 passes, 3 5 fails. If the first is no number,
            // Count is -1 and nothing fits 0 to -1, so the second is reported too.
            Value(1, 0, Count, "adjacent rule count");
        }
    }
    // Only presence is asked for, so a key given twice passes. Looking up a missing key adds it
    // with 0, which does no harm as Keys is not used again.
    for (const char* Needed :
         {"[name]", "[frags]", "[zones]", "[background]", "[fishes]", "[/fishes]", "[statusrect]",
          "[fragscore]", "[bonusrules]", "[music]"})
        if (Keys[Needed] == 0) C.Report.Fail(File, std::string("no ") + Needed);
    // Totals of the whole file are compared, so cells and zones may be split over different
    // numbers of lines.
    if (CellCount != ZoneCount)
        C.Report.Fail(
            File, std::to_string(CellCount) + " cells but " + std::to_string(ZoneCount) + " zones");
}
