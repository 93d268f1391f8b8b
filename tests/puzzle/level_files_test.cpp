/*
 * Checks the readers of the two bracket-tagged text formats: level files, which fill Form.Level,
 * and the level map, which fills Form.Game. Each test puts its text into the form as a named
 * member and loads it by that name. Level files name pieces and cells that must already exist, so
 * MakeTiling runs before the load.
 */
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "fixture.h"
#include "platform/vcl/errors.h"

namespace {

// Fourteen squares in a row, and a four-type chain.
void MakeTiling(TDDForm& Form, TTestTiling& T) {
    T.AddBlock(14, 1);
    // Starts from an empty level, so that what the checks find comes from the loaded text.
    Form.Level = TLevel{};
    // The second name is the next type in the chain, and q4 leads back to q1. That ring is what
    // allrotate follows.
    T.AddType("q1", "q2", {TTestTiling::Square(0, 0)});
    T.AddType("q2", "q3", {TTestTiling::Square(0, 0)});
    T.AddType("q3", "q4", {TTestTiling::Square(0, 0)});
    T.AddType("q4", "q1", {TTestTiling::Square(0, 0)});
}

}  // namespace

TEST(LevelFile, ReadsCellsPiecesAndKeys) {
    TDDForm Form;
    TTestTiling T(Form);
    MakeTiling(Form, T);
    // Both [frags] lines add to one list. Piece lines count only between [fishes] and [/fishes],
    // so "q2 9" and "q1 7" are passed over.
    AddMember(Form, "lev.txt",
              "[NAME] " + std::string(40, 'N') +
                  "\r\n[frags] 10 11 12\r\n[frags] 13\n[zones] 1 2 3 1\n"
                  "q2 9\n[fishes]\nq2 5 allrotate\nQ3 1\nnone 3\n[/fishes]\nq1 7\n"
                  "[statusrect] 600 10 790 590\n[fragscore] 5 7 11 1 1 1 1 1 1 1 99 99\n"
                  "[bonusrules] 3 2\n[music] Tune.it\n[background] Back.jpg\n");
    Form.LoadLevelFile("lev.txt");
    EXPECT_EQ(Form.Level.Name, std::string(32, 'N'));
    EXPECT_EQ(Form.Level.Cells, (TIntegers{10, 11, 12, 13}));
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1, -1, -1}));
    EXPECT_EQ(Form.Level.Zones, (TIntegers{1, 2, 3, 1}));
    // "q2 5 allrotate" walks the chain from q2 and gives types 1, 2, 3, 0 at weight 5 each. "Q3 1"
    // matches q3 whatever its case and adds type 2 again at weight 1, and "none 3" adds nothing.
    EXPECT_EQ(Form.Level.FishkaList, (TIntegers{1, 2, 3, 0, 2}));
    EXPECT_EQ(Form.Level.FishkaWeights, (TIntegers{5, 5, 5, 5, 1}));
    EXPECT_EQ(Form.Level.StatusRect, (TRect{600, 10, 790, 590}));
    // Scores are looked up by a count from 1, so 3 gives the third number, 11, and 10 the last one
    // before the 99s.
    EXPECT_EQ(Form.Level.FragScoreOf(3), 11);
    EXPECT_EQ(Form.Level.FragScoreOf(10), 1);
    EXPECT_EQ(Form.Level.RuleCount, 3);
    EXPECT_EQ(Form.Level.AdjacentRuleCount, 2);
    EXPECT_EQ(Form.Level.Music, "Tune.it");
    EXPECT_EQ(Form.Level.Background, "Back.jpg");
    EXPECT_EQ(Form.Level.MinX, OriginX + 10 * Cell);
    // The right edge of cell 13, the last in the row, is where column 14 would begin.
    EXPECT_EQ(Form.Level.MaxX, OriginX + 14 * Cell);
    EXPECT_EQ(Form.Level.MinY, OriginY);
    EXPECT_EQ(Form.Level.MaxY, OriginY + Cell);
}

TEST(LevelFile, BadContentIsAnErrorNamingTheFile) {
    // The tiling has cells 0 to 13, so 14 and -1 are out of range. The others have a zone too
    // high, one zone for two cells, and a zone of 0.
    for (const char* Text : {"[frags] 0 14\n[zones] 1 1\n", "[frags] 0 -1\n[zones] 1 1\n",
                             "[frags] 0 1\n[zones] 1 11\n", "[frags] 0 1\n[zones] 1\n",
                             "[frags] 0 1\n[zones] 1 0\n"}) {
        TDDForm Form;
        TTestTiling T(Form);
        MakeTiling(Form, T);
        AddMember(Form, "bad.lev", Text);
        try {
            Form.LoadLevelFile("bad.lev");
            ADD_FAILURE() << Text;
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find("bad.lev"), std::string::npos) << E.what();
        }
    }
    TDDForm Form;
    TTestTiling T(Form);
    MakeTiling(Form, T);
    AddMember(Form, "num.lev", "[bonusrules] 3 x\n");
    EXPECT_THROW(Form.LoadLevelFile("num.lev"), EConvertError);
}

// Tags before the first [level] describe the map or are dropped: "early.lev" and the first [rect]
// reach no card. Each [level] opens a card, even one left empty like the second, and [startlevel]
// marks the card being read, here index 2.
TEST(LevelMap, ReadsCardsAndTheStartCard) {
    TDDForm Form;
    AddMember(Form, "levels.dat",
              "[filename] early.lev\n[rect] 1 2 3 4\n[mapsize] 6 4\n[goldrocks] 2\n"
              "[rockimages] r0 r1 r2 r3 r4\n[level]\n[filename] a.lev\n[level]\n"
              "[level]\n[filename] c.lev\n[rect] 10 20 110 120\n[complexity] 3\n"
              "[rangcheck] 3\n[startlevel]\n");
    // A value from an earlier map, which loading has to set back to 0.
    Form.Game.CurrentLevel = 5;
    Form.LoadLevelMap("levels.dat");
    EXPECT_EQ(Form.Game.MapWidth, 6);
    EXPECT_EQ(Form.Game.MapHeight, 4);
    EXPECT_EQ(Form.Game.GoldRocks, 2);
    EXPECT_EQ(Form.Game.RockImages[4], "r4");
    ASSERT_EQ(Form.Game.Cards.size(), 3u);
    EXPECT_EQ(Form.Game.Cards[0].FileName, "a.lev");
    EXPECT_EQ(Form.Game.Cards[0].Mark, 1);
    EXPECT_EQ(Form.Game.Cards[0].Rect, TRect{});
    EXPECT_EQ(Form.Game.Cards[2].Rect, (TRect{10, 20, 110, 120}));
    EXPECT_EQ(Form.Game.Cards[2].Complexity, 3);
    EXPECT_EQ(Form.Game.Cards[2].RangCheck, 3);
    EXPECT_EQ(Form.Game.Accessible, (TIntegers{2}));
    EXPECT_EQ(Form.Game.CurrentLevel, 0);
}
