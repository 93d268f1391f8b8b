#pragma once

#include <string>
#include <vector>

#include "tiling.h"

// A piece in one orientation: its cells relative to the top-left corner of its picture, which
// is the corner of the cells' bounding box.
struct Orientation {
    std::vector<Poly> cells;
    int w = 0, h = 0;  // picture size: bounding box plus one pixel
    bool operator==(const Orientation& o) const { return cells == o.cells; }
};

// Normalises cells to their bounding-box corner, in a fixed cell order.
Orientation Normalise(std::vector<Poly> cells);
// A quarter turn clockwise on screen about a tilt-A square centre, and the mirror across the
// tiling's diagonal mirror line (it swaps the two square tilts).
Orientation Rotate(const Orientation& o);
Orientation Mirror(const Orientation& o);

// Every distinct quarter turn of o, starting with o, each the next one's predecessor.
std::vector<Orientation> RotationOrbit(const Orientation& o);

struct Family {
    std::string stem;   // lower case, no digits
    std::string title;  // shown on the sheet
    std::vector<Orientation> rots;
    bool singleChains = false;  // "sqr": every orientation is a chain of its own
};

// The shipped families in record order: "sqr", "tri", then the multi-cell ones.
const std::vector<Family>& Families();

// One shipped piece record, in file order.
struct PieceRecord {
    std::string name, next, image;
    int family = 0;  // index into Families()
    int rot = 0;     // index into that family's rots
    // The turn as shipped: the family's turn, its corner moved onto an anchor where needed.
    const Orientation& Shape() const;
};
std::vector<PieceRecord> PieceRecords();

// Zone suffixes in expansion order, and which of them a stem gets.
const std::vector<std::string>& ZoneSuffixes();
bool StemHasSuffix(const std::string& stem, int suffixIndex);
// The zones named by a suffix such as "13".
std::vector<int> SuffixZones(const std::string& suffix);
