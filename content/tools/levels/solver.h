#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "levels.h"

// A first-fit fill of a board in the way the game's own generator works: draw a type (weighted
// entries first), try it with its corner on each cell anchor in list order, accept the first
// place where every cell matches a free board cell of its shape and an allowed zone within the
// snap tolerance; a type that fits nowhere leaves the list.

struct PlacedPiece {
    int record = 0, suffix = 0;
    Pt pos;                  // the anchor it was tried at
    Pt exact;                // the position that puts it exactly on its cells
    std::vector<int> cells;  // board cell numbers
    bool weighted = false;
};

struct Solution {
    std::vector<PlacedPiece> pieces;
    bool complete = false;
    int weightedPlaced = 0;  // pieces placed from the weighted list when it ran empty (0: never)
};

// One type as the game expands the list: every chain member of an "allrotate" entry.
struct TypeEntry {
    int record, suffix, weight;
};
std::vector<TypeEntry> ExpandList(const std::vector<ListEntry>& list);

Solution Generate(const Board& board, const std::vector<TypeEntry>& types, std::uint32_t seed);

// Whether the type with the given orientation can be tried at some anchor of the board and
// fit there, on an empty board.
bool PlaceableOnBoard(const Board& board, const Orientation& o, const std::vector<int>& zones);

// Lays the pieces loose beside the board as the level start does; false when some piece found
// no free place within the given number of tries.
struct Loose {
    int record, suffix;
    Pt pos;
};
bool Scatter(const Board& board, const Solution& s, std::uint32_t seed, int maxTries,
             std::vector<Loose>& out);
