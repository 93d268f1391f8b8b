// Geometric tests on pieces and cells: hit tests, fitting and snapping, adjacency.
#include <algorithm>
#include <cmath>

#include "shell/dd_form.h"

namespace {

// Far corners of the 16-bit range lie more than 32 bits of squared distance apart.
int64_t SquaredDistance(TVertex A, TVertex B) {
    // The 16-bit operands are subtracted as int and widened before squaring. From (-32768, -32768)
    // to (32767, 32767) each difference is 65535, and the two squares add up to 8589672450, past
    // 32 bits.
    const int64_t DX = A.X - B.X;
    const int64_t DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

}  // namespace

// An index outside the table yields one shared empty type whose Count is 0, so loops over its
// polygons do not run and callers need no check of their own. A reference into FishkaTypes lasts
// only until the table is assigned anew.
const TFishkaType& TDDForm::FishkaTypeOf(int32_t Type) const {
    static const TFishkaType Empty;
    if (Type < 0 || static_cast<size_t>(Type) >= FishkaTypes.size()) return Empty;
    return FishkaTypes[static_cast<size_t>(Type)];
}

// Polygon counts from 1: a 0 becomes a huge index and at() throws, as it does for a bad piece. The
// sums are cut to 16 bits, so positions must stay within that range.
TPoints TDDForm::PolygonVertices(int32_t Fishka, int Polygon) const {
    const TFishka& F = Fishkas.at(static_cast<size_t>(Fishka));
    const TFishkaPolygon& P = FishkaTypeOf(F.Type).Polygons.at(static_cast<size_t>(Polygon - 1));
    TPoints List;
    for (int k = 0; k < P.VertexCount && k < 4; ++k)
        List.push_back({static_cast<int16_t>(F.X + P.Vertices[k].X),
                        static_cast<int16_t>(F.Y + P.Vertices[k].Y)});
    return List;
}

// Three tables are walked here: Level.Cells turns the level's cell number into an index into
// Fishes, whose vertices are in turn indexes into Points.
TPoints TDDForm::CellVertices(int Cell) const {
    const TFish& C = Fishes.at(static_cast<size_t>(Level.Cells.at(static_cast<size_t>(Cell))));
    TPoints List;
    for (int k = 0; k < C.VertexCount && k < 4; ++k) List.push_back(Points.at(C.Vertices[k]));
    return List;
}

// The anchor takes its X from one vertex and its Y from another, so it need not be a corner of the
// cell. With XVertex 1 at (10, 40) and YVertex 3 at (50, 80) it is (10, 80). Shape and both vertex
// numbers count from 1.
TVertex TDDForm::CellAnchor(int Cell) const {
    const TFish& C = Fishes.at(static_cast<size_t>(Level.Cells.at(static_cast<size_t>(Cell))));
    const TFragType& S = FragTypes.at(static_cast<size_t>(C.Shape - 1));
    return {Points.at(C.Vertices.at(static_cast<size_t>(S.XVertex - 1))).X,
            Points.at(C.Vertices.at(static_cast<size_t>(S.YVertex - 1))).Y};
}

bool TDDForm::PointInPolygon(const TPoints& Polygon, int16_t X, int16_t Y) const {
    return InsidePolygon(Polygon.data(), Polygon.size(), X, Y);
}

// The last piece in the array that holds the point wins, since a later hit replaces an earlier
// one. The break leaves only the polygon loop; -1 means no piece was hit.
int32_t TDDForm::FishkaAtPoint(int32_t X, int32_t Y) const {
    int32_t Result = -1;
    for (size_t f = 0; f < Fishkas.size(); ++f) {
        const TPlacedFishka P =
            PlaceFishka(FishkaTypeOf(Fishkas[f].Type), Fishkas[f].X, Fishkas[f].Y);
        for (int p = 0; p < P.Count; ++p) {
            const TPolygon4& Q = P.Polygons[size_t(p)];
            if (InsidePolygon(Q.V.data(), Q.Count, int16_t(X), int16_t(Y))) {
                Result = int32_t(f);
                break;
            }
        }
    }
    return Result;
}

// Rounded to the nearest whole pixel, not cut: (0, 0) to (2, 2) is 2.83 and gives 3.
int32_t TDDForm::PointDistance(TVertex A, TVertex B) const {
    return static_cast<int32_t>(std::lrint(std::sqrt(double(SquaredDistance(A, B)))));
}

bool TDDForm::NearAnyPoint(TVertex P, const TPoints& List) const {
    for (const TVertex& V : List)
        if (NearPoints(P, V)) return true;
    return false;
}

// Neither the order of the vertices nor the starting one matters. The sizes must agree, but one
// vertex of C may answer for several of P.
bool TDDForm::PolygonMatches(const TPoints& P, const TPoints& C) const {
    if (P.size() != C.size()) return false;
    for (const TVertex& V : P)
        if (!NearAnyPoint(V, C)) return false;
    return true;
}

// Built on demand and again once Holds rejects the current level, cells or points, so callers
// should fetch it here each time instead of keeping it across a level change.
const TCellLookup& TDDForm::LevelCells() const {
    if (!CellLookup.Holds(Level, Fishes, Points)) CellLookup.Build(Level, Fishes, Points);
    return CellLookup;
}

int TDDForm::FindCellOfPolygon(const TPoints& Polygon) const {
    // The check also bounds the copy into the fixed array below.
    if (Polygon.size() > 4) return -1;  // no cell has that many vertices
    TPolygon4 P;
    P.Count = uint8_t(Polygon.size());
    std::copy(Polygon.begin(), Polygon.end(), P.V.begin());
    return LevelCells().FindCell(P);
}

// The cells are found again from the piece's position, so this must run before the piece is moved
// or turned. Only the owners are cleared; State stays as it is.
void TDDForm::LiftFishka(int32_t Fishka) {
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TCellLookup& Cells = LevelCells();
    const TFishkaType& T = FishkaTypeOf(F.Type);
    const int Count = std::min(T.Count, MaxPolygons);
    for (int p = 0; p < Count; ++p) {
        const int Cell = Cells.FindCell(PlacePolygon(T.Polygons[size_t(p)], F.X, F.Y));
        if (Cell >= 0) Level.Owners.at(size_t(Cell)) = -1;
    }
}

// Stops at the first polygon that fails. Fit.Count then tells how many passed before it, and only
// that many entries of Fit.Cells are valid: a piece of three whose third polygon misses returns
// false with Count 2. A type without polygons fits trivially and leaves Snapped unset.
bool TDDForm::FitFishka(const TCellLookup& Cells, const TFishkaType& T, int32_t X, int32_t Y,
                        TFishkaFit& Fit) const {
    Fit.Count = 0;
    const int Count = std::min(T.Count, MaxPolygons);
    for (int p = 0; p < Count; ++p) {
        const TFishkaPolygon& P = T.Polygons[size_t(p)];
        const int Cell = Cells.FindCell(PlacePolygon(P, X, Y));
        if (Cell < 0) return false;
        if (!T.AllowsZone(Level.Zones.at(size_t(Cell)))) return false;
        const TFish& C = Fishes[size_t(Level.Cells[size_t(Cell)])];
        // Any owner from 0 up blocks the cell, even the piece being tested, so a piece lying on
        // the level has to be lifted first.
        if (C.Shape != P.Shape || Level.Owners.at(size_t(Cell)) >= 0) return false;
        const TVertex A = CellAnchor(Cell);
        // The piece position that would bring this polygon's anchor onto the cell's. Cell anchor
        // (120, 80) and polygon anchor (20, -5) give (100, 85). The last polygon that passes
        // decides.
        Fit.Snapped = {int16_t(A.X - int16_t(P.AnchorX)), int16_t(A.Y - int16_t(P.AnchorY))};
        Fit.Cells[size_t(p)] = Cell;
        Fit.Count = p + 1;
    }
    return true;
}

bool TDDForm::CanPutOnLevel(int32_t Fishka, TVertex& Snapped, std::vector<int>& CellsOut) const {
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TFishkaType& T = FishkaTypeOf(F.Type);
    TFishkaFit Fit;
    const bool Fits = FitFishka(LevelCells(), T, F.X, F.Y, Fit);
    // One entry per polygon of the type, -1 for those that failed or were not reached.
    CellsOut.assign(size_t(std::max(T.Count, 0)), -1);
    std::copy(Fit.Cells.begin(), Fit.Cells.begin() + Fit.Count, CellsOut.begin());
    // With no polygon placed the caller's Snapped stays untouched.
    if (Fit.Count > 0) Snapped = Fit.Snapped;
    return Fits;
}

bool TDDForm::CanPutOnLevel(int32_t Fishka) const {
    const TFishka& F = Fishkas.at(size_t(Fishka));
    TFishkaFit Fit;
    return FitFishka(LevelCells(), FishkaTypeOf(F.Type), F.X, F.Y, Fit);
}

// Owners and State change only after every polygon has passed, so a refused piece claims no cells.
// The piece is not moved to the snapped position.
bool TDDForm::PutOnLevelHere(int32_t Fishka) {
    const TFishka& F = Fishkas.at(size_t(Fishka));
    TFishkaFit Fit;
    if (!FitFishka(LevelCells(), FishkaTypeOf(F.Type), F.X, F.Y, Fit)) return false;
    Fishkas[size_t(Fishka)].State = 1;
    for (int p = 0; p < Fit.Count; ++p) Level.Owners[size_t(Fit.Cells[size_t(p)])] = Fishka;
    return true;
}

// The mean of all polygon vertices, relative to the piece position, so callers add X and Y
// themselves. A corner shared by two polygons counts twice.
void TDDForm::GetFishkaCenter(int32_t Fishka, TPoint& Center) const {
    const TFishkaType& T = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type);
    int32_t SX = 0, SY = 0, N = 0;
    for (int p = 0; p < T.Count; ++p)
        for (int k = 0; k < T.Polygons[size_t(p)].VertexCount && k < 4; ++k) {
            SX += T.Polygons[size_t(p)].Vertices[size_t(k)].X;
            SY += T.Polygons[size_t(p)].Vertices[size_t(k)].Y;
            ++N;
        }
    // A type without vertices has no mean; its position is the best centre there is.
    Center = N > 0 ? TPoint{SX / N, SY / N} : TPoint{0, 0};
}

