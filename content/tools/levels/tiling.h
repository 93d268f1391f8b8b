#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The board geometry: an integer snub-square tiling whose translation lattice is a square of
// side TilePeriod. Square tilt A sits on the lattice points, tilt B on the lattice centres, and
// four triangle classes fill the gaps. Every cell of one shape is an exact integer translate of
// that shape's prototype, so shape numbers double as translation classes.

constexpr int TilePeriod = 94;
constexpr int ShapeCount =
    6;  // 1, 2: squares (tilt A, tilt B); 3..6: triangles up, right, down, left
constexpr int SnapTolerance2 = 272;  // squared distance that still rounds to 16 pixels

struct Pt {
    int x = 0, y = 0;
    bool operator==(const Pt&) const = default;
    auto operator<=>(const Pt&) const = default;
};

// One cell polygon: clockwise on screen (y grows downward), starting from the shape's own first
// vertex (the topmost, leftmost of the topmost).
struct Poly {
    int shape = 0;
    int n = 0;
    std::array<Pt, 4> v{};
    Pt Anchor() const;  // (smallest x, smallest y) of the vertices
    Pt Centroid() const;
    bool operator==(const Poly&) const = default;
    auto operator<=>(const Poly&) const = default;
};

// Prototype of each shape, in the frame where a tilt-A square is centred on (0, 0).
const std::array<Poly, ShapeCount>& ShapePrototypes();

// Vertex numbers (1-based) giving the anchor's X and Y for each shape.
int AnchorXVertex(int shape);
int AnchorYVertex(int shape);

// Finds the shape and canonical vertex order of a polygon given in any cyclic order and either
// winding; shape 0 when it is no tiling cell shape.
Poly Canonical(const std::vector<Pt>& pts);

// Every cell of the tiling whose vertices all lie inside [x0, x1] x [y0, y1], with the lattice
// placed so that a tilt-A square is centred on (ox, oy).
std::vector<Poly> TileRect(int ox, int oy, int x0, int y0, int x1, int y1);

int Dist2(Pt a, Pt b);
// Shoelace sum in screen coordinates; positive for clockwise on screen.
long Winding(const Poly& p);
