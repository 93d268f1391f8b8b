#include "piece_looks.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

LevelSpec LevelOf(const std::vector<std::pair<std::string, std::string>>& pieces) {
    LevelSpec l;
    for (const auto& [stem, suffix] : pieces) l.pieces.push_back({stem, suffix, 1});
    return l;
}

std::tuple<double, double, double> Key(Rgb c) { return {c.r, c.g, c.b}; }

}  // namespace

// A player tells the families of a level apart by their fills: none of them share one, as
// long as the fills go round, and a family wears the same fill on every level.
TEST(PieceLooks, FamiliesOfALevelWearFillsOfTheirOwn) {
    std::vector<std::pair<std::string, std::string>> crowded;
    for (int i = 0; i < PieceColourCount() - 2; ++i)
        crowded.push_back({"f" + std::to_string(i), "1"});
    MapSpec map;
    map.levels = {LevelOf(crowded), LevelOf({{"f0", "1"}, {"kite", "12"}, {"kite", "3"}}),
                  LevelOf({{"kite", "12"}, {"f5", "1"}})};
    const PieceLooks looks(map);
    for (const LevelSpec& level : map.levels) {
        std::set<std::tuple<double, double, double>> worn = {Key(looks.Fill("sqr", "1")),
                                                             Key(looks.Fill("tri", "2"))};
        EXPECT_EQ(worn.size(), 2u);
        for (const PieceLine& p : level.pieces)
            EXPECT_TRUE(worn.insert(Key(looks.Fill(p.stem, p.suffix))).second)
                << p.stem << p.suffix;
    }
    // The single cells keep one fill whatever their zone.
    EXPECT_EQ(Key(looks.Fill("sqr", "1")), Key(looks.Fill("sqr", "3")));
}
