#pragma once

#include <cstdint>
#include <vector>

#include "pieces.h"

using Bytes = std::vector<std::uint8_t>;

// The play field's tiling: every cell inside the field, in screen coordinates (the loader adds
// 50 to every Y of the vertex table, so the table holds Y - 50).
constexpr int FieldLeft = 4, FieldTop = 4, FieldRight = 592, FieldBottom = 596;
constexpr int TableYShift = 50;
const std::vector<Poly>& FieldCells();

// The four binary tables of the level archive.
struct Tables {
    Bytes points, fishes, fishTypes, fishkaTypes;
};
Tables MakeTables();

// Record sizes and field offsets, shared with the tests that read the tables back.
constexpr int PointSize = 4, FishSize = 10, FishTypeSize = 404, FishkaTypeSize = 900;
constexpr int PolygonOffset = 468, PolygonSize = 36;
