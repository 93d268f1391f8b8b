// Saved games: scrambled text files in the saves folder, one keyword line per piece, rule
// and card, then the current card and the rank thresholds.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "archive/helpers.h"
#include "archive/scrambler.h"
#include "archive/words.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/files.h"
#include "shell/dd_form.h"

namespace fs = std::filesystem;

namespace {

const std::array<std::string, 3> CardStateWords = {"csAccessible", "csInaccessible", "csPassed"};

// Piece positions stay far enough from the 32-bit limits that the geometry, which adds
// 16-bit offsets to them, cannot overflow.
constexpr int32_t MinPosition = std::numeric_limits<int16_t>::min();
constexpr int32_t MaxPosition = std::numeric_limits<int16_t>::max();

std::string Joined(const std::string& Keyword, std::initializer_list<int32_t> Fields) {
    std::string Line = Keyword;
    for (int32_t F : Fields) Line += " " + std::to_string(F);
    return Line;
}

// Word N of the line as a number in [Min, Max]; false for anything else.
bool NumberWord(const std::string& Line, int N, int32_t Min, int32_t Max, int32_t& Value) {
    int32_t V = 0;
    if (!TryStrToInt(ExtractWord(Line, uint8_t(N)), V) || V < Min || V > Max) return false;
    Value = V;
    return true;
}

bool AnyNumber(const std::string& Line, int N, int32_t& Value) {
    return NumberWord(Line, N, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), Value);
}

bool ByteWord(const std::string& Line, int N, int32_t& Value) {
    return NumberWord(Line, N, 0, 255, Value);
}

char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

bool LessIgnoringCase(const std::string& A, const std::string& B) {
    const size_t N = std::min(A.size(), B.size());
    for (size_t i = 0; i < N; ++i) {
        const auto X = static_cast<unsigned char>(LowerAscii(A[i]));
        const auto Y = static_cast<unsigned char>(LowerAscii(B[i]));
        if (X != Y) return X < Y;
    }
    if (A.size() != B.size()) return A.size() < B.size();
    return A < B;
}

}  // namespace

std::vector<std::string> TDDForm::SavedGameLines() const {
    std::vector<std::string> Lines;
    if (Game.State == 2 || Game.State == 3) {
        for (const TFishka& F : Fishkas)
            Lines.push_back(Joined("Fishka", {F.X, F.Y, F.Type, F.State}));
        for (const TBonusRule& R : Level.Rules)
            Lines.push_back(Joined("BonusRule", {R.TypeA, R.TypeB, R.Kind, R.Points}));
    }
    for (const TLevelCard& C : Game.Cards) {
        const std::string Word =
            C.State < CardStateWords.size() ? CardStateWords[C.State] : std::to_string(C.State);
        Lines.push_back(Joined("LevelMap " + Word, {C.Score, C.Rang, C.Mark, C.RangCheck}));
    }
    Lines.push_back(Joined("CurrentLevel", {std::abs(Game.CurrentLevel)}));
    Lines.push_back(
        Joined("LevelRangs", {Level.Rangs[0], Level.Rangs[1], Level.Rangs[2], Level.Rangs[3]}));
    return Lines;
}

void TDDForm::WriteSavedGame(const std::string& Path) const {
    TStringList List;
    for (const std::string& Line : SavedGameLines()) List.Add(EncodeStr(Line));
    List.SaveToFile(Path);
}

void TDDForm::ReadSavedGame(const std::string& Path) {
    TStringList List;
    List.LoadFromFile(Path);
    std::vector<std::string> Lines;
    for (int i = 0; i < List.Count(); ++i) Lines.push_back(DecodeStr(List.Strings(i)));
    ReadSavedGameLines(Path, Lines);
}

