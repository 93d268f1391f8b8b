#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "fixture.h"
#include "picture_fixture.h"
#include "platform/vcl/errors.h"

namespace {

void UseTypes(TDDForm& Form, TIntegers List, TIntegers Weights, int Rules, int Adjacent) {
    Form.Level.FishkaList = std::move(List);
    Form.Level.FishkaWeights = std::move(Weights);
    Form.Level.RuleCount = uint8_t(Rules);
    Form.Level.AdjacentRuleCount = uint8_t(Adjacent);
}

// An FNV-1a digest of everything the generator decides: pieces, owners, rules and their pairs.
uint64_t SolutionDigest(const TDDForm& Form) {
    uint64_t H = 14695981039346656037ull;
    auto Mix = [&](int64_t V) {
        for (int i = 0; i < 8; ++i) {
            H ^= uint64_t(V >> (8 * i)) & 0xff;
            H *= 1099511628211ull;
        }
    };
    for (const TFishka& P : Form.Fishkas) {
        Mix(P.X);
        Mix(P.Y);
        Mix(P.Type);
        Mix(P.State);
    }
    for (int32_t O : Form.Level.Owners) Mix(O);
    for (const TBonusRule& R : Form.Level.Rules) {
        Mix(R.TypeA);
        Mix(R.TypeB);
        Mix(R.Kind);
    }
    for (const auto& P : Form.RulePairs) {
        Mix(P[0]);
        Mix(P[1]);
    }
    return H;
}

// A 7 x 4 board in three zones with holes, and weighted pieces of one to four squares, one
// of them with its corner 6 pixels off its cell anchor, so that the first fit snaps.
void MakeStripedBoard(TDDForm& Form, TTestTiling& T) {
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 7; ++C)
            if (!(R == 1 && C == 3) && !(R == 3 && C == 0)) T.AddCell(C, R, 1, 1 + C / 3);
    T.AddStandardTypes({1, 2, 3});
    T.AddType(
        "ell", "ell",
        {TTestTiling::Square(0, 0), TTestTiling::Square(0, Cell), TTestTiling::Square(Cell, Cell)},
        {1, 2});
    T.AddType("off", "off", {TTestTiling::Square(6, 0), TTestTiling::Square(6 + Cell, 0)}, {2, 3});
    T.AddType("quad", "quad",
              {TTestTiling::Square(0, 0), TTestTiling::Square(Cell, 0),
               TTestTiling::Square(0, Cell), TTestTiling::Square(Cell, Cell)},
              {1});
    Form.Level.FishkaList = {3, 4, 5, 1, 2, 0};
    Form.Level.FishkaWeights = {4, 3, 2, 2, 1, 0};
    Form.Level.RuleCount = 3;
    Form.Level.AdjacentRuleCount = 2;
}

}  // namespace

TEST(Solution, SameSeedGivesTheSameSolution) {
    // Taken from the generator as it stood before its fitting went through the cell
    // look-up; saved starts and the level checker's seeds rely on these.
    struct Case {
        uint32_t Seed;
        uint64_t Digest;
    };
    for (const Case& C : {Case{1u, 0x53881c767948de5bull}, Case{2u, 0xbbbf65649cb3c2cfull},
                          Case{3u, 0xe0953f6dd1c5c3d8ull}, Case{7u, 0xe7b764a7bc72b5e9ull},
                          Case{11u, 0x199c47b91a479997ull}, Case{42u, 0xc84559da778db658ull},
                          Case{99u, 0x4a402de83fd88198ull}, Case{1234u, 0x9f3c252f8badb38cull}}) {
        TDDForm Form;
        TTestTiling T(Form);
        MakeStripedBoard(Form, T);
        Form.Rnd = TRandom(C.Seed);
        Form.GenerateSolution();
        EXPECT_TRUE(Form.IsLevelFilled()) << C.Seed;
        EXPECT_EQ(SolutionDigest(Form), C.Digest) << C.Seed;
    }
}

