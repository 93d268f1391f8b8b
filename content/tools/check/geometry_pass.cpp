// The tiling and the piece types, on a level made of the whole tiling.
#include <algorithm>

#include "check.h"

namespace {

const std::string FishesTable = "TriSqrFishes.dat";
const std::string TypesTable = "TriSqrFishkaTypes.dat";
// Anchors nearer than this (squared) would let one piece corner snap to either.
constexpr int32_t NearSquared = 272;

// Clockwise on screen and convex: the game's inside test holds for every vertex, and the
// area (positive for clockwise with Y down) is not empty.
bool ClockwiseConvex(const TDDForm& F, const TPoints& P) {
    int64_t Area = 0;
    for (size_t k = 0; k < P.size(); ++k) {
        const TVertex A = P[k], B = P[(k + 1) % P.size()];
        Area += int64_t(A.X) * B.Y - int64_t(B.X) * A.Y;
    }
    if (Area <= 0) return false;
    return std::all_of(P.begin(), P.end(),
                       [&](const TVertex& V) { return F.PointInPolygon(P, V.X, V.Y); });
}

void UseWholeTiling(TDDForm& F, int32_t Zone) {
    F.Level.Cells.clear();
    for (size_t i = 0; i < F.Fishes.size(); ++i) F.Level.Cells.push_back(int32_t(i));
    F.Level.Owners.assign(F.Fishes.size(), -1);
    F.Level.Zones.assign(F.Fishes.size(), Zone);
}

void CheckCells(TChecker& C) {
    TDDForm& F = C.Form;
    UseWholeTiling(F, 1);
    std::vector<TVertex> Anchors;
    for (size_t i = 0; i < F.Fishes.size(); ++i) {
        if (!ClockwiseConvex(F, F.CellVertices(int(i))))
            C.Report.Fail(FishesTable,
                          "cell " + std::to_string(i) + " is not convex and clockwise");
        Anchors.push_back(F.CellAnchor(int(i)));
    }
    for (size_t i = 0; i < Anchors.size(); ++i)
        for (size_t j = i + 1; j < Anchors.size(); ++j) {
            const int32_t DX = Anchors[i].X - Anchors[j].X, DY = Anchors[i].Y - Anchors[j].Y;
            if (DX * DX + DY * DY <= NearSquared)
                C.Report.Fail(FishesTable, "anchors of cells " + std::to_string(i) + " and " +
                                               std::to_string(j) + " lie within 16 pixels");
        }
}

void CheckChains(TChecker& C) {
    const TDDForm& F = C.Form;
    for (size_t t = 0; t < F.FishkaTypes.size(); ++t) {
        const TFishkaType& T = F.FishkaTypes[t];
        if (T.Name.empty()) continue;
        int32_t X = F.FindFishkaType(T.NextName);
        size_t Steps = 0;
        for (; X >= 0 && X != int32_t(t) && Steps < F.FishkaTypes.size(); ++Steps) {
            if (F.FishkaTypes[size_t(X)].Count != T.Count)
                C.Report.Fail(TypesTable,
                              "type " + T.Name + ": a turn of it has another cell count");
            X = F.FindFishkaType(F.FishkaTypes[size_t(X)].NextName);
        }
        if (X != int32_t(t))
            C.Report.Fail(TypesTable, "type " + T.Name + ": the rotation chain does not close");
    }
}

// A type lies exactly on the tiling somewhere: put with its first polygon on a cell of that
// shape, it fits, snaps to where it stands, and every polygon's anchor is its cell's.
bool FitsExactly(TDDForm& F, int32_t Type) {
    const TFishkaType& T = F.FishkaTypes[size_t(Type)];
    const TFishkaPolygon& First = T.Polygons[0];
    for (size_t c = 0; c < F.Level.Cells.size(); ++c) {
        if (F.Fishes[c].Shape != First.Shape) continue;
        const TVertex A = F.CellAnchor(int(c));
        F.Fishkas = {
            TFishka{A.X - int16_t(First.AnchorX), A.Y - int16_t(First.AnchorY), Type, -1, 0}};
        TVertex Snapped;
        std::vector<int> Cells;
        if (!F.CanPutOnLevel(0, Snapped, Cells)) continue;
        bool Exact = Snapped.X == F.Fishkas[0].X && Snapped.Y == F.Fishkas[0].Y;
        for (int p = 0; p < T.Count; ++p) {
            const TVertex CA = F.CellAnchor(Cells[size_t(p)]);
            Exact = Exact && CA.X - int16_t(T.Polygons[size_t(p)].AnchorX) == F.Fishkas[0].X &&
                    CA.Y - int16_t(T.Polygons[size_t(p)].AnchorY) == F.Fishkas[0].Y;
        }
        if (Exact) return true;
    }
    return false;
}

void CheckPieces(TChecker& C) {
    TDDForm& F = C.Form;
    UseWholeTiling(F, 1);
    for (size_t r = 0; r < F.FishkaTypesOld.size(); ++r) {
        const TFishkaTypeOld& Old = F.FishkaTypesOld[r];
        const std::string Record = "record " + std::to_string(r) + " (" + Old.Name + ")";
        for (int p = 0; p < Old.Count; ++p) {
            const TFishkaPolygon& P = Old.Polygons[size_t(p)];
            const TPoints Poly(P.Vertices.begin(), P.Vertices.begin() + P.VertexCount);
            if (!ClockwiseConvex(F, Poly))
                C.Report.Fail(TypesTable, Record + ": polygon " + std::to_string(p + 1) +
                                              " is not convex and clockwise");
        }
        const int32_t Type = F.FindFishkaType(Old.Name + "1");  // zone 1: every stem has it
        if (Type < 0) continue;                                 // reported as a name
        if (!FitsExactly(F, Type))
            C.Report.Fail(TypesTable, Record + ": lies exactly on no place of the tiling");
    }
    // The picture spans the polygons: the scatter and the drawing take its size.
    for (const TFishkaType& T : F.FishkaTypes) {
        const TImageRows* Image = C.Picture(T.Image);
        if (T.Name.empty() || !Image) continue;
        for (int p = 0; p < T.Count; ++p)
            for (int k = 0; k < T.Polygons[size_t(p)].VertexCount; ++k) {
                const TVertex V = T.Polygons[size_t(p)].Vertices[size_t(k)];
                if (V.X < 0 || V.Y < 0 || V.X >= Image->Width || V.Y >= Image->Height) {
                    C.Report.Fail(T.Image, "does not cover type " + T.Name + "'s cells");
                    p = T.Count;
                    break;
                }
            }
    }
    F.Fishkas.clear();
}

}  // namespace

void CheckGeometry(TChecker& C) {
    CheckCells(C);
    CheckChains(C);
    CheckPieces(C);
}
