/*
 * Checks how a TDDForm keeps its high-score table: the text line of an entry, the encoded file,
 * the ten-row pages, scrolling and the place of a new entry. The rows live in Game.HighScores,
 * with HighScoreTop as the first shown position, counted from 1, and HighScoreMark as the marked
 * row. Each test builds its own forms, and those that touch the disk use their own TempFolder, so
 * no state passes between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/scrambler.h"
#include "shell/dd_form.h"
#include "support/temp_folder.h"

namespace {

// Fields go in as name, score, rank, flag; scores fall from 999 for "p1", so the rows are already
// in descending order.
THighScores Entries(int N) {
    THighScores T;
    for (int i = 1; i <= N; ++i) T.push_back({"p" + std::to_string(i), 1000 - i, 2, 0});
    return T;
}

// Encodes each line by itself and leaves the line break plain, as a saved file has it, so one bad
// line can stand between good ones.
std::string Scrambled(const std::vector<std::string>& Lines) {
    std::string Text;
    for (const std::string& L : Lines) Text += EncodeStr(L) + "\r\n";
    return Text;
}

}  // namespace

TEST(HighScores, RoundTripKeepsNamesWithBlanks) {
    TempFolder Dir;
    TDDForm Saver;
    // A name may hold blanks and digits: by the line format checked below, "007 1 2" is stored as
    // "007 1 2 3 9 255", so the three numbers must be taken from the right-hand end. The last row
    // carries the largest 32-bit signed score.
    Saver.Game.HighScores = {{"Bob", 1200, 4, 0},
                             {"Ann Marie Lee", -3, 1, 7},
                             {"", 55, 2, 0},
                             {"007 1 2", 9, 3, 255},
                             {"x%&y  z", 2147483647, 0, 1}};
    const std::string Path = Dir.File("HighScores.dat");
    Saver.SaveHighScores(Path);
    // The line puts rank before score, unlike the initializers above. Its 12 characters plus the
    // two of the line break make 14, so the encoding must keep the length.
    EXPECT_EQ(ReadFile(Path).substr(0, 14), EncodeStr("Bob 4 1200 0") + "\r\n");

    TDDForm Loader;
    // Old rows and a scrolled top show that loading replaces the table instead of adding to it,
    // and goes back to position 1.
    Loader.Game.HighScores = Entries(3);
    Loader.Game.HighScoreTop = 5;
    Loader.LoadHighScores(Path);
    ASSERT_EQ(Loader.Game.HighScores.size(), Saver.Game.HighScores.size());
    for (size_t i = 0; i < Saver.Game.HighScores.size(); ++i) {
        const THighScore &A = Saver.Game.HighScores[i], &B = Loader.Game.HighScores[i];
        EXPECT_EQ(B.Name, A.Name) << i;
        EXPECT_EQ(B.Score, A.Score) << i;
        EXPECT_EQ(B.Rang, A.Rang) << i;
        EXPECT_EQ(B.Flag, A.Flag) << i;
    }
    EXPECT_EQ(Loader.Game.HighScoreTop, 1);
}

TEST(HighScores, LineReading) {
    struct Case {
        std::string Line;
        bool Read;
        THighScore Entry;
    };
    // Blanks at the ends are dropped, a tab separates like a blank, and "$10" is hexadecimal, 16.
    // Rank 300, flag -1 and a score beyond 32 bits are refused, as is a line with fewer than three
    // numbers.
    for (const Case& C : {
             Case{"Bob 4 100 0", true, {"Bob", 100, 4, 0}},
             Case{"Ann Lee 3 -50 1", true, {"Ann Lee", -50, 3, 1}},
             Case{"  Bob\t2 $10 0 ", true, {"Bob", 16, 2, 0}},
             Case{" 4 100 0", true, {"", 100, 4, 0}},
             Case{"A~n~n 4 100 0", true, {"Ann", 100, 4, 0}},  // a "~" would end the row
             Case{"Bob 4 x 0", false, {}},
             Case{"Bob 300 1 0", false, {}},
             Case{"Bob 4 1 -1", false, {}},
             Case{"Bob 4 99999999999 0", false, {}},
             Case{"4 100", false, {}},
             Case{"", false, {}},
         }) {
        // Starts with values found in no case, so a successful read must set every field. After a
        // refused line the entry's content is left unchecked.
        THighScore E{"old", 1, 1, 1};
        EXPECT_EQ(TDDForm::ParseHighScoreLine(C.Line, E), C.Read) << C.Line;
        if (!C.Read) continue;
        EXPECT_EQ(E.Name, C.Entry.Name) << C.Line;
        EXPECT_EQ(E.Score, C.Entry.Score) << C.Line;
        EXPECT_EQ(E.Rang, C.Entry.Rang) << C.Line;
        EXPECT_EQ(E.Flag, C.Entry.Flag) << C.Line;
    }
}

TEST(HighScores, LoadDropsBadLinesAndKeepsTheRest) {
    TempFolder Dir;
    const std::string Path = Dir.File("HighScores.dat");
    TDDForm Form;
    Form.Game.HighScores = Entries(2);
    Form.LoadHighScores(Path);
    EXPECT_EQ(Form.Game.HighScores.size(), 2u) << "no file: the table is left alone";

    WriteFile(Path, Scrambled({"a 1 10 0", "b 2 ten 0", "c 3 30 0"}));
    Form.LoadHighScores(Path);
    ASSERT_EQ(Form.Game.HighScores.size(), 2u);
    EXPECT_EQ(Form.Game.HighScores[0].Name, "a");
    EXPECT_EQ(Form.Game.HighScores[1].Name, "c");

    // An empty file differs from a missing one: it empties the table.
    WriteFile(Path, "");
    Form.LoadHighScores(Path);
    EXPECT_TRUE(Form.Game.HighScores.empty());
    EXPECT_EQ(Form.HighScorePage(1).Num, "");
}

TEST(HighScores, PagesAndScrollButtons) {
    struct Case {
        int Entries, First;
        std::string Num;
        bool Scrollable;
    };
    // More than ten entries make the table scrollable, whichever row comes first: 11 entries from
    // 3 show only nine rows. A first position of 0 gives an empty page.
    for (const Case& C :
         {Case{12, 1, "1~2~3~4~5~6~7~8~9~10~", true}, Case{10, 1, "1~2~3~4~5~6~7~8~9~10~", false},
          Case{12, 3, "3~4~5~6~7~8~9~10~11~12~", true}, Case{11, 3, "3~4~5~6~7~8~9~10~11~", true},
          Case{3, 0, "", false}, Case{0, 1, "", false}}) {
        TDDForm Form;
        Form.Game.HighScores = Entries(C.Entries);
        const TDDForm::THighScorePage Page = Form.HighScorePage(C.First);
        EXPECT_EQ(Page.Num, C.Num) << C.Entries << " from " << C.First;
        EXPECT_EQ(Page.Scrollable, C.Scrollable) << C.Entries;
    }
    TDDForm Form;
    Form.Game.HighScores = {{"Ann Lee", 120, 3, 0}, {"Bo", -4, 1, 0}};
    const TDDForm::THighScorePage Page = Form.HighScorePage(1);
    EXPECT_EQ(Page.Name, "Ann Lee~Bo~");
    EXPECT_EQ(Page.Rank, "3~1~");
    EXPECT_EQ(Page.Score, "120~-4~");
}

TEST(HighScores, InsertionOrder) {
    struct Case {
        uint8_t Rang;
        int32_t Score;
        int32_t Position;
    };
    // The table holds rank 3 with 500 points, then rank 2 with 300.
    for (const Case& C :
         {Case{2, 400, 1}, Case{4, 100, 2}, Case{3, 600, 0}, Case{2, 300, 2}, Case{1, 1000, 2}}) {
        TDDForm Form;
        Form.Game.HighScores = {{"a", 500, 3, 0}, {"b", 300, 2, 0}};
        EXPECT_EQ(Form.InsertHighScore({"new", C.Score, C.Rang, 0}), C.Position)
            << int(C.Rang) << " " << C.Score;
        ASSERT_EQ(Form.Game.HighScores.size(), 3u);
        EXPECT_EQ(Form.Game.HighScores[size_t(C.Position)].Name, "new");
    }
    TDDForm Empty;
    EXPECT_EQ(Empty.InsertHighScore({"first", 0, 0, 0}), 0);
}

TEST(HighScores, ScrollingStopsAtBothEnds) {
    TDDForm Form;
    Form.Game.HighScores = Entries(12);
    Form.Game.HighScoreTop = 1;
    Form.Game.HighScoreMark = 4;
    EXPECT_FALSE(Form.ScrollHighScores(-1));
    EXPECT_TRUE(Form.ScrollHighScores(1));
    EXPECT_TRUE(Form.ScrollHighScores(1));
    // With 12 entries the last top is 12 - 10 + 1 = 3.
    EXPECT_FALSE(Form.ScrollHighScores(1)) << "positions 3 to 12 already show the last";
    EXPECT_EQ(Form.Game.HighScoreTop, 3);
    // The mark counts from 0 and the top from 1, so the line is 4 - (3 - 1) = 2.
    EXPECT_EQ(Form.HighScoreMarkLine(), 2);
    EXPECT_TRUE(Form.ScrollHighScores(-1));
    EXPECT_EQ(Form.Game.HighScoreTop, 2);
}

TEST(HighScores, ClearEmptiesTheTableAndDeletesItsFile) {
    TempFolder Dir;
    const std::string Path = Dir.File("HighScores.dat");
    TDDForm Form;
    Form.Game.HighScores = Entries(3);
    Form.Game.HighScoreMark = 1;
    Form.SaveHighScores(Path);
    Form.ClearHighScores(Path);
    EXPECT_TRUE(Form.Game.HighScores.empty());
    // -1 stands for no marked row; the old index would point into an empty table.
    EXPECT_EQ(Form.Game.HighScoreMark, -1);
    EXPECT_FALSE(std::filesystem::exists(Path));
}