TEST(Solution, CoversTheBoardWithSnappedPieces) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(3, 2);
    T.AddStandardTypes();
    // The picture corner of this square lies 6 pixels left of its cell anchor.
    TFishkaPolygon Off = TTestTiling::Square(6, 0);
    T.AddType("off", "off", {Off});
    UseTypes(Form, {3, 0}, {5, 0}, 0, 0);
    Form.GenerateSolution();
    ASSERT_TRUE(Form.IsLevelFilled());
    for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
        EXPECT_EQ(Form.Fishkas[f].State, 1);
        EXPECT_EQ(Form.Fishkas[f].Type, 3);
        EXPECT_EQ((Form.Fishkas[f].X - OriginX + 6) % Cell, 0) << Form.Fishkas[f].X;
    }
    EXPECT_TRUE(Form.FishkasAdjacent(0, 1));
}

TEST(Solution, WeightedTypesThatFillTheBoardStillGetRules) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(4, 2);
    T.AddStandardTypes();
    UseTypes(Form, {1}, {5}, 2, 1);
    Form.GenerateSolution();
    EXPECT_EQ(Form.Fishkas.size(), 4u);
    ASSERT_FALSE(Form.Level.Rules.empty());
    EXPECT_TRUE(Form.FishkasAdjacent(Form.RulePairs[0][0], Form.RulePairs[0][1]));
}

TEST(Solution, RulesFollowTheirPairsAndZones) {
    for (uint32_t Seed = 1; Seed <= 30; ++Seed) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(6, 3);
        T.AddStandardTypes();
        Form.Rnd = TRandom(Seed);
        UseTypes(Form, {1, 2, 0}, {3, 3, 0}, 3, 2);
        Form.GenerateSolution();
        ASSERT_TRUE(Form.IsLevelFilled());
        ASSERT_EQ(Form.Level.Rules.size(), Form.RulePairs.size());
        for (size_t r = 0; r < Form.Level.Rules.size(); ++r) {
            const TBonusRule& R = Form.Level.Rules[r];
            EXPECT_TRUE(R.Kind == 1 || R.Kind == 2 || R.Kind == 3 || R.Kind == 6) << int(R.Kind);
            EXPECT_EQ(R.Points, RulePoints);
            const bool Touch = Form.FishkasAdjacent(Form.RulePairs[r][0], Form.RulePairs[r][1]);
            // Adjacent rules come first; a later one is from a pair that does not touch.
            if (r < 2 && Form.Level.Rules.size() == 3) {
                EXPECT_TRUE(Touch);
            }
            if (r == 2) {
                EXPECT_FALSE(Touch);
            }
        }
    }
}

TEST(Solution, TwoWeightedPiecesGiveNoRule) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 2);
    T.AddStandardTypes();
    Form.Level.Rules = {TBonusRule{}};
    UseTypes(Form, {1, 0}, {5, 0}, 2, 1);
    Form.GenerateSolution();
    EXPECT_TRUE(Form.IsLevelFilled());
    EXPECT_TRUE(Form.Level.Rules.empty());
}

// Four horizontal dominoes on a 4 x 2 board of zone-1 squares worth 5 each: the full
// board is 40. Turned, the same dominoes make boards where they touch more often.
struct TDominoBoard {
    TDDForm Form;
    TTestTiling T{Form};
    int32_t A, B, D, E;
    TDominoBoard() {
        T.AddBlock(4, 2);
        T.AddStandardTypes();
        A = T.AddPiece(1, 0, 0);
        B = T.AddPiece(1, 2, 0);
        D = T.AddPiece(1, 0, 1);
        E = T.AddPiece(1, 2, 1);
    }
    // Lays the pieces anew as (type, column, row), in piece order, and counts the points.
    uint8_t RankOf(const std::vector<std::array<int, 3>>& Places) {
        Form.Level.Owners.assign(Form.Level.Owners.size(), -1);
        for (size_t f = 0; f < Places.size(); ++f) {
            Form.Fishkas[f] = TFishka{OriginX + Places[f][1] * Cell, OriginY + Places[f][2] * Cell,
                                      Places[f][0], -1, 0};
            EXPECT_TRUE(Form.PutOnLevelHere(int32_t(f)));
        }
        Form.Level.Bonuses.clear();
        Form.Level.Rang = 1;
        Form.CheckBonusRules();
        return Form.Level.Rang;
    }
};