namespace {

bool AnyVertexInside(const TPolygon4& Of, const TPolygon4& In) {
    for (int k = 0; k < Of.Count; ++k)
        if (InsidePolygon(In.V.data(), In.Count, Of.V[size_t(k)].X, Of.V[size_t(k)].Y)) return true;
    return false;
}

// Twice the signed area: positive for the tables' polygons, which run clockwise on screen.
int64_t Winding(const TPolygon4& P) {
    // A square (0, 0), (10, 0), (10, 10), (0, 10) sums to 200, twice its area of 100. The products
    // are 64-bit because their difference can reach 2^31.
    int64_t W = 0;
    for (int k = 0; k < P.Count; ++k) {
        const TVertex A = P.V[size_t(k)], B = P.V[size_t((k + 1) % P.Count)];
        W += int64_t(A.X) * B.Y - int64_t(B.X) * A.Y;
    }
    return W;
}

// Some edge of the convex polygon A has all of B strictly on its outer side.
bool EdgeSeparates(const TPolygon4& A, const TPolygon4& B) {
    // Flips the sign for polygons that run the other way, so that a negative product below means
    // outside for both.
    const int64_t Side = Winding(A) > 0 ? 1 : -1;
    for (int k = 0; k < A.Count; ++k) {
        const TVertex P = A.V[size_t(k)], Q = A.V[size_t((k + 1) % A.Count)];
        bool AllOut = true;
        for (int j = 0; j < B.Count && AllOut; ++j) {
            const TVertex V = B.V[size_t(j)];
            const int64_t Cross =
                int64_t(V.Y - P.Y) * (Q.X - P.X) - int64_t(V.X - P.X) * (Q.Y - P.Y);
            // Strict, so a vertex on the edge's line is not outside and touching polygons count as
            // overlapping. For the edge (0, 0) to (10, 0) of a clockwise polygon, (5, -3) gives
            // -30 and is out, (5, 0) gives 0 and is not.
            AllOut = Side * Cross < 0;
        }
        if (AllOut) return true;
    }
    return false;
}

// Two polygons overlap when they share area or touch. Crossing polygons need not hold a
// vertex of each other (two tilted squares, a star of two triangles): two convex polygons
// lie apart exactly when an edge of one has the other wholly outside it. A polygon without
// area keeps to the vertex test alone, whose inside test holds only points of its box.
bool PolygonsOverlap(const TPolygon4& A, const TPolygon4& B) {
    if (!A.Box.Meets(B.Box)) return false;
    // Both directions are needed: a small polygon wholly inside a large one holds none of the
    // large one's vertices.
    if (AnyVertexInside(A, B) || AnyVertexInside(B, A)) return true;
    if (A.Count < 3 || B.Count < 3 || Winding(A) == 0 || Winding(B) == 0) return false;
    return !EdgeSeparates(A, B) && !EdgeSeparates(B, A);
}

}  // namespace

