// The level's cells filed in square buckets of their vertices' positions.
#include "puzzle/cell_lookup.h"

namespace {

// How far a near point may lie on either axis.
constexpr int32_t Reach = 16;
// A bucket is at least twice the reach wide, so a point's near points lie in at most two
// buckets each way.
constexpr int32_t BucketSide = 32;

// A cell shape with more than four vertices is cut to its first four; Holds applies the same cut,
// so the two must change together.
TPolygon4 CellPolygon(const TLevel& Level, size_t i, const TFishes& Fishes, const TPoints& Points) {
    const TFish& F = Fishes.at(size_t(Level.Cells[i]));
    TPolygon4 P;
    P.Count = F.VertexCount < 4 ? F.VertexCount : 4;
    for (int k = 0; k < P.Count; ++k) {
        P.V[size_t(k)] = Points.at(F.Vertices[size_t(k)]);
        P.Box.Widen(P.V[size_t(k)]);
    }
    // InsidePolygon accepts every point for zero or one vertex and a whole line for two, so a
    // tight box would reject points which that test accepts.
    if (P.Count < 3) P.Box = TBox::Everything();
    return P;
}

}  // namespace

// May be called again for another level, since everything is rebuilt. The polygons come first
// because the grid's size depends on their extent.
void TCellLookup::Build(const TLevel& Level, const TFishes& Fishes, const TPoints& Points) {
    Cells.clear();
    All = Covered = TBox{};
    for (size_t i = 0; i < Level.Cells.size(); ++i) {
        Cells.push_back(CellPolygon(Level, i, Fishes, Points));
        // The grid is sized by vertices, not by boxes: a single Everything box would ask for 65537
        // columns and as many rows.
        for (int k = 0; k < Cells.back().Count; ++k) All.Widen(Cells.back().V[size_t(k)]);
        Covered.Widen(Cells.back().Box);
    }
    // An untouched box has Right below Left and gives no columns. With Left 10 and Right 75 there
    // are 65 / 32 + 1 = 3 columns.
    Columns = All.Right < All.Left ? 0 : (All.Right - All.Left) / BucketSide + 1;
    Rows = All.Bottom < All.Top ? 0 : (All.Bottom - All.Top) / BucketSide + 1;
    auto BucketOf = [&](TVertex V) {
        return size_t((V.Y - All.Top) / BucketSide) * size_t(Columns) +
               size_t((V.X - All.Left) / BucketSide);
    };
    // Counted first, then filed, so that the entries of a bucket lie together.
    BucketStart.assign(size_t(Columns) * size_t(Rows) + 1, 0);
    // Counts go one slot too far on purpose. Counts of 2, 0 and 3 are stored as 0 2 0 3, and the
    // running sum turns them into the starts 0 2 2 5.
    for (const TPolygon4& C : Cells)
        for (int k = 0; k < C.Count; ++k) ++BucketStart[BucketOf(C.V[size_t(k)]) + 1];
    for (size_t b = 1; b < BucketStart.size(); ++b) BucketStart[b] += BucketStart[b - 1];
    Entries.resize(BucketStart.back());
    // A moving copy of the starts, so that BucketStart itself stays valid for FindCell.
    std::vector<uint32_t> Next(BucketStart.begin(), BucketStart.end() - 1);
    for (size_t i = 0; i < Cells.size(); ++i)
        for (int k = 0; k < Cells[i].Count; ++k) {
            const TVertex V = Cells[i].V[size_t(k)];
            Entries[Next[BucketOf(V)]++] = {int32_t(i), V};
        }
}

// Compares by value with what Build copied. Indices are checked before use, so a level that has
// changed gives false instead of a read out of range.
bool TCellLookup::Holds(const TLevel& Level, const TFishes& Fishes, const TPoints& Points) const {
    if (Cells.size() != Level.Cells.size()) return false;
    for (size_t i = 0; i < Cells.size(); ++i) {
        const int32_t Index = Level.Cells[i];
        if (Index < 0 || size_t(Index) >= Fishes.size()) return false;
        const TFish& F = Fishes[size_t(Index)];
        const TPolygon4& C = Cells[i];
        if (C.Count != (F.VertexCount < 4 ? F.VertexCount : 4)) return false;
        for (int k = 0; k < C.Count; ++k) {
            const uint16_t V = F.Vertices[size_t(k)];
            if (V >= Points.size() || Points[V].X != C.V[size_t(k)].X ||
                Points[V].Y != C.V[size_t(k)].Y)
                return false;
        }
    }
    return true;
}