TEST(RankThresholds, RankFourIsTheBestBoardThePiecesMake) {
    struct Case {
        const char* What;
        std::vector<TBonusRule> Rules;
        std::array<int32_t, 4> Rangs;
        uint8_t SolutionRank;  // of the solution itself
    };
    const TBonusRule Touch{1, 1, RulePoints, 1, "", 0};
    // Type 0 is a single square: no piece of this board has it.
    const TBonusRule Absent{0, 0, RulePoints, 1, "", 0};
    const TBonusRule OwnCells{1, 1, RulePoints, 2, "", 0};
    for (const Case& C : {
             Case{"no rules", {}, {0, 13, 26, 40}, 4},
             // The solution earns it 4 times; standing, turned, flat, flat, standing 5 times.
             Case{"a rule the solution earns", {Touch}, {0, 40, 440, 540}, 3},
             Case{"a rule no board can meet", {Absent}, {0, 13, 26, 40}, 4},
             Case{"both", {Touch, Absent}, {0, 40, 440, 540}, 3},
             // Each bonus pays the pair's 4 cells, 20 points.
             Case{"a rule paying the pair's cells", {OwnCells}, {0, 40, 120, 140}, 3},
         }) {
        TDominoBoard Board;
        TDDForm& Form = Board.Form;
        Form.Level.Rules = C.Rules;
        Form.Level.RuleCount = uint8_t(C.Rules.size());
        Form.MeasureRankThresholds();
        EXPECT_EQ(Form.Level.Rangs, C.Rangs) << C.What;
        EXPECT_TRUE(Form.Level.Bonuses.empty());
        for (size_t i = 1; i < 4; ++i) EXPECT_LT(Form.Level.Rangs[i - 1], Form.Level.Rangs[i]);
        EXPECT_EQ(Board.RankOf({{1, 0, 0}, {1, 2, 0}, {1, 0, 1}, {1, 2, 1}}), C.SolutionRank)
            << C.What;
        EXPECT_EQ(Board.RankOf({{2, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 3, 0}}), 4) << C.What;
    }
}

// Three squares in a row, each only on its own zone: the outer two never touch, so a rule
// naming them earns nothing on any board and rank 4 is the full board.
TEST(RankThresholds, PiecesThatCanNeverTouchCountForNothing) {
    TDDForm Form;
    TTestTiling T(Form);
    for (int Zone = 1; Zone <= 3; ++Zone) T.AddCell(Zone - 1, 0, 1, Zone);
    for (int Zone = 1; Zone <= 3; ++Zone) {
        const std::string Name = "sq" + std::to_string(Zone);
        T.AddType(Name, Name, {TTestTiling::Square(0, 0)}, {Zone});
        T.AddPiece(Zone - 1, Zone - 1, 0);
    }
    Form.Level.Rules = {{0, 2, RulePoints, 6, "", 0}};
    Form.Level.RuleCount = 1;
    Form.MeasureRankThresholds();
    EXPECT_EQ(Form.Level.Rangs, (std::array<int32_t, 4>{0, 7, 15, 23}));
}

TEST(CoveringSearch, FindsABoardTheGameTakesAndCountsItAsTheGameDoes) {
    // Rules of every way of paying, the sixth kind multiplying the whole board.
    for (uint8_t Kind = 1; Kind <= RuleKinds; ++Kind) {
        TDominoBoard Board;
        TDDForm& Form = Board.Form;
        Form.Level.Rules = {{1, 1, RulePoints, Kind, "", 0}};
        const TCoveringFound Found = Form.SearchBestCovering(100000);
        ASSERT_EQ(Found.Pieces.size(), 4u);
        EXPECT_TRUE(Found.Exhausted);
        Form.Fishkas = Found.Pieces;
        Form.Level.Owners.assign(8, -1);
        for (int32_t f = 0; f < 4; ++f) EXPECT_TRUE(Form.PutOnLevelHere(f)) << int(Kind);
        Form.CheckBonusRules();
        // Zones 2 and 3 have no cells: their rules pay nothing and the solution stays best.
        EXPECT_EQ(Form.Level.Bonuses.size(), Kind == 4 || Kind == 5 ? 4u : 5u) << int(Kind);
        EXPECT_EQ(Found.Points, Form.Level.FragPoints + Form.Level.BonusPoints) << int(Kind);
    }
}

