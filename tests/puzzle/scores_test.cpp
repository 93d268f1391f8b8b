/*
 * Checks the scoring of a board: points for covered cells, bonuses for touching pairs of pieces,
 * the rank, the pulsing of bonuses and the running up of the shown points. CheckBonusRules finds
 * the pairs and fills Level.Bonuses, CountScores turns covered cells and bonuses into points and a
 * rank, and UpdateBonusEffects and GameTick then advance counters tick by tick. Some tests fill
 * Level.Bonuses by hand to choose the kinds freely, others lay pieces and let the check find the
 * pairs. Bonuses refer to rules and pieces by index, so the order in which a test adds them
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixture.h"
#include "play_fixture.h"

namespace {

// The bonus tests count on RulePoints for a kind 1 rule; the count starts at 0.
TBonusRule Rule(int32_t A, int32_t B, uint8_t Kind) { return {A, B, RulePoints, Kind, "", 0}; }

}  // namespace

TEST(Scores, PointsByRuleKind) {
    struct Case {
        const char* What;
        std::vector<uint8_t> Kinds;
        int32_t Bonus;
    };
    // Four zone-1 squares worth 5 each and two zone-2 squares worth 7 are covered.
    for (const Case& C :
         {Case{"none", {}, 0}, Case{"three kind 3", {3, 3, 3}, 60},
          Case{"kind 1 and kind 6", {1, 6}, 100 + 4 * 34}, Case{"two kind 6", {6, 6}, 6 * 34},
          Case{"kind 2", {2}, 10}, Case{"kind 4", {4}, 14}, Case{"kind 0 and 7", {0, 7}, 0}}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(4, 1);
        T.AddCell(0, 1, 1, 2);
        T.AddCell(1, 1, 1, 2);
        // No piece covers this zone-3 cell, so it must add nothing to the 4 * 5 + 2 * 7 = 34
        // points.
        T.AddCell(2, 1, 1, 3);
        T.AddStandardTypes({1, 2, 3});
        for (int c = 0; c < 4; ++c) T.AddPiece(0, c, 0);
        T.AddPiece(0, 0, 1);
        T.AddPiece(0, 1, 1);
        for (size_t k = 0; k < C.Kinds.size(); ++k) {
            Form.Level.Rules.push_back(Rule(0, 0, C.Kinds[k]));
            // Entered directly, each bonus pointing at its own rule k, without asking whether the
            // rule fits the pair.
            Form.Level.Bonuses.push_back({int32_t(k), 0, 1, 0, 0});
        }
        Form.CountScores();
        EXPECT_EQ(Form.Level.FragPoints, 34) << C.What;
        EXPECT_EQ(Form.Level.BonusPoints, C.Bonus) << C.What;
    }
}

TEST(Scores, RankIsTheHighestThresholdMet) {
    TDDForm Form;
    // The bonuses make 100 + 180 = 280 points. That misses the second threshold, 300, but meets
    // the third, 250, so the rank is 3: an unmet threshold must not end the search.
    Form.Level.Rangs = {0, 300, 250, 300};
    Form.Level.Rules = {Rule(0, 0, 1), Rule(0, 0, 1)};
    Form.Level.Rules[1].Points = 180;
    Form.Level.Bonuses = {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}};
    Form.CountScores();
    EXPECT_EQ(Form.Level.Rang, 3);
}

TEST(Scores, BonusPulsesAreSpreadOverOnePeriod) {
    struct Case {
        uint16_t Timeout;
        int Columns, Rows;
        int32_t Period;
        TIntegers Counters;
    };
    // The expected periods fit the timeout times the square root of the number of pairs: two pairs
    // give 10 * 1.41, so 14, and four give 20. Bonus i of n starts at i * Period / n, with halves
    // rounded to even: for period 10 and four pairs, 2.5 becomes 2 and 7.5 becomes 8.
    for (const Case& C : {Case{10, 2, 1, 10, {10}}, Case{10, 3, 1, 14, {7, 14}},
                          Case{10, 2, 2, 20, {5, 10, 15, 20}}, Case{5, 2, 2, 10, {2, 5, 8, 10}},
                          Case{0, 2, 2, 0, {0, 0, 0, 0}}}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(C.Columns, C.Rows);
        T.AddStandardTypes();
        for (int r = 0; r < C.Rows; ++r)
            for (int c = 0; c < C.Columns; ++c) T.AddPiece(0, c, r);
        Form.Settings.BonusTimeout = C.Timeout;
        Form.Level.Rules = {Rule(0, 0, 1)};
        Form.CheckBonusRules();
        ASSERT_EQ(Form.Level.Bonuses.size(), C.Counters.size());
        TIntegers Counters;
        for (const TActiveBonus& B : Form.Level.Bonuses) {
            EXPECT_EQ(B.Period, C.Period);
            Counters.push_back(B.Counter);
        }
        EXPECT_EQ(Counters, C.Counters) << C.Timeout << " " << C.Counters.size();
        EXPECT_EQ(Form.Level.Rules[0].Count, int32_t(C.Counters.size()));
    }
}

TEST(Scores, OneBonusPerPairFirstRuleWinsLowerPieceFirst) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(3, 1);
    T.AddStandardTypes();
    const int32_t Dom = T.AddPiece(1, 0, 0);
    const int32_t Sq = T.AddPiece(0, 2, 0);
    const int32_t Loose = T.AddPiece(0, 3, 0, false);  // touches, but lies off the level
    // The first and third rules both fit the square and the domino, and only the first may record
    // them. The second would fit the square and the loose piece, if that one lay on the level.
    Form.Level.Rules = {Rule(0, 1, 1), Rule(0, 0, 1), Rule(1, 0, 2)};
    Form.CheckBonusRules();
    ASSERT_EQ(Form.Level.Bonuses.size(), 1u);
    EXPECT_EQ(Form.Level.Bonuses[0].Rule, 0);
    // The pair is stored in the rule's order, square then domino, although the domino was added
    // first.
    EXPECT_EQ(Form.Level.Bonuses[0].Fishka1, Sq);
    EXPECT_EQ(Form.Level.Bonuses[0].Fishka2, Dom);
    // Adjacency is a matter of position only, so it holds even for a piece that is off the level.
    EXPECT_TRUE(Form.FishkasAdjacent(Sq, Loose));

    // Taking a piece off drops the bonus at the next check.
    Form.LiftFishka(Dom);
    Form.Fishkas[size_t(Dom)].State = -1;
    Form.Fishkas[size_t(Dom)].X += 300;
    Form.CheckBonusRules();
    EXPECT_TRUE(Form.Level.Bonuses.empty());
    EXPECT_EQ(Form.Level.Rules[0].Count, 0);
    // Indexes outside the now empty list must be ignored.
    Form.RemoveBonus(0);
    Form.RemoveBonus(-1);
}

TEST(Scores, SameFamilyRuleRecordsAPairOnce) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    T.AddPiece(0, 0, 0);
    T.AddPiece(0, 1, 0);
    // Both pieces fit both sides of this rule, so the pair matches either way round; the lookup
    // below finds it in the reverse order too.
    Form.Level.Rules = {Rule(0, 0, 1)};
    Form.CheckBonusRules();
    ASSERT_EQ(Form.Level.Bonuses.size(), 1u);
    EXPECT_EQ(Form.Level.Bonuses[0].Fishka1, 0);
    EXPECT_TRUE(Form.BonusPairExists(1, 0));
}

TEST(Scores, OneBonusPulsesEveryElevenTicksFromTheNext) {
    for (bool Effects : {true, false}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        T.AddPiece(0, 0, 0);
        T.AddPiece(0, 1, 0);
        Form.Settings.ShowBonusEffects = Effects;
        Form.Level.Rules = {Rule(0, 0, 1)};
        Form.CheckBonusRules();
        TIntegers Pulses;
        // A single bonus starts with its counter at the full period, so the first tick wraps it to
        // 0. Counting from 0 up to 10 and wrapping again takes eleven ticks, hence 1, 12 and 23.
        // Switching the effects off must not stop the count.
        for (int Tick = 1; Tick <= 23; ++Tick) {
            Form.UpdateBonusEffects();
            if (Form.Level.Bonuses[0].Counter == 0) Pulses.push_back(Tick);
        }
        EXPECT_EQ(Pulses, (TIntegers{1, 12, 23}));
    }
}

TEST(Scores, EveryRuleHasALightingFlag) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    T.AddType("sq2", "sq2", {TTestTiling::Square(0, 0)});
    T.AddPiece(0, 0, 0);
    T.AddPiece(3, 1, 0);
    // Five rules that fit nothing on the board move the matching one to index 5; index 6 is past
    // the end and reads as not lit.
    for (int r = 0; r < 5; ++r) Form.Level.Rules.push_back(Rule(1, 1, 1));
    Form.Level.Rules.push_back(Rule(0, 3, 1));
    Form.CheckBonusRules();
    EXPECT_TRUE(Form.IsRuleLit(5));
    EXPECT_FALSE(Form.IsRuleLit(0));
    EXPECT_FALSE(Form.IsRuleLit(6));
    Form.UpdateBonusEffects();
    // The light set by the check lasts only until the first update.
    EXPECT_FALSE(Form.IsRuleLit(5));
}

// Taking a piece of a bonus pair off the board ends the bonus at once, whether it is still
// in the hand where it lay, touching its partner, or dropped loose on the field.
TEST(Scores, ABonusEndsWhenOneOfItsPiecesLeavesTheBoard) {
    for (const bool Dropped : {false, true}) {
        TPlayFixture F;
        TDDForm& Form = F.Form;
        TTestTiling& T = F.T;
        TMouse& Mouse = F.Mouse;
        T.AddPiece(0, 0, 0);
        const int32_t B = T.AddPiece(0, 1, 0);
        Form.Level.Rules = {Rule(0, 0, 1)};
        Form.CheckBonusRules();
        ASSERT_EQ(Form.Level.BonusPoints, RulePoints);

        // Pressing on the piece picks it up without moving it, so it still touches its partner;
        // adjacency alone must not keep the bonus.
        Mouse.Take(B);
        ASSERT_EQ(Form.HeldFishka, B);
        ASSERT_TRUE(Form.FishkasAdjacent(0, B));
        if (Dropped) {
            // Far from the two-cell board, so the second press drops the piece loose instead of
            // placing it.
            Mouse.HoldAt(GridX(6), GridY(4));
            Mouse.Down(mbLeft);
            ASSERT_EQ(Form.HeldFishka, -1);
        }
        EXPECT_TRUE(Form.Level.Bonuses.empty()) << Dropped;
        EXPECT_EQ(Form.Level.Rules[0].Count, 0) << Dropped;
        EXPECT_EQ(Form.Level.BonusPoints, 0) << Dropped;
        // One of the two squares is still on the board, worth 5.
        EXPECT_EQ(Form.Level.FragPoints, 5) << Dropped;
    }
}

// Each shown count reaches its target and stays there, never past it: also with a step
// left over from an earlier count, or one that rounds to nothing.
TEST(Scores, ShownPointsReachTheirTargetsWithoutOvershooting) {
    struct TChannel {
        int32_t Shown, Target;
        double Step;
    };
    struct Case {
        const char* What;
        TChannel Frag, Bonus;
    };
    // Steps carry no sign, so the direction has to come from the target. From 95 to 100 a step of
    // 10 would land on 105 unless it is cut short, and a step of 0 must still cover 30 points
    // within 30 ticks.
    const Case Cases[] = {
        {"both five short, steps below one", {0, 5, 0.5}, {0, 5, 0.5}},
        {"both five short, steps left over", {95, 100, 10}, {95, 100, 10}},
        {"both five over, steps left over", {105, 100, 10}, {195, 190, 10}},
        {"up from nothing", {0, 100, 10}, {0, 300, 30}},
        {"down to nothing", {200, 0, 20}, {300, 0, 30}},
        {"one up, one down", {0, 77, 7.7}, {100, 0, 10}},
        {"no step at all", {0, 30, 0}, {0, 0, 0}},
    };
    auto Between = [](int32_t V, int32_t A, int32_t B) {
        return V >= std::min(A, B) && V <= std::max(A, B);
    };
    for (const Case& C : Cases) {
        TDDForm Form;
        Form.Game.State = 2;
        Form.ShownFragPoints = C.Frag.Shown;
        Form.Level.FragPoints = C.Frag.Target;
        Form.FragPointsStep = C.Frag.Step;
        Form.ShownBonusPoints = C.Bonus.Shown;
        Form.Level.BonusPoints = C.Bonus.Target;
        Form.BonusPointsStep = C.Bonus.Step;
        int Ticks = 0;
        // The limit of 40 makes a count that is stuck fail the check below instead of looping
        // forever.
        for (; Ticks < 40; ++Ticks) {
            if (Form.ShownFragPoints == C.Frag.Target && Form.ShownBonusPoints == C.Bonus.Target)
                break;
            Form.GameTick();
            ASSERT_TRUE(Between(Form.ShownFragPoints, C.Frag.Shown, C.Frag.Target)) << C.What;
            ASSERT_TRUE(Between(Form.ShownBonusPoints, C.Bonus.Shown, C.Bonus.Target)) << C.What;
        }
        EXPECT_LE(Ticks, 30) << C.What;
        // Further ticks show that a count which has arrived does not start moving again.
        for (int More = 0; More < 5; ++More) Form.GameTick();
        EXPECT_EQ(Form.ShownFragPoints, C.Frag.Target) << C.What;
        EXPECT_EQ(Form.ShownBonusPoints, C.Bonus.Target) << C.What;
    }
}
