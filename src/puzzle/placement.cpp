// Geometric tests on pieces and cells: hit tests, fitting and snapping, adjacency.
#include <cmath>

#include "shell/dd_form.h"

namespace {

// Two points are near when their rounded distance is at most 16 pixels; with whole
// squared distances that is exactly dx^2 + dy^2 <= 272.
constexpr int32_t NearSquared = 272;

// Far corners of the 16-bit range lie more than 32 bits of squared distance apart.
int64_t SquaredDistance(TVertex A, TVertex B) {
    const int64_t DX = A.X - B.X;
    const int64_t DY = A.Y - B.Y;
    return DX * DX + DY * DY;
}

}  // namespace

const TFishkaType& TDDForm::FishkaTypeOf(int32_t Type) const {
    static const TFishkaType Empty;
    if (Type < 0 || static_cast<size_t>(Type) >= FishkaTypes.size()) return Empty;
    return FishkaTypes[static_cast<size_t>(Type)];
}

TPoints TDDForm::PolygonVertices(int32_t Fishka, int Polygon) const {
    const TFishka& F = Fishkas.at(static_cast<size_t>(Fishka));
    const TFishkaPolygon& P = FishkaTypeOf(F.Type).Polygons.at(static_cast<size_t>(Polygon - 1));
    TPoints List;
    for (int k = 0; k < P.VertexCount && k < 4; ++k)
        List.push_back({static_cast<int16_t>(F.X + P.Vertices[k].X),
                        static_cast<int16_t>(F.Y + P.Vertices[k].Y)});
    return List;
}

TPoints TDDForm::CellVertices(int Cell) const {
    const TFish& C = Fishes.at(static_cast<size_t>(Level.Cells.at(static_cast<size_t>(Cell))));
    TPoints List;
    for (int k = 0; k < C.VertexCount && k < 4; ++k) List.push_back(Points.at(C.Vertices[k]));
    return List;
}

TVertex TDDForm::CellAnchor(int Cell) const {
    const TFish& C = Fishes.at(static_cast<size_t>(Level.Cells.at(static_cast<size_t>(Cell))));
    const TFragType& S = FragTypes.at(static_cast<size_t>(C.Shape - 1));
    return {Points.at(C.Vertices.at(static_cast<size_t>(S.XVertex - 1))).X,
            Points.at(C.Vertices.at(static_cast<size_t>(S.YVertex - 1))).Y};
}

bool TDDForm::PointInPolygon(const TPoints& Polygon, int16_t X, int16_t Y) const {
    const size_t N = Polygon.size();
    for (size_t k = 0; k < N; ++k) {
        const TVertex A = Polygon[k];
        const TVertex B = Polygon[(k + 1) % N];
        const int64_t Cross = int64_t(Y - A.Y) * (B.X - A.X) - int64_t(X - A.X) * (B.Y - A.Y);
        if (Cross < 0) return false;
    }
    return true;
}

int32_t TDDForm::FishkaAtPoint(int32_t X, int32_t Y) const {
    int32_t Result = -1;
    for (size_t f = 0; f < Fishkas.size(); ++f) {
        const int Count = FishkaTypeOf(Fishkas[f].Type).Count;
        for (int p = 1; p <= Count; ++p) {
            if (PointInPolygon(PolygonVertices(int32_t(f), p), int16_t(X), int16_t(Y))) {
                Result = int32_t(f);
                break;
            }
        }
    }
    return Result;
}

int32_t TDDForm::PointDistance(TVertex A, TVertex B) const {
    return static_cast<int32_t>(std::lrint(std::sqrt(double(SquaredDistance(A, B)))));
}

bool TDDForm::NearAnyPoint(TVertex P, const TPoints& List) const {
    for (const TVertex& V : List)
        if (SquaredDistance(P, V) <= NearSquared) return true;
    return false;
}

bool TDDForm::PolygonMatches(const TPoints& P, const TPoints& C) const {
    if (P.size() != C.size()) return false;
    for (const TVertex& V : P)
        if (!NearAnyPoint(V, C)) return false;
    return true;
}

int TDDForm::FindCellOfPolygon(const TPoints& Polygon) const {
    for (size_t i = 0; i < Level.Cells.size(); ++i)
        if (PolygonMatches(Polygon, CellVertices(int(i)))) return int(i);
    return -1;
}

void TDDForm::LiftFishka(int32_t Fishka) {
    const int Count = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Count;
    for (int p = 1; p <= Count; ++p) {
        const int Cell = FindCellOfPolygon(PolygonVertices(Fishka, p));
        if (Cell >= 0) Level.Owners.at(size_t(Cell)) = -1;
    }
}