TEST(CoveringSearch, TheBudgetBoundsTheSearchAndTheSolutionComesFirst) {
    TDominoBoard Board;
    Board.Form.Level.Rules = {{1, 1, RulePoints, 1, "", 0}};
    const TCoveringFound Short = Board.Form.SearchBestCovering(4);
    EXPECT_FALSE(Short.Exhausted);
    EXPECT_EQ(Short.Nodes, 4);
    EXPECT_EQ(Short.Points, 440);  // the solution, found in one placement per piece
    const TCoveringFound Long = Board.Form.SearchBestCovering(100000);
    EXPECT_TRUE(Long.Exhausted);
    EXPECT_LT(Long.Nodes, 100000);
    EXPECT_EQ(Long.Points, 540);
    // The search leaves the level as it found it.
    EXPECT_EQ(Board.Form.Fishkas[1].X, OriginX + 2 * Cell);
    EXPECT_EQ(Board.Form.Level.Owners, (TIntegers{0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST(Scatter, PiecesLieLooseInsideTheFieldOffBoardAndEachOther) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(4, 2);
    T.AddStandardTypes();
    Form.Level.StatusRect = {592, 0, 799, 599};
    for (int c = 0; c < 4; c += 2) {
        T.AddPiece(1, c, 0);
        T.AddPiece(1, c, 1);
    }
    Form.ScatterFishkas();
    for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
        const TFishka& P = Form.Fishkas[f];
        EXPECT_EQ(P.State, -1);
        EXPECT_GE(P.X, 4);
        EXPECT_GE(P.Y, 4);
        const bool Vertical = P.Type == 2;
        EXPECT_LE(P.X + (Vertical ? 49 : 97), 592 - 1);
        EXPECT_LE(P.Y + (Vertical ? 97 : 49), 596 - 1);
        EXPECT_TRUE(Form.LooseFishkaFits(int32_t(f)));
    }
    EXPECT_EQ(Form.Level.Owners, TIntegers(8, -1));
}

// Below the board the area leaves a square four rows, from flush with the board's bottom
// edge (one pixel off, as touching is overlapping) to four pixels off.
TEST(Scatter, KeepsAFewPixelsBetweenALoosePieceAndTheBoard) {
    for (uint32_t Seed = 1; Seed <= 8; ++Seed) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        T.AddPiece(0, 0, 0);
        const int32_t Bottom = GridY(1);
        Form.ScatterRect = {GridX(0), Bottom + 1, GridX(1) + Cell + 1, Bottom + 1 + Cell + 4};
        Form.Rnd = TRandom(Seed);
        Form.ScatterFishkas();
        EXPECT_GE(Form.Fishkas[0].Y - Bottom, 3) << Seed;
    }
}

// A ring of 5 x 5 cells round a hole of 3 x 3: on an area no larger than the ring the hole
// is the one free place there, and a piece laid in it would look part of the board.
TEST(Scatter, KeepsLoosePiecesOutOfTheBoardsHoles) {
    for (uint32_t Seed = 1; Seed <= 5; ++Seed) {
        TDDForm Form;
        TTestTiling T(Form);
        for (int R = 0; R < 5; ++R)
            for (int C = 0; C < 5; ++C)
                if (R == 0 || R == 4 || C == 0 || C == 4) T.AddCell(C, R);
        T.AddStandardTypes();
        T.AddPiece(0, 0, 0);
        Form.ScatterRect = {GridX(0), GridY(0), GridX(5) + 1, GridY(5) + 1};
        Form.Rnd = TRandom(Seed);
        Form.ScatterFishkas();
        const TFishka& P = Form.Fishkas[0];
        const bool InHole = P.X + Cell > GridX(1) && P.X < GridX(4) && P.Y + Cell > GridY(1) &&
                            P.Y < GridY(4);
        EXPECT_FALSE(InHole) << Seed << ": " << P.X << ", " << P.Y;
        EXPECT_TRUE(Form.LiesApart(0)) << Seed;
    }
}

TEST(Scatter, CrowdedFieldEndsTheSearch) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddStandardTypes();
    for (int k = 0; k < 3; ++k) T.AddPiece(0, 0, 0, false);
    // Room for one square and a half: the search is bounded and the game goes on.
    Form.ScatterRect = {4, 4, 4 + 72, 4 + 49};
    Form.ScatterFishkas();
    for (int32_t f = 0; f < 3; ++f) EXPECT_TRUE(Form.LooseFishkaFits(f)) << f;
    EXPECT_LE(Form.Fishkas[0].X, 4 + 72 - 49);
}

