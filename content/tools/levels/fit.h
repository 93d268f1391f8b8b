#pragma once

#include "pieces.h"

// Where the corner of an orientation lies when its cells sit exactly on the tiling: the squared
// distance to the nearest cell anchor of the whole tiling, and whether that anchor belongs to
// one of the piece's own cells.
struct CornerFit {
    int slack2 = 0;
    bool ownAnchor = false;
    bool Placeable() const { return slack2 <= SnapTolerance2; }
};
CornerFit FitCorner(const Orientation& o);

// The orientation as shipped: one whose corner lies farther than the snap distance from every
// anchor gets its picture widened up and left until its corner sits on the nearest anchor that
// way, so that the generator, which tries a piece with its corner on an anchor, can lay it.
Orientation OnAnchor(const Orientation& o);