bool TDDForm::CanPutOnLevel(int32_t Fishka, TVertex& Snapped, std::vector<int>& CellsOut) const {
    const TFishkaType& T = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type);
    CellsOut.assign(size_t(T.Count), -1);
    for (int p = 1; p <= T.Count; ++p) {
        const TFishkaPolygon& P = T.Polygons[size_t(p - 1)];
        const int Cell = FindCellOfPolygon(PolygonVertices(Fishka, p));
        if (Cell < 0) return false;
        if (!T.AllowsZone(Level.Zones.at(size_t(Cell)))) return false;
        const TFish& C = Fishes.at(size_t(Level.Cells[size_t(Cell)]));
        if (C.Shape != P.Shape || Level.Owners.at(size_t(Cell)) >= 0) return false;
        const TVertex A = CellAnchor(Cell);
        Snapped = {int16_t(A.X - int16_t(P.AnchorX)), int16_t(A.Y - int16_t(P.AnchorY))};
        CellsOut[size_t(p - 1)] = Cell;
    }
    return true;
}

bool TDDForm::CanPutOnLevel(int32_t Fishka) const {
    TVertex Snapped;
    std::vector<int> Cells;
    return CanPutOnLevel(Fishka, Snapped, Cells);
}

bool TDDForm::PutOnLevelHere(int32_t Fishka) {
    TVertex Snapped;
    std::vector<int> Cells;
    if (!CanPutOnLevel(Fishka, Snapped, Cells)) return false;
    Fishkas[size_t(Fishka)].State = 1;
    for (int Cell : Cells) Level.Owners[size_t(Cell)] = Fishka;
    return true;
}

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

bool AnyVertexInside(const TDDForm& Form, const TPoints& Of, const TPoints& In) {
    for (const TVertex& V : Of)
        if (Form.PointInPolygon(In, V.X, V.Y)) return true;
    return false;
}

}  // namespace

bool TDDForm::FishkaOverlapsBoard(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const int Count = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Count;
    for (size_t c = 0; c < Level.Cells.size(); ++c) {
        const TPoints Cell = CellVertices(int(c));
        for (int p = 1; p <= Count; ++p) {
            const TPoints Poly = PolygonVertices(Fishka, p);
            if (AnyVertexInside(*this, Poly, Cell) || AnyVertexInside(*this, Cell, Poly))
                return true;
        }
    }
    return false;
}

bool TDDForm::FishkaOutOfField(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const int Count = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Count;
    for (int p = 1; p <= Count; ++p)
        for (const TVertex& V : PolygonVertices(Fishka, p))
            if (PointInRect(Level.StatusRect, TPoint{V.X, V.Y}) || V.X < 4 || V.Y < 4 || V.Y > 595)
                return true;
    return false;
}

bool TDDForm::FishkaOverlapsFishkas(int32_t Fishka) const {
    if (Fishka < 0) return false;
    const int Count = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type).Count;
    for (int p = 1; p <= Count; ++p) {
        const TPoints Poly = PolygonVertices(Fishka, p);
        for (size_t g = 0; g < Fishkas.size(); ++g) {
            if (int32_t(g) == Fishka) continue;
            const int OtherCount = FishkaTypeOf(Fishkas[g].Type).Count;
            for (int q = 1; q <= OtherCount; ++q) {
                const TPoints Other = PolygonVertices(int32_t(g), q);
                if (AnyVertexInside(*this, Other, Poly) || AnyVertexInside(*this, Poly, Other))
                    return true;
            }
        }
    }
    return false;
}

bool TDDForm::LooseFishkaFits(int32_t Fishka) const {
    return !FishkaOutOfField(Fishka) && !FishkaOverlapsFishkas(Fishka) &&
           !FishkaOverlapsBoard(Fishka);
}

bool TDDForm::FishkasAdjacent(int32_t A, int32_t B) const {
    const int CountA = FishkaTypeOf(Fishkas.at(size_t(A)).Type).Count;
    const int CountB = FishkaTypeOf(Fishkas.at(size_t(B)).Type).Count;
    for (int p = 1; p <= CountA; ++p) {
        const TPoints PA = PolygonVertices(A, p);
        for (int q = 1; q <= CountB; ++q) {
            int Shared = 0;
            for (const TVertex& U : PolygonVertices(B, q))
                for (const TVertex& V : PA)
                    if (U.X == V.X && U.Y == V.Y) ++Shared;
            if (Shared >= 2) return true;
        }
    }
    return false;
}
