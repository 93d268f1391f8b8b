// The level map "levels.dat" and the level files it names, both plain text.
#include "archive/helpers.h"
#include "archive/words.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"
#include "shell/dd_form.h"

namespace {

// Turns one archive member into plain lines, so the two readers below need no knowledge of the
// archive. A null folder throws before the member is asked for.
std::vector<std::string> MemberLines(TFileFolder* Folder, const std::string& Name) {
    if (!Folder) throw Exception("The level archive is not open");
    TStringList List;
    List.LoadFromStream(Folder->Member(Name));
    std::vector<std::string> Lines;
    for (int i = 0; i < List.Count(); ++i) Lines.push_back(List.Strings(i));
    return Lines;
}

// Words count from 1 and word 1 is the key, so a line's values start at word 2. Text that is no
// integer makes StrToInt throw, which ends the whole load.
int32_t Word(const std::string& Line, int N) { return StrToInt(ExtractWord(Line, uint8_t(N))); }

TRect RectOf(const std::string& Line) {
    TRect R;
    R.Left = Word(Line, 2);
    R.Top = Word(Line, 3);
    R.Right = Word(Line, 4);
    R.Bottom = Word(Line, 5);
    return R;
}

// Values of a list line: its word count less one, kept in a byte.
int ValueCount(const std::string& Line) { return uint8_t(WordCount(Line) - 1); }

}  // namespace

void TDDForm::LoadLevelMap(const std::string& Name) {
    // The lines are fetched before the reader starts, so a closed archive throws while the map in
    // Game is still untouched.
    ReadLevelMapLines(MemberLines(LevelFolder.get(), Name));
}

void TDDForm::LoadLevelFile(const std::string& Name) {
    ReadLevelFileLines(Name, MemberLines(LevelFolder.get(), Name));
}

// Cards and the open list start afresh. The map size, gold count and rock images keep their
// earlier values when no line sets them.
void TDDForm::ReadLevelMapLines(const std::vector<std::string>& Lines) {
    Game.Cards.clear();
    Game.Accessible.clear();
    // A card key before the first "[level]" has no card to act on and is passed over.
    auto Card = [&]() -> TLevelCard* { return Game.Cards.empty() ? nullptr : &Game.Cards.back(); };
    // Lines past the 65535th are ignored.
    const size_t Count = std::min<size_t>(Lines.size(), 65535);
    for (size_t n = 0; n < Count; ++n) {
        const std::string& Line = Lines[n];
        const std::string Key = LowerCase(ExtractWord(Line, 1));
        if (Key == "[mapsize]") {
            Game.MapWidth = uint8_t(Word(Line, 2));
            Game.MapHeight = uint8_t(Word(Line, 3));
        } else if (Key == "[level]") {
            TLevelCard C;
            C.Mark = 1;
            Game.Cards.push_back(C);
        } else if (Key == "[filename]") {
            if (Card()) Card()->FileName = ExtractWord(Line, 2);
        } else if (Key == "[rect]") {
            // The numbers are parsed before the card is looked for, so a malformed value throws
            // even where there is no card to take it.
            const TRect R = RectOf(Line);
            if (Card()) Card()->Rect = R;
        } else if (Key == "[complexity]") {
            const int32_t V = Word(Line, 2);
            if (Card()) Card()->Complexity = uint8_t(V);
        } else if (Key == "[rangcheck]") {
            const int32_t V = Word(Line, 2);
            // A value above 0 makes the card a gold one: UpdateAccessibleLevels keeps it closed
            // until it has no neighbour with a lower Rang.
            if (Card()) Card()->RangCheck = V;
        } else if (Key == "[goldrocks]") {
            Game.GoldRocks = uint8_t(Word(Line, 2));
        } else if (Key == "[rockimages]") {
            // Words 2 to 6 fill indexes 0 to 4. DrawLevelCards picks by index: 0 closed, 1 open, 2
            // passed, 3 closed gold.
            for (int i = 0; i < 5; ++i)
                Game.RockImages[size_t(i)] = ExtractWord(Line, uint8_t(i + 2));
        } else if (Key == "[startlevel]") {
            // Replaces the whole list with the index of the latest card, so the last such line
            // wins; after three "[level]" lines it holds just 2.
            if (Card()) Game.Accessible = {int32_t(Game.Cards.size() - 1)};
        }
    }
    Game.CurrentLevel = 0;
}

