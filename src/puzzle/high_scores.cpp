// The high-score table: its file, its order, and the page shown in the scores window.
#include <algorithm>
#include <array>

#include "archive/helpers.h"
#include "archive/scrambler.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"
#include "platform/winapi/files.h"
#include "shell/dd_form.h"

namespace {

bool IsGap(char C) { return C == ' ' || C == '\t'; }

// Value is written on success only. A word such as 256 is refused instead of wrapping to 0.
bool ByteValue(const std::string& Word, uint8_t& Value) {
    int32_t V = 0;
    if (!TryStrToInt(Word, V) || V < 0 || V > 255) return false;
    Value = uint8_t(V);
    return true;
}

}  // namespace

// ParseHighScoreLine reads this layout back, so the order of the fields must change in both.
std::string TDDForm::HighScoreLine(const THighScore& Entry) {
    return Entry.Name + " " + std::to_string(Entry.Rang) + " " + std::to_string(Entry.Score) + " " +
           std::to_string(Entry.Flag);
}

// A "~" would end the name's line in the table, and the blanks around a name do not read
// back: a name of blanks alone is no name.
std::string TDDForm::HighScoreName(std::string Name) {
    std::erase(Name, '~');
    const auto First = std::find_if_not(Name.begin(), Name.end(), IsGap);
    const auto Last = std::find_if_not(Name.rbegin(), Name.rend(), IsGap).base();
    return First < Last ? std::string(First, Last) : std::string();
}

// The name field takes blanks, so the three numbers are taken from the end of the line and
// the name is what stands before them.
bool TDDForm::ParseHighScoreLine(const std::string& Line, THighScore& Entry) {
    std::array<std::string, 3> Words;  // flag, score, rank
    size_t End = Line.size();
    // Walks backwards: "Ann Lee 3 1200 1" yields 1, 1200 and 3, and End is left behind the name
    // and its blank.
    for (std::string& Word : Words) {
        while (End > 0 && IsGap(Line[End - 1])) --End;
        if (End == 0) return false;
        size_t Start = End;
        while (Start > 0 && !IsGap(Line[Start - 1])) --Start;
        Word = Line.substr(Start, End - Start);
        End = Start;
    }
    // Filled apart from Entry, so a line that fails leaves the caller's entry alone.
    THighScore E;
    if (!ByteValue(Words[2], E.Rang) || !TryStrToInt(Words[1], E.Score) ||
        !ByteValue(Words[0], E.Flag))
        return false;
    size_t Start = 0;
    while (Start < End && IsGap(Line[Start])) ++Start;
    while (End > Start && IsGap(Line[End - 1])) --End;
    E.Name = HighScoreName(Line.substr(Start, End - Start));
    Entry = std::move(E);
    return true;
}

// Without a file the present table stays; an existing file replaces it.
void TDDForm::LoadHighScores(const std::string& Path) {
    if (!FileExists(Path)) return;
    Game.HighScores.clear();
    TStringList List;
    try {
        List.LoadFromFile(Path);
    } catch (const Exception&) {
        return;  // an unreadable table is an empty one, without a word
    }
    // Lines that do not parse are skipped and take up none of the MaxHighScores places. The order
    // of the file is kept, without sorting.
    for (int i = 0; i < List.Count() && Game.HighScores.size() < MaxHighScores; ++i) {
        THighScore Entry;
        if (ParseHighScoreLine(DecodeStr(List.Strings(i)), Entry))
            Game.HighScores.push_back(std::move(Entry));
    }
    Game.HighScoreTop = 1;
    FillHighScoreTable(1, -1);
}

// Each line is encoded on its own, matching the line by line DecodeStr in LoadHighScores. Errors
// from writing are not caught here.
void TDDForm::SaveHighScores(const std::string& Path) const {
    TStringList List;
    for (const THighScore& Entry : Game.HighScores) List.Add(EncodeStr(HighScoreLine(Entry)));
    List.SaveToFile(Path);
}