// Everything is read into copies first, so that a file that fails halfway leaves the
// board's owners pointing at the pieces they were made for.
void TDDForm::ReadSavedGameLines(const std::string& Name, const std::vector<std::string>& Lines) {
    TFishkaArray NewFishkas;
    std::vector<TBonusRule> NewRules;
    std::vector<TLevelCard> NewCards = Game.Cards;
    int32_t NewCurrent = Game.CurrentLevel;
    std::array<int32_t, 4> NewRangs = Level.Rangs;
    const auto Types = int32_t(std::min<size_t>(FishkaTypes.size(), INT32_MAX));
    size_t MapLine = 0;

    for (size_t i = 0; i < Lines.size(); ++i) {
        const std::string& Line = Lines[i];
        const std::string Key = LowerCase(ExtractWord(Line, 1));
        if (Key == "fishka") {
            // A piece with a bad field is left out, as if the line were not there.
            TFishka F;
            if (NumberWord(Line, 2, MinPosition, MaxPosition, F.X) &&
                NumberWord(Line, 3, MinPosition, MaxPosition, F.Y) &&
                NumberWord(Line, 4, 0, Types - 1, F.Type) && AnyNumber(Line, 5, F.State))
                NewFishkas.push_back(F);
        } else if (Key == "bonusrule") {
            TBonusRule R;
            int32_t Kind = 0;
            if (NumberWord(Line, 2, 0, Types - 1, R.TypeA) &&
                NumberWord(Line, 3, 0, Types - 1, R.TypeB) && ByteWord(Line, 4, Kind) &&
                AnyNumber(Line, 5, R.Points)) {
                R.Kind = uint8_t(Kind);
                // A kind the game does not know gets no caption.
                R.Caption = R.Kind >= 1 && R.Kind <= RuleKinds ? Game.RuleCaptions[R.Kind - 1] : "";
                NewRules.push_back(R);
            }
        } else if (Key == "levelmap") {
            // Lines past the last card have no card to set.
            const size_t k = MapLine++;
            if (k >= NewCards.size()) continue;
            TLevelCard& C = NewCards[k];
            const std::string Word = ExtractWord(Line, 2);
            for (size_t s = 0; s < CardStateWords.size(); ++s)
                if (Word == CardStateWords[s]) C.State = uint8_t(s);
            int32_t V = 0;
            if (!AnyNumber(Line, 3, V)) continue;
            C.Score = V;
            if (!ByteWord(Line, 4, V)) continue;
            C.Rang = uint8_t(V);
            if (!AnyNumber(Line, 5, V)) continue;
            C.Mark = V;
            if (AnyNumber(Line, 6, V)) C.RangCheck = V;
        } else if (Key == "currentlevel") {
            const std::string Word = ExtractWord(Line, 2);
            int32_t V = 0;
            if (!TryStrToInt(Word, V))
                throw Exception("Bad saved game " + Name + ", line " + std::to_string(i + 1) +
                                ": '" + Word + "' is not a valid integer value");
            if (V != -1 && (V < 0 || size_t(V) >= NewCards.size()))
                throw Exception("Bad saved game " + Name + ", line " + std::to_string(i + 1) +
                                ": no level card " + Word);
            NewCurrent = V;
        } else if (Key == "levelrangs") {
            for (int r = 0; r < 4; ++r)
                if (!AnyNumber(Line, r + 2, NewRangs[size_t(r)])) break;
        }
    }

    Fishkas = std::move(NewFishkas);
    Level.Rules = std::move(NewRules);
    Level.Bonuses.clear();
    RuleLit.assign(Level.Rules.size(), 0);
    Game.Cards = std::move(NewCards);
    Game.CurrentLevel = NewCurrent;
    Level.Rangs = NewRangs;
}

std::vector<std::string> TDDForm::SavedGameNames(const std::string& FolderName) const {
    const std::string Folder = GamePath(ProgramFolder, FolderName);
    std::vector<std::string> Entries;
    if (!DirectoryExists(Folder)) return Entries;
    std::error_code Error;
    fs::directory_iterator It(Folder, Error);
    // Files and folders alike: the list shows whatever carries the ending.
    for (const fs::directory_iterator End; !Error && It != End; It.increment(Error)) {
        const std::string Entry = It->path().filename().string();
        if (Entry.size() >= 3 && Entry.compare(Entry.size() - 3, 3, "sav") == 0)
            Entries.push_back(ShownFileName(Entry));
    }
    if (Error) throw EInOutError(Error.value(), Folder, Error.value());
    std::sort(Entries.begin(), Entries.end(), LessIgnoringCase);
    for (std::string& Entry : Entries) Entry.resize(Entry.size() >= 4 ? Entry.size() - 4 : 0);
    return Entries;
}

