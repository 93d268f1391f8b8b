#pragma once

#include <cstdint>

#include "puzzle/puzzle_types.h"

// The square grid of the puzzle fixtures: 48-pixel cells from (100, 100). Shape 1 is a
// square, 2 the upper-left and 3 the lower-right half of a square.
constexpr int Cell = 48;
constexpr int OriginX = 100, OriginY = 100;

inline int GridX(int C) { return OriginX + C * Cell; }
inline int GridY(int R) { return OriginY + R * Cell; }

// A half-square polygon of shape 2 or 3 with its corner at the picture's corner.
inline TFishkaPolygon Triangle(int Shape) {
    TFishkaPolygon P;
    P.Shape = Shape;
    P.VertexCount = 3;
    if (Shape == 2)
        P.Vertices = {{{0, 0}, {int16_t(Cell), 0}, {0, int16_t(Cell)}, {}}};
    else
        P.Vertices = {{{int16_t(Cell), 0}, {int16_t(Cell), int16_t(Cell)}, {0, int16_t(Cell)}, {}}};
    return P;
}
