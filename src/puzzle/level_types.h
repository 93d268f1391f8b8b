#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/geometry.h"
#include "puzzle/puzzle_types.h"

enum TCardState : uint8_t { csAccessible = 0, csInaccessible = 1, csPassed = 2 };

// One card of the level map.
struct TLevelCard {
    TRect Rect;
    std::string FileName;
    uint8_t State = csAccessible;
    uint8_t Complexity = 0;
    int32_t Score = 0;
    uint8_t Rang = 0;
    int32_t Mark = 0;
    int32_t RangCheck = 0;  // 0 plain, 3 gold
};

struct THighScore {
    std::string Name;
    int32_t Score = 0;
    uint8_t Rang = 0;
    uint8_t Flag = 0;
};
using THighScores = std::vector<THighScore>;

constexpr int RuleKinds = 6;

// The game in progress.
struct TGame {
    std::vector<TLevelCard> Cards;
    TIntegers Accessible;
    THighScores HighScores;
    int32_t CurrentLevel = -1;
    uint8_t State = 0;
    uint8_t MapWidth = 0;
    uint8_t MapHeight = 0;
    uint8_t AverageRank = 0;
    int32_t TotalScore = 0;
    std::array<std::string, RuleKinds> RuleCaptions;  // kind k at [k - 1]
    uint8_t GoldRocks = 0;
    std::array<std::string, 5> RockImages;
    std::string MapStatusText;
    int32_t HighScoreTop = 0;
    int32_t HighScoreMark = 0;
    uint8_t ReturnState = 0;
};

// One bonus rule: two rotation chains that earn a bonus when they touch on the board.
struct TBonusRule {
    int32_t TypeA = 0;
    int32_t TypeB = 0;
    int32_t Points = 0;
    uint8_t Kind = 0;  // 1 fixed points, 2 the pair's cells, 3-5 a zone's cells, 6 multiple
    std::string Caption;
    int32_t Count = 0;
};

// One satisfied bonus, with its pulse timing in ticks.
struct TActiveBonus {
    int32_t Rule = 0;
    int32_t Fishka1 = 0;
    int32_t Fishka2 = 0;
    int32_t Period = 0;
    int32_t Counter = 0;
};

// The current level.
struct TLevel {
    std::string Name;
    TIntegers Cells;   // indexes into Fishes
    TIntegers Owners;  // piece on the cell, -1 free
    TIntegers Zones;   // 1 to 3
    std::string Background;
    TIntegers FishkaList;
    TIntegers FishkaWeights;
    TRect StatusRect;
    int32_t MaxX = 0, MaxY = 0, MinX = 0, MinY = 0;
    std::vector<TBonusRule> Rules;
    std::vector<TActiveBonus> Bonuses;
    std::array<int32_t, MaxZones> FragScore{};  // zone z at [z - 1]
    int32_t FragPoints = 0;
    int32_t BonusPoints = 0;
    uint8_t RuleCount = 0;
    uint8_t AdjacentRuleCount = 0;
    std::array<int32_t, 4> Rangs{};  // points needed for ranks 1 to 4
    uint8_t Rang = 0;
    std::string Music;

    // 0 for every zone outside 1 to 10.
    int32_t FragScoreOf(int32_t Zone) const {
        return Zone >= 1 && Zone <= MaxZones ? FragScore[Zone - 1] : 0;
    }
};

// A covering of the board by the level's pieces, as the rank search found it.
struct TCoveringFound {
    int32_t Points = -1;      // the best points found; -1 when no covering was found
    TFishkaArray Pieces;      // the level's pieces, in their order, turned and placed for it
    bool Exhausted = false;   // every covering was looked at or ruled out by the bound
    int64_t Nodes = 0;        // placements tried
    int64_t NodesToBest = 0;  // placements tried when the best board was found
};

// The points every drawn rule is worth.
constexpr int32_t RulePoints = 100;
