/*
 * Covers the map of level cards: which cards open, where gold cards are placed, how scores and
 * ranks add up, and how the cards and their cursors are drawn. Cards are numbered row by row, so a
 * card's neighbours are one index away sideways and MapWidth away up or down. The usual path is
 * MakeMap, then Pass for the cards already won, then UpdateAccessibleLevels, which extends
 * Game.Accessible from the passed cards. Drawing is checked by reading single pixels of a "Map"
 * surface.
 */
#include <gtest/gtest.h>

#include "picture_fixture.h"

namespace {

// A W x H map of cards 70 x 50 pixels, side by side.
void MakeMap(TDDForm& Form, uint8_t W, uint8_t H, TIntegers Accessible = {}) {
    Form.Game.MapWidth = W;
    Form.Game.MapHeight = H;
    Form.Game.Cards.assign(size_t(W) * H, TLevelCard{});
    for (size_t i = 0; i < Form.Game.Cards.size(); ++i) {
        // Cards start every 80 and 60 pixels, which leaves gaps of 10. Right and bottom edges
        // belong to the card, so card 1 spans 80 to 149.
        const int X = int(i % W) * 80, Y = int(i / W) * 60;
        Form.Game.Cards[i].Rect = {X, Y, X + 69, Y + 49};
    }
    Form.Game.Accessible = Accessible;
}

void Pass(TDDForm& Form, int32_t Card, uint8_t Rank, int32_t Score = 0) {
    TLevelCard& C = Form.Game.Cards[size_t(Card)];
    C.State = csPassed;
    C.Rang = Rank;
    C.Score = Score;
}

}  // namespace

TEST(LevelMap, PassingACardOpensItsGridNeighbours) {
    struct Case {
        uint8_t W, H;
        int32_t Passed;
        TIntegers Want;
    };
    // The expected order counts too: the passed card, left, right, then the one above or below.
    // Card 2 of the 3 x 3 map ends its row, so card 3, next by index but in the row below, must
    // stay closed.
    for (const Case& C : {Case{3, 2, 4, {4, 3, 5, 1}}, Case{3, 3, 2, {2, 1, 5}},
                          Case{3, 3, 0, {0, 1, 3}}, Case{2, 2, 3, {3, 2, 1}}}) {
        TDDForm Form;
        MakeMap(Form, C.W, C.H, {C.Passed});
        Pass(Form, C.Passed, 2);
        Form.UpdateAccessibleLevels();
        EXPECT_EQ(Form.Game.Accessible, C.Want) << int(C.W) << "x" << int(C.H) << " " << C.Passed;
    }
}

TEST(LevelMap, GoldCardOpensOnlyWhenEveryNeighbourHasItsRank) {
    struct Case {
        int32_t Gold;
        std::vector<std::pair<int32_t, uint8_t>> Passed;  // card, rank; rank 0 not passed
        bool Opens;
    };
    // A gold card needs rank 3 or better on every neighbour. Card 1 looks at 0, 2 and 4, so a rank
    // of 2 on card 4, or card 4 not passed, keeps it closed.
    const Case Cases[] = {
        {1, {{0, 3}, {2, 4}, {4, 3}}, true},
        {1, {{0, 3}, {2, 4}, {4, 2}}, false},
        {1, {{0, 3}, {2, 4}, {4, 0}}, false},
        // The last card of the second-last row looks down at the map's last card.
        {5, {{4, 4}, {2, 4}, {8, 0}}, false},
        {5, {{4, 4}, {2, 4}, {8, 3}}, true},
    };
    for (const Case& C : Cases) {
        TDDForm Form;
        // Only the first passed card is open at the start, and the gold card has to be reached
        // from it.
        MakeMap(Form, 3, 3, {C.Passed[0].first});
        Form.Game.Cards[size_t(C.Gold)].RangCheck = 3;
        for (const auto& [Card, Rank] : C.Passed)
            if (Rank > 0) Pass(Form, Card, Rank);
        Form.UpdateAccessibleLevels();
        const TIntegers& A = Form.Game.Accessible;
        // Counting, not just searching, also catches a card entered twice.
        EXPECT_EQ(std::count(A.begin(), A.end(), C.Gold), C.Opens ? 1 : 0) << C.Gold;
        EXPECT_EQ(std::count(A.begin(), A.end(), C.Passed[0].first), 1);
    }
}

// With nothing open the game could not begin, so the first card without a rank demand is opened:
// card 2 here, behind two gold ones. If every card is gold, the list stays empty.
TEST(LevelMap, MapWithoutAnOpenCardOpensTheFirstPlainOne) {
    TDDForm Form;
    MakeMap(Form, 3, 2);
    Form.Game.Cards[0].RangCheck = 3;
    Form.Game.Cards[1].RangCheck = 3;
    Form.UpdateAccessibleLevels();
    EXPECT_EQ(Form.Game.Accessible, TIntegers{2});

    for (TLevelCard& C : Form.Game.Cards) C.RangCheck = 3;
    Form.Game.Accessible.clear();
    Form.UpdateAccessibleLevels();
    EXPECT_TRUE(Form.Game.Accessible.empty());
}