// Free and owned cells count alike. A negative index stands for no piece and overlaps nothing.
bool TDDForm::FishkaOverlapsBoard(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TPlacedFishka P = PlaceFishka(FishkaTypeOf(F.Type), F.X, F.Y);
    const TCellLookup& Cells = LevelCells();
    if (!P.Box.Meets(Cells.Bounds())) return false;
    for (size_t c = 0; c < Cells.Size(); ++c) {
        const TPolygon4& Cell = Cells.Cell(c);
        if (!P.Box.Meets(Cell.Box)) continue;
        for (int p = 0; p < P.Count; ++p)
            if (PolygonsOverlap(P.Polygons[size_t(p)], Cell)) return true;
    }
    return false;
}

namespace {

// The squared distance from V to the segment from A to B.
double SquaredToSegment(TVertex V, TVertex A, TVertex B) {
    const double DX = B.X - A.X, DY = B.Y - A.Y, PX = V.X - A.X, PY = V.Y - A.Y;
    const double Length = DX * DX + DY * DY;
    // The clamp keeps the nearest point on the segment: for (0, 0) to (10, 0), the vertex (13, 4)
    // gives 1.3, cut to 1, and a squared distance of 25. A segment of no length is measured as the
    // point A.
    const double T = Length > 0 ? std::clamp((PX * DX + PY * DY) / Length, 0.0, 1.0) : 0.0;
    const double EX = PX - T * DX, EY = PY - T * DY;
    return EX * EX + EY * EY;
}

// Two polygons that do not overlap lie as near as the nearest vertex of one to an edge of
// the other.
bool PolygonsNear(const TPolygon4& A, const TPolygon4& B, int32_t Margin) {
    const TBox Grown{A.Box.Left - Margin, A.Box.Top - Margin, A.Box.Right + Margin,
                     A.Box.Bottom + Margin};
    if (!Grown.Meets(B.Box)) return false;
    if (PolygonsOverlap(A, B)) return true;
    // Compared squared and strictly: at Margin 5 a gap of exactly 5 is not near, and at Margin 0
    // only overlap counts.
    const double Limit = double(Margin) * Margin;
    // The nearest vertex may belong to either polygon, so the second pass swaps the roles.
    for (int Pass = 0; Pass < 2; ++Pass) {
        const TPolygon4& From = Pass ? B : A;
        const TPolygon4& To = Pass ? A : B;
        for (int k = 0; k < From.Count; ++k)
            for (int j = 0; j < To.Count; ++j)
                if (SquaredToSegment(From.V[size_t(k)], To.V[size_t(j)],
                                     To.V[size_t((j + 1) % To.Count)]) < Limit)
                    return true;
    }
    return false;
}

}  // namespace