TEST(Scatter, EveryPieceLiesFreeOrTheStartSaysThereIsNoRoom) {
    struct Case {
        const char* What;
        TRect Status;  // nothing else fences the field
        bool Room;
    };
    // Squares of 48 pixels: below Y 53 a square fits only with its top at 4, in one row
    // that random places seldom hit; with the whole screen fenced off nothing fits.
    for (const Case& C :
         {Case{"the field", {592, 0, 799, 599}, true}, Case{"one row", {0, 53, 799, 599}, true},
          Case{"nowhere", {0, 0, 799, 599}, false}}) {
        for (uint32_t Seed = 1; Seed <= 5; ++Seed) {
            TDDForm Form;
            TTestTiling T(Form);
            T.AddBlock(4, 1);
            T.AddStandardTypes();
            Form.Level.StatusRect = C.Status;
            for (int c = 0; c < 4; ++c) T.AddPiece(0, c, 0);
            Form.Rnd = TRandom(Seed);
            if (!C.Room) {
                EXPECT_THROW(Form.ScatterFishkas(), Exception) << C.What;
                continue;
            }
            Form.ScatterFishkas();
            for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
                EXPECT_EQ(Form.Fishkas[f].State, -1);
                EXPECT_TRUE(Form.LooseFishkaFits(int32_t(f))) << C.What << " " << Seed << " " << f;
                if (C.Status.Top == 53) {
                    EXPECT_EQ(Form.Fishkas[f].Y, 4) << Seed;
                }
            }
        }
    }
}

TEST(StartLevel, LeavesEveryPieceLooseAndTheLevelAtItsStart) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(4, 2);
    T.AddStandardTypes();
    Form.Level = TLevel{};
    Form.MoveHistory.resize(3);
    Form.MoveCursor = 2;
    StartOnlyLevel(Form,
                   "[frags] 0 1 2 3 4 5 6 7\n[zones] 1 1 1 1 1 1 1 1\n[fragscore] 5\n"
                   "[statusrect] 600 0 799 599\n[fishes]\ndomh 5 allrotate\nsq 0\n[/fishes]\n"
                   "[bonusrules] 2 1\n");
    EXPECT_FALSE(Form.Fishkas.empty());
    for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
        EXPECT_EQ(Form.Fishkas[f].State, -1);
        EXPECT_TRUE(Form.LooseFishkaFits(int32_t(f)));
    }
    EXPECT_EQ(Form.Level.Owners, TIntegers(8, -1));
    EXPECT_EQ(Form.Level.Rang, 1);
    EXPECT_EQ(Form.Level.FragPoints, 0);
    EXPECT_EQ(Form.Level.Rangs[3] > Form.Level.Rangs[2], true);
    EXPECT_TRUE(Form.MoveHistory.empty());
    EXPECT_EQ(Form.MoveCursor, -1);
    for (const TBonusRule& R : Form.Level.Rules) EXPECT_EQ(R.Count, 0);
}

// The start shows the loading bar over the last frame and fills it as the solution covers
// the board; the bar's flag is down again afterwards.
TEST(StartLevel, TheLoadingBarFollowsTheCoveredShareOfTheBoard) {
    TDDForm Form;
    UseDevice(Form);
    TTestTiling T(Form);
    T.AddBlock(4, 2);
    T.AddStandardTypes();
    Form.Level = TLevel{};
    for (const char* Work : {"MemorySurface", "MemorySurfaceCopy"})
        Paint(Form, Work, 800, 600, 0, false);
    Paint(Form, "OneTimeProgress", 10, 10, 0xFFFFFF);
    Form.SurfEngine.ProgressBar = &Form.Interface.ProgressBar;
    TProgressBar& Bar = Form.Interface.ProgressBar;
    Bar.MaxValue = 7;
    Bar.Value = 7;
    StartOnlyLevel(Form,
                   "[frags] 0 1 2 3 4 5 6 7\n[zones] 1 1 1 1 1 1 1 1\n[fragscore] 5\n"
                   "[statusrect] 600 0 799 599\n[fishes]\ndomh 5 allrotate\nsq 0\n[/fishes]\n");
    EXPECT_FALSE(Form.Display.LoadingProgressOn);
    EXPECT_EQ(Bar.MaxValue, 100);
    EXPECT_EQ(Bar.Value, 100);
    // A full bar of 20 segments shows two fewer.
    int Shown = 0;
    for (int k = 0; k < 20; ++k)
        if (Pixel(Form, "MemorySurfaceCopy", 220 + 10 * k, 220) != 0) ++Shown;
    EXPECT_EQ(Shown, 18);
}