TEST(LevelMap, GoldCardsKeepClearOfOpenCardsAndOfEachOther) {
    for (uint32_t Seed = 1; Seed <= 20; ++Seed) {
        TDDForm Form;
        Form.Rnd = TRandom(Seed);
        MakeMap(Form, 5, 4, {0});
        // Far more than the map has room for: the placement ends and play goes on.
        Form.Game.GoldRocks = 255;
        Form.PlaceGoldRocks();
        const TGame& G = Form.Game;
        const int32_t W = G.MapWidth, N = int32_t(G.Cards.size());
        // The bounds test comes first because the neighbours asked for below can lie off the map,
        // such as b - W in the top row.
        auto IsGold = [&](int32_t i) { return i >= 0 && i < N && G.Cards[size_t(i)].RangCheck; };
        int Gold = 0;
        for (int32_t b = 0; b < N; ++b) {
            if (!IsGold(b)) continue;
            ++Gold;
            EXPECT_EQ(G.Cards[size_t(b)].RangCheck, 3);
            // The last card of the map is never made gold.
            EXPECT_LT(b, N - 1);
            // Neighbours are taken by index alone, so the end of one row and the start of the next
            // count as adjacent: cards 4 and 5 may not both be gold. This is stricter than the
            // grid.
            for (int32_t n : {b - 1, b + 1, b - W, b + W}) {
                EXPECT_FALSE(IsGold(n)) << "gold " << b << " beside gold " << n;
                EXPECT_NE(n, 0) << "gold " << b << " beside the open card";
            }
        }
        EXPECT_GT(Gold, 0) << Seed;
        Form.UpdateAccessibleLevels();
        EXPECT_FALSE(Form.Game.Accessible.empty());
    }
}

TEST(LevelMap, NoGoldCardsWhenNoneAreAsked) {
    TDDForm Form;
    MakeMap(Form, 3, 3, {4});
    Form.PlaceGoldRocks();
    for (const TLevelCard& C : Form.Game.Cards) EXPECT_EQ(C.RangCheck, 0);
}

TEST(LevelMap, TotalsLeaveTheCurrentCardOutUntilEveryCardIsPassed) {
    TDDForm Form;
    MakeMap(Form, 3, 1);
    Pass(Form, 0, 3, 100);
    Pass(Form, 1, 4, 200);
    Form.Game.CurrentLevel = 2;
    // -1 as long as a card is unpassed, 1 once all are.
    EXPECT_EQ(Form.ComputeGameTotals(), -1);
    EXPECT_EQ(Form.Game.TotalScore, 300);
    EXPECT_EQ(Form.Game.AverageRank, 4);  // 3.5 goes to the even 4

    // Card 1 is passed but current, so its 200 points and rank 4 drop out while the divisor
    // remains 2.
    Form.Game.CurrentLevel = 1;
    EXPECT_EQ(Form.ComputeGameTotals(), -1);
    EXPECT_EQ(Form.Game.TotalScore, 100);
    EXPECT_EQ(Form.Game.AverageRank, 2);  // 3 / 2 = 1.5 goes to 2

    // With every card passed the current one counts again: 100 + 200 + 50 points and ranks 3 + 4 +
    // 1 = 8.
    Pass(Form, 2, 1, 50);
    EXPECT_EQ(Form.ComputeGameTotals(), 1);
    EXPECT_EQ(Form.Game.TotalScore, 350);
    EXPECT_EQ(Form.Game.AverageRank, 3);  // 8 / 3

    Form.Game.CurrentLevel = -1;
    EXPECT_EQ(Form.ComputeGameTotals(), 1);
    EXPECT_EQ(Form.Game.TotalScore, 350);

    MakeMap(Form, 2, 1);
    Form.Game.Cards[0].Rang = 4;  // a rank without the card passed counts for nothing
    EXPECT_EQ(Form.ComputeGameTotals(), -1);
    EXPECT_EQ(Form.Game.TotalScore, 0);
    // No card is passed, so the average has to be 0 without dividing by a count of zero.
    EXPECT_EQ(Form.Game.AverageRank, 0);
}

namespace {

// Each kind of card has its own grey, so one pixel tells which picture was drawn. Greys have equal
// channels, which lets the hover test check that lighting keeps them equal.
constexpr uint32_t Locked = 0x202020, Open = 0x404040, Passed = 0x606060, Gold = 0x808080,
                   Mark = 0x0000FF;

// A 4 x 1 map: locked, open with three marks, passed, locked gold.
struct CardMap {
    TDDForm Form;
    CardMap() {
        UseDevice(Form);
        MakeMap(Form, 4, 1, {1, 2});
        Pass(Form, 2, 3);
        Form.Game.Cards[1].Complexity = 3;
        Form.Game.Cards[3].RangCheck = 3;
        // The index selects the look: 0 locked, 1 open, 2 passed, 3 locked gold.
        Form.Game.RockImages = {"rock0", "rock1", "rock2", "rock3", ""};
        Paint(Form, "rock0", 70, 50, Locked);
        Paint(Form, "rock1", 70, 50, Open);
        Paint(Form, "rock2", 70, 50, Passed);
        Paint(Form, "rock3", 70, 50, Gold);
        Paint(Form, "LevelComplexity", 2, 2, Mark);
        // Starts out as 0, a colour no card uses, so a pixel of 0 means that nothing was drawn
        // there.
        Paint(Form, "Map", 320, 60, 0, false);
    }
    uint32_t At(int32_t X, int32_t Y) { return Pixel(Form, "Map", X, Y); }
};

}  // namespace