bool TDDForm::FishkaNearBoard(int32_t Fishka, int32_t Margin) const {
    if (Fishka < 0) return false;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TPlacedFishka P = PlaceFishka(FishkaTypeOf(F.Type), F.X, F.Y);
    const TCellLookup& Cells = LevelCells();
    // Grown by the margin, or the box tests would drop cells that lie close without meeting the
    // piece.
    const TBox Grown{P.Box.Left - Margin, P.Box.Top - Margin, P.Box.Right + Margin,
                     P.Box.Bottom + Margin};
    if (!Grown.Meets(Cells.Bounds())) return false;
    for (size_t c = 0; c < Cells.Size(); ++c) {
        const TPolygon4& Cell = Cells.Cell(c);
        if (!Grown.Meets(Cell.Box)) continue;
        for (int p = 0; p < P.Count; ++p)
            if (PolygonsNear(P.Polygons[size_t(p)], Cell, Margin)) return true;
    }
    return false;
}

bool TDDForm::FishkaOutOfField(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TPlacedFishka P = PlaceFishka(FishkaTypeOf(F.Type), F.X, F.Y);
    for (int p = 0; p < P.Count; ++p)
        for (int k = 0; k < P.Polygons[size_t(p)].Count; ++k) {
            const TVertex V = P.Polygons[size_t(p)].V[size_t(k)];
            // The limits themselves are still inside: X 4 and Y 595 pass, X 3 and Y 596 do not.
            if (PointInRect(Level.StatusRect, TPoint{V.X, V.Y}) || V.X < 4 || V.Y < 4 || V.Y > 595)
                return true;
        }
    return false;
}

