/*
 * Pins the edge behaviour of small string, rectangle, array and random helpers by calling them
 * with literal inputs. Words are numbered from 1, and a number past the last word gives "%&", so
 * the same two characters standing as a word inside a line also end the count. The random tests
 * start from fixed seeds, so the tolerances meet the same draws on every run.
 */
#include "archive/words.h"

#include <gtest/gtest.h>

#include <set>

#include "archive/helpers.h"
#include "archive/random.h"
#include "platform/vcl/errors.h"

TEST(Words, ExtractWordSkipsBlanksAndTabs) {
    const std::string line = "  [rect]\t10  20 ";
    // Word 0 gives an empty string, not the "%&" that a number past the last word gives.
    EXPECT_EQ(ExtractWord(line, 0), "");
    EXPECT_EQ(ExtractWord(line, 1), "[rect]");
    EXPECT_EQ(ExtractWord(line, 2), "10");
    EXPECT_EQ(ExtractWord(line, 3), "20");
    EXPECT_EQ(ExtractWord(line, 4), "%&");
    EXPECT_EQ(ExtractWord(line, 255), "%&");
    EXPECT_EQ(WordCount(line), 3);
}

TEST(Words, EmptyAndBlankLinesHaveNoWords) {
    EXPECT_EQ(ExtractWord("", 1), "%&");
    EXPECT_EQ(WordCount(""), 0);
    EXPECT_EQ(WordCount(" \t \t"), 0);
    EXPECT_EQ(ExtractWord(" \t \t", 1), "%&");
}

TEST(Words, LongLinesAndTheSentinelWord) {
    // The first word starts after 290 blanks, so a reader that stopped at 255 characters would
    // find nothing here.
    const std::string line = std::string(290, ' ') + "far beyond";
    EXPECT_EQ(ExtractWord(line, 1), "far");
    EXPECT_EQ(ExtractWord(line, 2), "beyond");
    EXPECT_EQ(WordCount("key %& more"), 1);

    // 300 words are there, but the count stops at 254.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "w ";
    EXPECT_EQ(WordCount(many), 254);
}

TEST(Helpers, PointInRectHoldsItsEdges) {
    const TRect r{10, 20, 30, 40};
    for (TPoint p :
         {TPoint{10, 20}, TPoint{30, 20}, TPoint{10, 40}, TPoint{30, 40}, TPoint{15, 25}})
        EXPECT_TRUE(PointInRect(r, p)) << p.X << "," << p.Y;
    for (TPoint p : {TPoint{9, 25}, TPoint{31, 25}, TPoint{15, 19}, TPoint{15, 41}})
        EXPECT_FALSE(PointInRect(r, p)) << p.X << "," << p.Y;
}

TEST(Helpers, StripFileNameChars) {
    // The dot goes too, so a name loses its extension's separator: "c.d" becomes "cd".
    EXPECT_EQ(StripFileNameChars("a:b?c.d"), "abcd");
    EXPECT_EQ(StripFileNameChars("\"*./:<>?\\|"), "");
    EXPECT_EQ(StripFileNameChars("My save-1 \xE9"), "My save-1 \xE9");
}

TEST(Helpers, IntegerArrays) {
    struct Case {
        int index;
        TIntegers before, after;
    };
    const Case cases[] = {
        {0, {5, 6, 7}, {6, 7}},
        {1, {5, 6, 7}, {5, 7}},
        {2, {5, 6, 7}, {5, 6}},
        {9, {5, 6, 7}, {5, 6}},
        {0, {}, {}},
    };
    // Each case is copied because DeleteIntAt edits the array in place. Index 9 in three values
    // drops the last one, and an empty array stays empty.
    for (Case c : cases) {
        DeleteIntAt(c.index, c.before);
        EXPECT_EQ(c.before, c.after) << "index " << c.index;
    }
    TIntegers a;
    AppendInt(a, 4);
    AppendInt(a, -2);
    EXPECT_EQ(a, (TIntegers{4, -2}));
    EXPECT_TRUE(IntInArray(-2, a));
    EXPECT_FALSE(IntInArray(3, a));
}

TEST(Helpers, WeightedRandomFollowsTheWeights) {
    TRandom rnd(1234);
    int counts[5] = {};
    // Index 1 should win three draws in four, about 6000 against 2000. The result equals the
    // list's size when no weight is positive, and the fifth counter would catch that here.
    for (int i = 0; i < 8000; ++i) ++counts[WeightedRandom({0, 3, 0, 1}, rnd)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[4], 0);
    EXPECT_NEAR(counts[1] / static_cast<double>(counts[3]), 3.0, 0.4);

    EXPECT_EQ(WeightedRandom({0, 0}, rnd), 2);
    EXPECT_EQ(WeightedRandom({}, rnd), 0);
    EXPECT_EQ(WeightedRandom({-5, 2}, rnd), 1);
}

TEST(Helpers, RandomIsUniformBelowN) {
    TRandom rnd(7);
    EXPECT_EQ(rnd.Random(0), 0);
    EXPECT_EQ(rnd.Random(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int v = rnd.Random(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    TRandom a(99), b(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Random(1000000), b.Random(1000000));
}

TEST(Helpers, LowerCaseTouchesAsciiOnly) { EXPECT_EQ(LowerCase("[MapSize]\xC9"), "[mapsize]\xC9"); }