TEST(LevelMap, EveryCardIsDrawnUntintedForTheBackground) {
    CardMap M;
    // The cursor lies on the open card to show that mode 255 ignores it and lights nothing.
    M.Form.MouseX = 85;  // over the open card
    M.Form.MouseY = 5;
    M.Form.DrawLevelCards(255, "Map");
    EXPECT_EQ(M.At(5, 5), Locked);
    EXPECT_EQ(M.At(85, 5), Open);
    EXPECT_EQ(M.At(165, 5), Passed);
    EXPECT_EQ(M.At(245, 5), Gold);
    // Three marks centred on a card 70 pixels wide: left + 13, 23 and 33.
    for (int32_t X : {13, 23, 33}) EXPECT_EQ(M.At(80 + X, 15), Mark) << X;
    // The pixels just beside the marks: each is 2 wide, so the first covers 13 and 14 and leaves
    // 12 and 15 in the card's colour.
    for (int32_t X : {12, 15, 22, 35}) EXPECT_EQ(M.At(80 + X, 15), Open) << X;
}

TEST(LevelMap, HoverModeDrawsOnlyTheOpenCardUnderTheCursorLit) {
    CardMap M;
    M.Form.MouseX = 5;  // over the locked card
    M.Form.MouseY = 5;
    M.Form.DrawLevelCards(1, "Map");
    for (int32_t X : {5, 85, 165, 245}) EXPECT_EQ(M.At(X, 5), 0u) << X;

    M.Form.MouseX = 149;  // the open card's right edge counts
    M.Form.MouseY = 49;
    M.Form.DrawLevelCards(1, "Map");
    const uint32_t Lit = M.At(85, 5);
    // The exact brightness is left open; only brighter than the plain card is required.
    EXPECT_GT(Lit & 0xFF, Open & 0xFF);
    EXPECT_EQ(Lit & 0xFF, (Lit >> 8) & 0xFF);
    EXPECT_EQ(M.At(80 + 13, 15), Mark);  // the marks are never lit
    for (int32_t X : {5, 165, 245}) EXPECT_EQ(M.At(X, 5), 0u) << X;

    // Mode 0 draws the hovered card unlit.
    M.Form.DrawLevelCards(0, "Map");
    EXPECT_EQ(M.At(85, 5), Open);

    // A window over the map: no card is hovered.
    M.Form.SurfEngine.DeleteSurface("Map");
    Paint(M.Form, "Map", 320, 60, 0, false);
    M.Form.Interface.WindowStack = {0};
    M.Form.DrawLevelCards(1, "Map");
    EXPECT_EQ(M.At(85, 5), 0u);
}

TEST(LevelMap, EveryOpenCardNotYetPassedGetsACardCursorAtItsCorner) {
    TDDForm Form;
    MakeMap(Form, 3, 1, {1});
    Pass(Form, 1, 2);
    Form.SurfEngine.Effects.emplace_back();
    Form.SurfEngine.Effects[0].Name = "Other";
    Form.SurfEngine.Effects[0].ShiftX = Form.SurfEngine.Effects[0].ShiftY = -7;
    // This call already opens cards 0 and 2 beside the passed card 1. The later call still gives
    // them cursors, so a cursor depends on a card being open and unpassed, not on its opening in
    // that call.
    Form.UpdateAccessibleLevels();  // no "CardCursor" type: nothing starts, nothing moves

    TEffectType T;
    T.Name = "CardCursor";
    T.Create = 1;
    T.Effects.resize(2);  // of a type that makes several, only the last is placed
    for (TEffect& E : T.Effects) E.ShiftX = E.ShiftY = 5;
    Form.EffectTypes.push_back(T);
    Form.UpdateAccessibleLevels();
    std::vector<std::pair<std::string, TPoint>> Live;
    for (const TEffect& E : Form.SurfEngine.Effects) Live.push_back({E.Name, {E.ShiftX, E.ShiftY}});
    using TLive = std::vector<std::pair<std::string, TPoint>>;
    // Each of the two cards starts both effects of the type. The first stays at 5, 5 and the
    // second moves to the card's corner, 0 and 160. Card 1 is passed and gets none, and "Other"
    // keeps its place.
    EXPECT_EQ(Live, (TLive{{"Other", {-7, -7}},
                           {"CardCursor", {5, 5}},
                           {"CardCursor", {0, 0}},
                           {"CardCursor", {5, 5}},
                           {"CardCursor", {160, 0}}}));
}