void TDDForm::FillSavedGameList(const std::string& ListName, const std::string& FolderName,
                                const std::string& EditName) {
    if (!DirectoryExists(GamePath(ProgramFolder, FolderName))) return;
    if (!HasSavedGameList(ListName)) return;
    const std::vector<std::string> Rows = SavedGameNames(FolderName);
    FillSavedGameRows(ListName, Rows);
    ShowSavedGameName(EditName, Rows.empty() ? std::string() : Rows.front());
}

std::string TDDForm::SavesFolder() const { return GamePath(ProgramFolder, "saves"); }

std::string TDDForm::AutosavePath() const { return GamePath(SavesFolder(), "autosave.sav"); }

// The stripped name keeps no separator and no full stop, so no ".." either; a zero byte
// would cut the path short of its ending. Blanks around it are no part of it, and a name
// with nothing left names no file: "".
std::string TDDForm::SavedGameName(const std::string& TypedName) {
    std::string Name = StripFileNameChars(TypedName);
    std::erase(Name, '\0');
    const size_t First = Name.find_first_not_of(' ');
    if (First == std::string::npos) return "";
    return Name.substr(First, Name.find_last_not_of(' ') - First + 1);
}

std::string TDDForm::SavedGamePath(const std::string& TypedName) const {
    const std::string Name = SavedGameName(TypedName);
    if (Name.empty()) return "";
    return (fs::path(SavesFolder()) / (Windows1252ToUtf8(Name) + ".sav")).string();
}

std::string TDDForm::CodePageSavedGamePath(const std::string& TypedName) const {
    const std::string Name = SavedGameName(TypedName);
    if (Name == Windows1252ToUtf8(Name)) return "";
    return (fs::path(SavesFolder()) / (Name + ".sav")).string();
}

std::string TDDForm::ListedSavedGamePath(const std::string& Name) const {
    if (Name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return "";
    const fs::path Folder = SavesFolder();
    const std::string Utf8 = (Folder / (Windows1252ToUtf8(Name) + ".sav")).string();
    const std::string Bytes = (Folder / (Name + ".sav")).string();
    return FileExists(Utf8) || !FileExists(Bytes) ? Utf8 : Bytes;
}

// A name in UTF-8 is shown in the game's code page; one the code page cannot hold whole,
// or one of bytes that are no UTF-8 (written by earlier versions), is shown byte for byte,
// so that its file is found again under the same bytes.
std::string TDDForm::ShownFileName(const std::string& Entry) {
    const std::string CodePage = Utf8ToWindows1252(Entry);
    return Windows1252ToUtf8(CodePage) == Entry ? CodePage : Entry;
}

// State 3 is only ever a window over a level, whichever menu opened it.
bool TDDForm::AutosaveDue() const { return Game.State >= 1 && Game.State <= 3; }

// A held piece goes back where it was taken, as Esc returns it, so the save never holds a
// piece at the cursor.
void TDDForm::FormCloseQuery(TObject*, bool&) {
    ForgetVanishedPieces();
    CancelTakeFishka();
    if (AutosaveDue() && DirectoryExists(SavesFolder())) WriteSavedGame(AutosavePath());
}

bool TDDForm::HasSavedGameList(const std::string& ListName) const {
    return Interface.IndexOfList(ListName) >= 0;
}

void TDDForm::FillSavedGameRows(const std::string& ListName, const std::vector<std::string>& Rows) {
    const int i = Interface.IndexOfList(ListName);
    if (i < 0) return;
    Interface.Lists[size_t(i)].Items = Rows;
    Interface.Lists[size_t(i)].SelectedRow = 0;
}

void TDDForm::ShowSavedGameName(const std::string& EditName, const std::string& Name) {
    const int i = Interface.IndexOfButton(EditName);
    if (i >= 0) Interface.Buttons[size_t(i)].Text = Name;
}