// Positions count from 1, so a First below 1 gives an empty page. Each column is one text, such as
// "1~2~3~" for the numbers.
TDDForm::THighScorePage TDDForm::HighScorePage(int32_t First) const {
    THighScorePage Page;
    // 64 bits keep First + r from overflowing.
    const auto Count = int64_t(Game.HighScores.size());
    for (int64_t r = 0; r < HighScoreRows; ++r) {
        const int64_t Position = int64_t(First) + r;
        if (Position < 1 || Position > Count) break;
        const THighScore& E = Game.HighScores[size_t(Position - 1)];
        Page.Num += std::to_string(Position) + "~";
        Page.Name += E.Name + "~";
        Page.Rank += std::to_string(E.Rang) + "~";
        Page.Score += std::to_string(E.Score) + "~";
    }
    Page.Scrollable = Count > HighScoreRows;
    return Page;
}

void TDDForm::FillHighScoreTable(int32_t First, int32_t HighlightRow) {
    const THighScorePage Page = HighScorePage(First);
    FillHighScoreColumn("HighScoreNum", Page.Num, HighlightRow);
    FillHighScoreColumn("HighScoreName", Page.Name, HighlightRow);
    FillHighScoreColumn("HighScoreRank", Page.Rank, HighlightRow);
    FillHighScoreColumn("HighScoreScore", Page.Score, HighlightRow);
    ShowHighScoreScroll("HighScoresUp", Page.Scrollable);
    ShowHighScoreScroll("HighScoresDown", Page.Scrollable);
}

// Before the first entry that this one beats on points without a better rank.
int32_t TDDForm::InsertHighScore(const THighScore& Entry) {
    THighScores& T = Game.HighScores;
    size_t p = 0;
    while (p < T.size() && !(T[p].Rang <= Entry.Rang && T[p].Score < Entry.Score)) ++p;
    // In a full table the last entry makes room, but only if the new one has a place before the
    // end; otherwise -1 is returned and nothing changes. The result counts from 0.
    if (T.size() >= MaxHighScores) {
        if (p >= T.size()) return -1;
        T.pop_back();
    }
    T.insert(T.begin() + std::ptrdiff_t(p), Entry);
    return int32_t(p);
}

// Only the sign of Step counts: the page moves by one row. Down needs an entry below the last row
// shown, so with 12 entries and, say, 10 rows the top stops at 3.
bool TDDForm::ScrollHighScores(int32_t Step) {
    const auto Count = int64_t(Game.HighScores.size());
    if (Step < 0 && Game.HighScoreTop > 1) {
        --Game.HighScoreTop;
    } else if (Step > 0 && Count - 1 >= int64_t(Game.HighScoreTop) + HighScoreRows - 1) {
        ++Game.HighScoreTop;
    } else {
        return false;
    }
    FillHighScoreTable(Game.HighScoreTop, HighScoreMarkLine());
    return true;
}

int32_t TDDForm::HighScoreMarkLine() const { return Game.HighScoreMark - Game.HighScoreTop + 1; }

// The top and the mark are reset before the refill, so that no later scroll starts from a row that
// is gone.
void TDDForm::ClearHighScores(const std::string& Path) {
    Game.HighScores.clear();
    Game.HighScoreTop = 1;
    Game.HighScoreMark = -1;
    FillHighScoreTable(1, -1);
    DeleteFile(Path);
}

// Nothing is sent or fetched: saying it worked would be a lie.
bool TDDForm::DownloadScores() { return false; }

bool TDDForm::PostScores() { return false; }

void TDDForm::FillHighScoreColumn(const std::string& Name, const std::string& Text,
                                  int32_t HighlightLine) {
    // A button that the interface lacks is passed over, so the other columns are still filled.
    const int i = Interface.IndexOfButton(Name);
    if (i < 0) return;
    Interface.Buttons[size_t(i)].HighlightLine = HighlightLine;
    Interface.Buttons[size_t(i)].Text = Text;
}

void TDDForm::ShowHighScoreScroll(const std::string& Name, bool Shown) {
    const int i = Interface.IndexOfButton(Name);
    if (i >= 0) Interface.Buttons[size_t(i)].State = Shown ? 1 : -1;
}