bool TDDForm::FishkaOverlapsFishkas(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const TFishka& F = Fishkas.at(size_t(Fishka));
    const TPlacedFishka P = PlaceFishka(FishkaTypeOf(F.Type), F.X, F.Y);
    for (size_t g = 0; g < Fishkas.size(); ++g) {
        // A piece would otherwise overlap itself.
        if (int32_t(g) == Fishka) continue;
        const TPlacedFishka Other =
            PlaceFishka(FishkaTypeOf(Fishkas[g].Type), Fishkas[g].X, Fishkas[g].Y);
        if (!P.Box.Meets(Other.Box)) continue;
        for (int p = 0; p < P.Count; ++p)
            for (int q = 0; q < Other.Count; ++q)
                if (PolygonsOverlap(P.Polygons[size_t(p)], Other.Polygons[size_t(q)])) return true;
    }
    return false;
}

// Touching another piece or a cell already refuses the place, as the overlap tests count contact.
bool TDDForm::LooseFishkaFits(int32_t Fishka) const {
    return !FishkaOutOfField(Fishka) && !FishkaOverlapsFishkas(Fishka) &&
           !FishkaOverlapsBoard(Fishka);
}

// Adjacent means that one polygon of each piece share two vertices, an edge and not just a corner.
// Coordinates must be equal to the pixel, so the pieces have to be snapped first.
bool TDDForm::FishkasAdjacent(int32_t A, int32_t B) const {
    const TFishka& FA = Fishkas.at(size_t(A));
    const TFishka& FB = Fishkas.at(size_t(B));
    const TPlacedFishka PA = PlaceFishka(FishkaTypeOf(FA.Type), FA.X, FA.Y);
    const TPlacedFishka PB = PlaceFishka(FishkaTypeOf(FB.Type), FB.X, FB.Y);
    if (!PA.Box.Meets(PB.Box)) return false;  // a shared vertex lies in both boxes
    for (int p = 0; p < PA.Count; ++p)
        for (int q = 0; q < PB.Count; ++q) {
            const TPolygon4& U = PB.Polygons[size_t(q)];
            const TPolygon4& V = PA.Polygons[size_t(p)];
            // Counted anew for each pair of polygons, so single corners shared by different pairs
            // do not add up to an edge.
            int Shared = 0;
            for (int i = 0; i < U.Count; ++i)
                for (int j = 0; j < V.Count; ++j)
                    if (U.V[size_t(i)].X == V.V[size_t(j)].X &&
                        U.V[size_t(i)].Y == V.V[size_t(j)].Y)
                        ++Shared;
            if (Shared >= 2) return true;
        }
    return false;
}
