/*
 * Checks how a form turns its play into scrambled text lines and back, which file names it offers
 * or accepts for them, and when closing it writes the autosave. Prepare gives a form its piece
 * types, cards and rule captions first, because the reader judges a line against the tables
 * already in the form. Round trips go through WriteSavedGame and ReadSavedGame in a temporary
 * folder, with DecodedLines showing the plain text. Damaged input goes straight to
 * ReadSavedGameLines, whose first argument is the file name for errors. The autosave tests set
 * Game.State before closing, since it decides whether a file is written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/scrambler.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/string_list.h"
#include "shell/dd_form.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A form with three piece types, three cards and rule captions, as after loading.
void Prepare(TDDForm& Form) {
    // These sizes are limits for the reader: with three types the highest piece type is 2, and
    // with three cards CurrentLevel 3 is refused.
    Form.FishkaTypes.resize(3);
    Form.Game.Cards.resize(3);
    // A mark of 1 tells an untouched card from one that took the 3 used in the lines below.
    for (TLevelCard& C : Form.Game.Cards) C.Mark = 1;
    // A rule's line holds no caption. The reader looks it up here by kind, counted from 1, so kind
    // 6 gives "six"; kind 9 is past the list, yet its rule still loads.
    Form.Game.RuleCaptions = {"one", "two", "three", "four", "five", "six"};
    Form.Game.CurrentLevel = 0;
}

// Splitting comes before decoding because each line is scrambled by itself.
std::vector<std::string> DecodedLines(const std::string& Path) {
    TStringList List;
    List.LoadFromFile(Path);
    std::vector<std::string> Lines;
    for (int i = 0; i < List.Count(); ++i) Lines.push_back(DecodeStr(List.Strings(i)));
    return Lines;
}

}  // namespace

TEST(SavedGame, LevelRoundTrip) {
    TempFolder Dir;
    TDDForm Saver;
    Prepare(Saver);
    Saver.Game.State = 3;
    Saver.Game.ReturnState = 2;
    // A piece line holds X, Y, Type and State; the fifth number is not written. The -5 and -1
    // check that signs survive.
    Saver.Fishkas = {{10, 20, 1, 1, 0}, {-5, 300, 2, -1, 0}};
    // The line's order differs from the struct's: points 100 and kind 1 come out as "1 100", kind
    // first. The count at the end, here 4, has no place in the line, so the loaded rule starts
    // again at 0.
    Saver.Level.Rules = {{0, 2, 100, 1, "one", 4}, {1, 1, -7, 6, "six", 0}};
    Saver.Game.Cards[0] = {{}, "", csPassed, 0, 1234, 4, 3, 0};
    Saver.Game.Cards[2] = {{}, "", csInaccessible, 0, 0, 0, 1, 3};
    Saver.Game.CurrentLevel = 2;
    Saver.Level.Rangs = {100, 200, 300, -1};
    const std::string Path = Dir.File("x.sav");
    Saver.WriteSavedGame(Path);

    const std::string Raw = ReadFile(Path);
    EXPECT_EQ(Raw.find("Fishka"), std::string::npos) << "lines are scrambled";
    EXPECT_NE(Raw.find("\r\n"), std::string::npos);
    const std::vector<std::string> Lines = DecodedLines(Path);
    // Two pieces, two rules, three cards, the current card and the thresholds make nine lines.
    // They come in that order, which the indexes below rely on.
    ASSERT_EQ(Lines.size(), 9u);
    EXPECT_EQ(Lines[0], "Fishka 10 20 1 1");
    EXPECT_EQ(Lines[2], "BonusRule 0 2 1 100");
    EXPECT_EQ(Lines[4], "LevelMap csPassed 1234 4 3 0");
    // The fields are State, Score, Rang, Mark and RangCheck.
    EXPECT_EQ(Lines[7], "CurrentLevel 2");
    EXPECT_EQ(Lines[8], "LevelRangs 100 200 300 -1");

    TDDForm Loader;
    Prepare(Loader);
    // The loader starts with a piece and a bonus of its own, so the checks show that loading
    // replaces the board instead of adding to it.
    Loader.Fishkas = {{1, 1, 0, 1, 0}};
    Loader.Level.Bonuses = {{0, 0, 0, 1, 1}};
    Loader.ReadSavedGame(Path);
    ASSERT_EQ(Loader.Fishkas.size(), 2u);
    EXPECT_EQ(Loader.Fishkas[1].X, -5);
    EXPECT_EQ(Loader.Fishkas[1].Y, 300);
    EXPECT_EQ(Loader.Fishkas[1].Type, 2);
    EXPECT_EQ(Loader.Fishkas[1].State, -1);
    ASSERT_EQ(Loader.Level.Rules.size(), 2u);
    EXPECT_EQ(Loader.Level.Rules[1].Points, -7);
    EXPECT_EQ(Loader.Level.Rules[1].Kind, 6);
    EXPECT_EQ(Loader.Level.Rules[1].Caption, "six");
    EXPECT_EQ(Loader.Level.Rules[0].Count, 0);
    EXPECT_TRUE(Loader.Level.Bonuses.empty());
    for (size_t k = 0; k < 3; ++k) {
        const TLevelCard &A = Saver.Game.Cards[k], &B = Loader.Game.Cards[k];
        EXPECT_EQ(B.State, A.State) << k;
        EXPECT_EQ(B.Score, A.Score) << k;
        EXPECT_EQ(B.Rang, A.Rang) << k;
        EXPECT_EQ(B.Mark, A.Mark) << k;
        EXPECT_EQ(B.RangCheck, A.RangCheck) << k;
    }
    EXPECT_EQ(Loader.Game.CurrentLevel, 2);
    EXPECT_EQ(Loader.Level.Rangs, Saver.Level.Rangs);
}

TEST(SavedGame, MapSaveHoldsNoPiecesAndNoCardAsOne) {
    TempFolder Dir;
    TDDForm Saver;
    Prepare(Saver);
    Saver.Game.State = 1;
    Saver.Game.CurrentLevel = -1;
    Saver.Fishkas = {{10, 20, 1, 1, 0}};
    Saver.Level.Rules = {{0, 2, 100, 1, "one", 0}};
    Saver.WriteSavedGame(Dir.File("m.sav"));
    const std::vector<std::string> Lines = DecodedLines(Dir.File("m.sav"));
    // Three cards, the current card and the thresholds: on the map the piece and the rule set
    // above are not written.
    ASSERT_EQ(Lines.size(), 5u);
    EXPECT_EQ(Lines[0].rfind("LevelMap ", 0), 0u);
    // A current card of -1 is written as 1, so the loader ends on card 1 and not on -1.
    EXPECT_EQ(Lines[3], "CurrentLevel 1");

    TDDForm Loader;
    Prepare(Loader);
    Loader.Fishkas = {{1, 1, 0, 1, 0}};
    // The file names no piece, yet the loader's own piece must go.
    Loader.ReadSavedGame(Dir.File("m.sav"));
    EXPECT_TRUE(Loader.Fishkas.empty());
    EXPECT_TRUE(Loader.Level.Rules.empty());
    EXPECT_EQ(Loader.Game.CurrentLevel, 1);
}

// Damaged or hand-edited lines: a bad piece or rule is left out, a bad card or threshold
// field ends that line's assignments, and the lines after are still read.
TEST(SavedGame, BadFieldsAreSkippedLineByLine) {
    TDDForm Form;
    Prepare(Form);
    // Preset values show which fields a line reached: card 1's 77 gives way to 60, card 2 has no
    // line and keeps 88, and "1 2 x 4" read over four nines leaves 1, 2, 9, 9.
    Form.Game.Cards[1].Score = 77;
    Form.Game.Cards[2].Score = 88;
    Form.Level.Rangs = {9, 9, 9, 9};
    Form.ReadSavedGameLines("t.sav", {
                                         "Fishka 1 x 0 1",
                                         "Fishka 1 2 3 1",      // type outside the tables
                                         "Fishka 1 2 -1 1",     // the same
                                         "Fishka 70000 2 0 1",  // far outside any screen
                                         "Fishka 1 2 0",        // a field short
                                         "fIsHkA $10 2 2 1",
                                         "BonusRule 0 9 1 100",
                                         "BonusRule 0 1 300 100",
                                         "BonusRule 0 1 9 50",
                                         "LevelMap csPassed 50 x 3 0",
                                         "LevelMap csBogus 60 2 3 3",
                                         "garbage line",
                                         "",
                                         "LevelRangs 1 2 x 4",
                                     });
    // Of six piece lines only the last survives. Its keyword matches without regard to case, $10
    // is hexadecimal for 16, and type 2 is the last of the three.
    ASSERT_EQ(Form.Fishkas.size(), 1u);
    EXPECT_EQ(Form.Fishkas[0].X, 16);
    EXPECT_EQ(Form.Fishkas[0].Type, 2);
    // The first two rule lines are refused, for the 9 in the second field and for kind 300.
    ASSERT_EQ(Form.Level.Rules.size(), 1u);
    EXPECT_EQ(Form.Level.Rules[0].Kind, 9);
    EXPECT_EQ(Form.Level.Rules[0].Caption, "");
    EXPECT_EQ(Form.Game.Cards[0].State, csPassed);
    EXPECT_EQ(Form.Game.Cards[0].Score, 50);
    // The "x" ended the line after State and Score, so the 3 behind it was not taken and Prepare's
    // 1 stands.
    EXPECT_EQ(Form.Game.Cards[0].Mark, 1);
    // An unknown state name does not end the line as a bad number does: the card comes out
    // csAccessible, and the 60 and the last 3 are still read.
    EXPECT_EQ(Form.Game.Cards[1].State, csAccessible);
    EXPECT_EQ(Form.Game.Cards[1].Score, 60);
    EXPECT_EQ(Form.Game.Cards[1].RangCheck, 3);
    EXPECT_EQ(Form.Game.Cards[2].Score, 88) << "a card without a line keeps its values";
    EXPECT_EQ(Form.Level.Rangs, (std::array<int32_t, 4>{1, 2, 9, 9}));
}

TEST(SavedGame, MapLinesPastTheLastCardAreIgnored) {
    TDDForm Form;
    Prepare(Form);
    // Lines fill the cards in order, so the fourth and fifth find no card; the table does not grow
    // for them.
    std::vector<std::string> Lines(5, "LevelMap csPassed 5 1 3 0");
    Form.ReadSavedGameLines("t.sav", Lines);
    EXPECT_EQ(Form.Game.Cards.size(), 3u);
    EXPECT_EQ(Form.Game.Cards[2].Score, 5);
}

// A bad current card stops the read with an error naming the file, and nothing read before
// it has replaced the game: the board still belongs to the pieces it was made for.
TEST(SavedGame, BadCurrentCardIsAnErrorAndChangesNothing) {
    // With three cards, 3 is one past the last index. The bad line comes after a good piece line
    // and a good card line, so a reader that stored values as it went would fail the checks below.
    for (const char* Bad :
         {"CurrentLevel abc", "CurrentLevel", "CurrentLevel 3", "CurrentLevel -2"}) {
        TDDForm Form;
        Prepare(Form);
        Form.Fishkas = {{1, 1, 0, 1, 0}};
        try {
            Form.ReadSavedGameLines("saves/broken.sav",
                                    {"Fishka 5 5 1 1", "LevelMap csPassed 9 9 9 9", Bad});
            // Reached only when the read did not throw; the failure is recorded and the next bad
            // line is still tried.
            ADD_FAILURE() << Bad;
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find("saves/broken.sav"), std::string::npos) << Bad;
        }
        ASSERT_EQ(Form.Fishkas.size(), 1u) << Bad;
        EXPECT_EQ(Form.Fishkas[0].X, 1) << Bad;
        EXPECT_EQ(Form.Game.Cards[0].Score, 0) << Bad;
        EXPECT_EQ(Form.Game.CurrentLevel, 0) << Bad;
    }
}

TEST(SavedGame, MissingFileOrFolderIsAFileError) {
    TempFolder Dir;
    TDDForm Form;
    Prepare(Form);
    EXPECT_THROW(Form.ReadSavedGame(Dir.File("none.sav")), Exception);
    // Writing does not make the folder, so a path into one that does not exist is an error.
    EXPECT_THROW(Form.WriteSavedGame(Dir.File("no-folder/x.sav")), Exception);
}

TEST(SavedGameList, NamesEndingInSavSortedWithoutCase) {
    TempFolder Dir;
    TDDForm Form;
    Form.ProgramFolder = Dir.Path.string();
    EXPECT_TRUE(Form.SavedGameNames("saves").empty()) << "no folder, no names";
    fs::create_directory(Dir.Path / "saves");
    EXPECT_TRUE(Form.SavedGameNames("saves").empty());
    // UTF-8 names are listed in the code page; names in the code page (written by earlier
    // versions) and names the code page cannot hold are listed byte for byte.
    for (const char* Name : {"autosave.sav", "c.SAV", "bsav", "B.sav", "a.sav", "notes.txt",
                             "\xC3\xA9t\xC3\xA9.sav", "J\xF6rg.sav", "\xE6\x97\xA5.sav"})
        WriteFile(Dir.File(std::string("saves/") + Name), "x");
    // A folder with the extension is listed like a file, hence "d" below. The last loop leaves it
    // out, as it is no regular file.
    fs::create_directory(Dir.Path / "saves" / "d.sav");
    const std::vector<std::string> Names = Form.SavedGameNames("saves");
    // Without case "autosave" comes before "B", although "B" is the lower byte. The last name is
    // placed by its code page byte E9, after E6, not by the C3 its file name starts with. "bsav"
    // has no dot and is left out.
    EXPECT_EQ(Names, (std::vector<std::string>{"a", "autosave", "B", "", "d", "J\xF6rg",
                                               "\xE6\x97\xA5", "\xE9t\xE9"}));
    // A listed name must lead back to the file on disk, also where listing changed its bytes: E9
    // has to find the name stored as C3 A9.
    for (const std::string Name : {"a", "J\xF6rg", "\xE6\x97\xA5", "\xE9t\xE9"})
        EXPECT_TRUE(fs::is_regular_file(Form.ListedSavedGamePath(Name))) << Name;
}

TEST(SavedGamePaths, TypedNamesStayInTheSavesFolder) {
    TDDForm Form;
    Form.ProgramFolder = "/games/quillora/";
    const fs::path Saves = "/games/quillora/saves";
    struct Case {
        std::string Typed, File;
    };
    // A typed name is cleaned: outer spaces, separators, colons, "?", "*" and NULs go, and so do
    // the dots in front, which turns "../../etc/passwd" into "etcpasswd.sav". The code page byte
    // FC becomes UTF-8 C3 BC. The explicit lengths keep the text behind a NUL, where a plain
    // literal would end.
    for (const Case& C :
         {Case{"my game", "my game.sav"}, Case{"  my game ", "my game.sav"}, Case{"   ", ""},
          Case{"M\xFCller", "M\xC3\xBCller.sav"}, Case{"../../etc/passwd", "etcpasswd.sav"},
          Case{"..", ""}, Case{"a\\b/c:d", "abcd.sav"}, Case{std::string("ab\0/x", 5), "abx.sav"},
          Case{"", ""}, Case{std::string("?\0*", 3), ""}}) {
        const fs::path P = Form.SavedGamePath(C.Typed);
        // Nothing left of the name: no file, not the hidden ".sav".
        if (C.File.empty()) {
            EXPECT_EQ(P, "") << C.Typed;
            continue;
        }
        EXPECT_EQ(P.parent_path(), Saves) << C.Typed;
        EXPECT_EQ(P.filename().string(), C.File) << C.Typed;
    }
    // The extension is added after the inner dot; it does not replace ".b".
    EXPECT_EQ(fs::path(Form.ListedSavedGamePath("a.b")), Saves / "a.b.sav");
    // Unlike a typed name, a listed one with a separator or a NUL is not cleaned but refused
    // whole.
    for (const std::string& Name :
         {std::string("../x"), std::string("a\\b"), std::string("/x"), std::string("a\0b", 3)})
        EXPECT_EQ(Form.ListedSavedGamePath(Name), "") << Name;
}

TEST(Autosave, WrittenOnClosingOnTheMapOrInALevel) {
    struct Case {
        uint8_t State, ReturnState;
        bool Written;
    };
    // State 3 is a window over a level, whatever its return state: the game menu's is 3.
    for (const Case& C : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 0, true}, Case{3, 2, true},
                          Case{3, 3, true}, Case{4, 2, false}}) {
        // Each state is closed with and without the saves folder. Without it nothing is written
        // and the form may still close.
        for (bool Folder : {true, false}) {
            TempFolder Dir;
            if (Folder) fs::create_directory(Dir.Path / "saves");
            TDDForm Form;
            Prepare(Form);
            Form.ProgramFolder = Dir.Path.string();
            Form.Game.State = C.State;
            Form.Game.ReturnState = C.ReturnState;
            Form.Fishkas = {{10, 20, 1, 1, 0}};
            bool CanClose = true;
            Form.FormCloseQuery(nullptr, CanClose);
            EXPECT_TRUE(CanClose);
            const fs::path File = Dir.Path / "saves" / "autosave.sav";
            // The cast makes the message show a number, as a uint8_t would print as a character.
            EXPECT_EQ(fs::exists(File), C.Written && Folder) << int(C.State) << Folder;
            EXPECT_EQ(fs::exists(Dir.Path / "saves"), Folder) << "the folder is not made here";
            if (fs::exists(File)) {
                // On the map the file starts with a card line; in a level, or a window over one,
                // the piece comes first.
                EXPECT_EQ(DecodedLines(File.string())[0] == "Fishka 10 20 1 1", C.State != 1);
            }
        }
    }
}

TEST(Autosave, AFailedWriteReachesTheCloseRequest) {
    TempFolder Dir;
    // A folder standing where the file belongs makes the write fail, while the saves folder itself
    // exists, so the write is really tried.
    fs::create_directories(Dir.Path / "saves" / "autosave.sav");
    TDDForm Form;
    Form.ProgramFolder = Dir.Path.string();
    Form.Game.State = 1;
    bool CanClose = true;
    EXPECT_THROW(Form.FormCloseQuery(nullptr, CanClose), Exception);
}
