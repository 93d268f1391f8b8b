#pragma once

#include <array>
#include <string>
#include <vector>

#include "pieces.h"

// The hand-written level list (content/data/levels/levels.txt) and what the tool makes of it.

struct Region {
    bool add = true;
    std::string kind;  // "ellipse", "rect", "diamond", "cell" (the one whose centroid is at a, b)
    double a = 0, b = 0, c = 0, d = 0;
};

struct PieceLine {
    std::string stem, suffix;
    int weight = 0;
};

struct LevelSpec {
    int line = 0;
    std::string name;
    Pt at;
    std::vector<Region> regions;
    std::vector<std::string> zones;  // the zone rule and its values
    std::vector<PieceLine> pieces;
    std::array<int, 3> score{10, 20, 30};
    int rules = 0, adjacent = 0;
    std::string music;
    int complexity = 1;
    int cells = 0;  // wanted cell count: the regions are scaled until the board has as many
    std::string order = "inward";  // the cell order the generator tries: see README.md
    int search = 0;  // pixels: the board's centre is tried that far off, see README.md
};

struct MapSpec {
    int width = 0, height = 0, gold = 0;
    std::vector<LevelSpec> levels;
};
MapSpec ReadLevelSpecs(const std::string& path);

// A board: cells as indexes into FieldCells(), with their zones.
struct Board {
    std::vector<int> cells;
    std::vector<int> zones;
};
Board MakeBoard(const LevelSpec& spec);

// One entry of the level's piece list, as the level file names it.
struct ListEntry {
    int record = 0;  // into PieceRecords()
    int suffix = 0;  // into ZoneSuffixes()
    int weight = 0;
    bool allrotate = false;
    std::string TypeName() const;
};
// A family's weight in the level file is its weight in levels.txt times this: a hundredfold
// for each cell from two to four, tenfold from four to six, so that first-fit lays the
// largest pieces while any fits, then the next size (a type that fits nowhere now never fits
// later, so nothing is lost).
int SizeWeight(int cells);
std::vector<ListEntry> PieceList(const LevelSpec& spec, const Board& board);

struct CardPlace {
    int left, top, right, bottom;
};
constexpr int CardWidth = 70, CardHeight = 80;
CardPlace CardRect(int index, int mapWidth);
// Which level (index into MapSpec::levels) stands on each card, in map order: the levels in
// file order, spread so that difficulty grows with the distance from the start card.
std::vector<int> CardLevels(const MapSpec& map);

std::string LevelFileName(int level);
std::string BackgroundName(int level);
std::string LevelFileText(const LevelSpec& spec, int level, const Board& board);
std::string LevelMapText(const MapSpec& map);
