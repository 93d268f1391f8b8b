#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "puzzle/level_types.h"
#include "puzzle/puzzle_types.h"

// A box of screen pixels, edges included.
struct TBox {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;

    // What a polygon of fewer than three vertices may hold by the inside test: its edges
    // run both ways along a line, so every point of that line counts.
    static constexpr TBox Everything() { return {-(1 << 20), -(1 << 20), 1 << 20, 1 << 20}; }

    bool Meets(const TBox& B) const {
        return Left <= B.Right && B.Left <= Right && Top <= B.Bottom && B.Top <= Bottom;
    }
    void Widen(const TBox& B) {
        if (B.Right < B.Left) return;
        if (Right < Left) {
            *this = B;
            return;
        }
        Left = B.Left < Left ? B.Left : Left;
        Top = B.Top < Top ? B.Top : Top;
        Right = B.Right > Right ? B.Right : Right;
        Bottom = B.Bottom > Bottom ? B.Bottom : Bottom;
    }
    void Widen(TVertex V) { Widen(TBox{V.X, V.Y, V.X, V.Y}); }
};

// Two points are near when their rounded distance is at most 16 pixels; with whole squared
// distances that is exactly dx^2 + dy^2 <= 272.
inline bool NearPoints(TVertex A, TVertex B) {
    const int32_t DX = A.X - B.X, DY = A.Y - B.Y;
    return DX * DX + DY * DY <= 272;
}

// One polygon as a fixed list of at most four vertices.
struct TPolygon4 {
    uint8_t Count = 0;
    std::array<TVertex, 4> V{};
    TBox Box;
};

// The level's cells filed by where their vertices lie, so that finding the cell under a
// polygon looks at the few cells near its first vertex instead of at every cell. Built for
// one set of cells; Holds tells whether the level still has exactly those.
class TCellLookup {
public:
    void Build(const TLevel& Level, const TFishes& Fishes, const TPoints& Points);
    bool Holds(const TLevel& Level, const TFishes& Fishes, const TPoints& Points) const;

    // The first cell in level order whose vertex list the polygon matches (as many
    // vertices, each near one of the cell's), -1 when none.
    int FindCell(const TPolygon4& Polygon) const;

    size_t Size() const { return Cells.size(); }
    const TPolygon4& Cell(size_t i) const { return Cells[i]; }
    // Every cell's box lies in this box; empty for a level without cells.
    const TBox& Bounds() const { return Covered; }

private:
    struct TEntry {
        int32_t Cell;
        TVertex V;
    };

    bool Matches(const TPolygon4& P, const TPolygon4& C) const;

    std::vector<TPolygon4> Cells;
    TBox All;      // around every cell vertex: the buckets cover it
    TBox Covered;  // around every cell's box
    int32_t Columns = 0, Rows = 0;
    std::vector<uint32_t> BucketStart;  // entries of bucket b: [BucketStart[b], BucketStart[b + 1])
    std::vector<TEntry> Entries;
};

// What a piece would cover: one cell per polygon, in polygon order, and where it snaps to.
struct TFishkaFit {
    TVertex Snapped;
    int Count = 0;  // polygons that passed
    std::array<int, MaxPolygons> Cells{};
};

// Polygon P of a piece whose position is (X, Y), in screen pixels (16-bit sums).
TPolygon4 PlacePolygon(const TFishkaPolygon& P, int32_t X, int32_t Y);

// Every polygon of a piece of type T whose position is (X, Y), and the box around them.
struct TPlacedFishka {
    int Count = 0;
    std::array<TPolygon4, MaxPolygons> Polygons;
    TBox Box;
};
TPlacedFishka PlaceFishka(const TFishkaType& T, int32_t X, int32_t Y);
// True when the point lies in the polygon or on its edge (clockwise polygons).
bool InsidePolygon(const TVertex* V, size_t Count, int16_t X, int16_t Y);