// The test runs one way: two vertices of P may be near the same vertex of C, and C's vertices need
// not all be met.
bool TCellLookup::Matches(const TPolygon4& P, const TPolygon4& C) const {
    if (P.Count != C.Count) return false;
    for (int k = 0; k < P.Count; ++k) {
        bool Any = false;
        for (int m = 0; m < C.Count && !Any; ++m) Any = NearPoints(P.V[size_t(k)], C.V[size_t(m)]);
        if (!Any) return false;
    }
    return true;
}

int TCellLookup::FindCell(const TPolygon4& Polygon) const {
    if (Polygon.Count == 0) {  // matches only a cell without vertices, which data never has
        for (size_t i = 0; i < Cells.size(); ++i)
            if (Cells[i].Count == 0) return int(i);
        return -1;
    }
    // Every vertex of a matching polygon is near a vertex of the cell, the first one too.
    const TVertex First = Polygon.V[0];
    const int32_t X0 = First.X - Reach - All.Left, X1 = First.X + Reach - All.Left;
    const int32_t Y0 = First.Y - Reach - All.Top, Y1 = First.Y + Reach - All.Top;
    // Leaving here keeps X1 and Y1 from being negative below, where division rounds towards zero
    // and would put -5 in bucket 0.
    if (Columns == 0 || X1 < 0 || Y1 < 0 || X0 > All.Right - All.Left || Y0 > All.Bottom - All.Top)
        return -1;
    // A first vertex 40 pixels right of All.Left spans offsets 24 to 56, so columns 0 and 1 are
    // searched.
    const int32_t C0 = X0 < 0 ? 0 : X0 / BucketSide, R0 = Y0 < 0 ? 0 : Y0 / BucketSide;
    const int32_t C1 = X1 / BucketSide < Columns ? X1 / BucketSide : Columns - 1;
    const int32_t R1 = Y1 / BucketSide < Rows ? Y1 / BucketSide : Rows - 1;
    int Best = -1;
    for (int32_t R = R0; R <= R1; ++R)
        for (int32_t C = C0; C <= C1; ++C) {
            const size_t B = size_t(R) * size_t(Columns) + size_t(C);
            for (uint32_t e = BucketStart[B]; e < BucketStart[B + 1]; ++e) {
                const TEntry& E = Entries[e];
                // Buckets are not visited in cell order, so the lowest match is kept. The cheap
                // comparisons come before Matches, which may run again for a cell with several
                // vertices close by.
                if ((Best < 0 || E.Cell < Best) && NearPoints(First, E.V) &&
                    Matches(Polygon, Cells[size_t(E.Cell)]))
                    Best = E.Cell;
            }
        }
    return Best;
}

TPolygon4 PlacePolygon(const TFishkaPolygon& P, int32_t X, int32_t Y) {
    TPolygon4 Q;
    Q.Count = P.VertexCount < 4 ? P.VertexCount : 4;
    for (int k = 0; k < Q.Count; ++k) {
        // The narrowing wraps: 32760 + 10 becomes -32766.
        Q.V[size_t(k)] = {int16_t(X + P.Vertices[size_t(k)].X),
                          int16_t(Y + P.Vertices[size_t(k)].Y)};
        Q.Box.Widen(Q.V[size_t(k)]);
    }
    if (Q.Count < 3) Q.Box = TBox::Everything();
    return Q;
}

// The count is clamped to 0..MaxPolygons. One polygon with fewer than three vertices makes the
// whole piece's box Everything.
TPlacedFishka PlaceFishka(const TFishkaType& T, int32_t X, int32_t Y) {
    TPlacedFishka F;
    F.Count = T.Count < 0 ? 0 : (T.Count < MaxPolygons ? T.Count : MaxPolygons);
    for (int p = 0; p < F.Count; ++p) {
        F.Polygons[size_t(p)] = PlacePolygon(T.Polygons[size_t(p)], X, Y);
        F.Box.Widen(F.Polygons[size_t(p)].Box);
    }
    return F;
}

// Needs a convex polygon, as the point must lie on the inner side of each edge. For the edge
// (0,0)-(10,0), point (5,5) gives 50 and passes, while (5,-1) gives -10 and fails.
bool InsidePolygon(const TVertex* V, size_t Count, int16_t X, int16_t Y) {
    for (size_t k = 0; k < Count; ++k) {
        const TVertex A = V[k];
        const TVertex B = V[(k + 1) % Count];
        // Differences of 16-bit values reach 65535, and their product overflows 32 bits, hence the
        // widening before the multiplication.
        const int64_t Cross = int64_t(Y - A.Y) * (B.X - A.X) - int64_t(X - A.X) * (B.Y - A.Y);
        if (Cross < 0) return false;
    }
    return true;
}