// Cells, Owners and Zones run in parallel by index, as do FishkaList and FishkaWeights, so entries
// must be added to them together. Repeated lines append.
void TDDForm::ReadLevelFileLines(const std::string& Name, const std::vector<std::string>& Lines) {
    auto Bad = [&](const std::string& What) {
        throw Exception("Bad level file " + Name + ": " + What);
    };
    Level.Cells.clear();
    Level.Owners.clear();
    Level.Zones.clear();
    Level.FishkaList.clear();
    Level.FishkaWeights.clear();
    bool PieceBlock = false;
    for (const std::string& Line : Lines) {
        // Tested before the keys, so the "[fishes]" line itself is not looked up as a piece. A
        // name that matches no type is skipped, and the line still goes through the key tests.
        if (PieceBlock) {
            const int32_t T = FindFishkaType(LowerCase(ExtractWord(Line, 1)));
            if (T >= 0) {
                const int32_t Weight = Word(Line, 2);
                Level.FishkaList.push_back(T);
                Level.FishkaWeights.push_back(Weight);
                // Follows NextName from type to type and gives each the same weight. With a
                // leading to b, b to c and c back to a, the line "a 5 allrotate" lists a, b and c,
                // each with weight 5.
                if (LowerCase(ExtractWord(Line, 3)) == "allrotate") {
                    // Bounded by the number of types, and stopped by a name that names none.
                    int32_t X = FindFishkaType(FishkaTypes[size_t(T)].NextName);
                    for (size_t k = 0; X >= 0 && X != T && k < FishkaTypes.size(); ++k) {
                        Level.FishkaList.push_back(X);
                        Level.FishkaWeights.push_back(Weight);
                        X = FindFishkaType(FishkaTypes[size_t(X)].NextName);
                    }
                }
            }
        }
        const std::string Key = LowerCase(ExtractWord(Line, 1));
        if (Key == "[name]") {
            Level.Name = ExtractWord(Line, 2).substr(0, MaxNameLength);
        } else if (Key == "[frags]") {
            for (int k = 0; k < ValueCount(Line); ++k) {
                const int32_t Cell = Word(Line, k + 2);
                // The bounds loop at the end indexes Fishes with these numbers unchecked, so the
                // tiling must be loaded before the level and a bad cell must stop here.
                if (Cell < 0 || size_t(Cell) >= Fishes.size())
                    Bad("cell " + std::to_string(Cell) + " is not in the tiling");
                Level.Cells.push_back(Cell);
                Level.Owners.push_back(-1);
            }
        } else if (Key == "[zones]") {
            for (int k = 0; k < ValueCount(Line); ++k) {
                const int32_t Zone = Word(Line, k + 2);
                if (Zone < 1 || Zone > MaxZones)
                    Bad("zone " + std::to_string(Zone) + " is not 1 to 10");
                Level.Zones.push_back(Zone);
            }
        } else if (Key == "[background]") {
            Level.Background = ExtractWord(Line, 2);
        } else if (Key == "[fishes]") {
            PieceBlock = true;
        } else if (Key == "[/fishes]") {
            PieceBlock = false;
        } else if (Key == "[statusrect]") {
            Level.StatusRect = RectOf(Line);
        } else if (Key == "[fragscore]") {
            // Values past the tenth zone have no place and are passed over.
            for (int k = 0; k < ValueCount(Line); ++k) {
                const int32_t Points = Word(Line, k + 2);
                // Index 0 holds the points of zone 1. Surplus values are still parsed, so one that
                // is no number throws.
                if (k < MaxZones) Level.FragScore[size_t(k)] = Points;
            }
        } else if (Key == "[bonusrules]") {
            Level.RuleCount = uint8_t(Word(Line, 2));
            Level.AdjacentRuleCount = uint8_t(Word(Line, 3));
        } else if (Key == "[music]") {
            Level.Music = ExtractWord(Line, 2);
        }
    }
    // Can only be checked after the last line, since cells and zones may come in either order and
    // over several lines.
    if (Level.Zones.size() != Level.Cells.size())
        Bad(std::to_string(Level.Cells.size()) + " cells but " +
            std::to_string(Level.Zones.size()) + " zones");

    // The limits start inside out so that the first vertex replaces them: vertices (10,20) and
    // (30,40) give X 10 to 30 and Y 20 to 40. A level without cells keeps -1 and 1000.
    Level.MaxX = Level.MaxY = -1;
    Level.MinX = Level.MinY = 1000;
    for (int32_t Cell : Level.Cells) {
        const TFish& F = Fishes[size_t(Cell)];
        for (size_t k = 0; k < F.VertexCount && k < 4; ++k) {
            const TVertex V = Points.at(F.Vertices[k]);
            Level.MaxX = std::max<int32_t>(Level.MaxX, V.X);
            Level.MaxY = std::max<int32_t>(Level.MaxY, V.Y);
            Level.MinX = std::min<int32_t>(Level.MinX, V.X);
            Level.MinY = std::min<int32_t>(Level.MinY, V.Y);
        }
    }
    // Reached only when the file was accepted; a load that throws leaves the earlier bonuses and
    // points in place, though the cell lists are already cleared.
    Level.Bonuses.clear();
    Level.FragPoints = 0;
    Level.BonusPoints = 0;
}
