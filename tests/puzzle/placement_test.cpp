/*
 * Checks the geometry that decides where a piece may lie. The tests build on one another: distance
 * between points, then matching a piece's polygons to level cells within that distance, then the
 * overlap, border and adjacency tests for pieces. A fresh form gets cells first, then types, then
 * pieces, which name their type by its index. The last tests compare the cell look-up with a plain
 * scan and change the level between calls.
 */
#include <gtest/gtest.h>

#include "fixture.h"

TEST(Placement, NearMeansRoundedDistanceAtMostSixteen) {
    TDDForm Form;
    struct Case {
        int DX, DY;
        bool Near;
    };
    // The distance is rounded before it is compared with 16. Offset (16, 4) gives 16.49, which
    // rounds to 16 and is near; (16, 5) gives 16.76 and (12, 12) gives 16.97, both rounding to 17;
    // (-11, -11) gives 15.56, again 16.
    for (const Case& C : {Case{16, 4, true}, Case{16, 5, false}, Case{12, 12, false},
                          Case{0, 16, true}, Case{-11, -11, true}}) {
        const TVertex A{100, 100}, B{int16_t(100 + C.DX), int16_t(100 + C.DY)};
        EXPECT_EQ(Form.NearAnyPoint(A, {B}), C.Near) << C.DX << "," << C.DY;
        EXPECT_EQ(Form.PointDistance(A, B) <= 16, C.Near);
    }
}

// A piece dropped or saved far out, or a damaged tiling table, puts points at the ends of
// the 16-bit range; their squared distance wraps a 32-bit sum round to a small one.
TEST(Placement, PointsAtTheEndsOfTheRangeAreFarApart) {
    TDDForm Form;
    // From A to B the offset is (65535, 362) and the squared sum 4294967269, just 27 short of 2 to
    // the 32nd, so a signed 32-bit sum would read -27. The true root rounds to 65536. C to D is
    // the longest distance the range allows, about 92680.49.
    const TVertex A{-32768, 0}, B{32767, 362}, C{-32768, -32768}, D{32767, 32767};
    EXPECT_FALSE(Form.NearAnyPoint(A, {B}));
    EXPECT_EQ(Form.PointDistance(A, B), 65536);
    EXPECT_EQ(Form.PointDistance(C, D), 92680);
}

TEST(Placement, PieceOffItsPlaceSnapsOntoTheCells) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t P = T.AddPiece(1, 0, 0, false);
    // An offset of (10, -6) is a distance of 11.66, rounded to 12 and so within the snap limit.
    // Every vertex is off by the same amount, so both squares of the domino still match their
    // cells.
    Form.Fishkas[size_t(P)].X += 10;
    Form.Fishkas[size_t(P)].Y -= 6;
    TVertex Snapped;
    std::vector<int> Cells;
    ASSERT_TRUE(Form.CanPutOnLevel(P, Snapped, Cells));
    EXPECT_EQ(Snapped.X, OriginX);
    EXPECT_EQ(Snapped.Y, OriginY);
    EXPECT_EQ(Cells, (std::vector<int>{0, 1}));
}

TEST(Placement, PieceDoesNotFitForbiddenZoneTakenCellOrOtherShape) {
    struct Case {
        const char* What;
        int SecondZone;
        bool SecondTaken;
        int SecondShape;
    };
    for (const Case& C : {Case{"free", 1, false, 1}, Case{"zone 2", 2, false, 1},
                          Case{"taken", 1, true, 1}, Case{"triangle", 1, false, 2}}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddCell(0, 0);
        T.AddCell(1, 0, C.SecondShape, C.SecondZone);
        T.AddStandardTypes();
        // No piece 5 exists here: an owner other than -1 is enough to make the cell taken.
        if (C.SecondTaken) Form.Level.Owners[1] = 5;
        const int32_t P = T.AddPiece(1, 0, 0, false);
        EXPECT_EQ(Form.CanPutOnLevel(P), std::string(C.What) == "free") << C.What;
    }
}

TEST(Placement, PointOnSharedEdgeBelongsToTheLaterPiece) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddStandardTypes();
    T.AddPiece(0, 0, 0, false);
    T.AddPiece(0, 1, 0, false);
    // The edge lies on both squares, so the order in Fishkas decides, and the piece with the
    // higher index wins. A search from the front would return 0 here.
    EXPECT_EQ(Form.FishkaAtPoint(OriginX + Cell, OriginY + 10), 1);
    EXPECT_EQ(Form.FishkaAtPoint(OriginX + 10, OriginY + 10), 0);
    EXPECT_EQ(Form.FishkaAtPoint(OriginX - 1, OriginY), -1);
}

TEST(Placement, FieldBordersAndStatusRectangle) {
    struct Case {
        int X, Y;
        bool Out;
    };
    // The border values themselves are still inside: 4 at the left and top, 595 for the bottom
    // edge of the piece. X has no such limit on the right, as 1000 is accepted; 690 is out because
    // of the status rectangle.
    for (const Case& C : {Case{4, 100, false}, Case{3, 100, true}, Case{100, 595 - Cell, false},
                          Case{100, 596 - Cell, true}, Case{100, 4, false}, Case{100, 3, true},
                          Case{1000, 100, false}, Case{690, 100, true}}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddStandardTypes();
        Form.Fishkas.push_back({C.X, C.Y, 0, -1, 0});
        EXPECT_EQ(Form.FishkaOutOfField(0), C.Out) << C.X << "," << C.Y;
    }
    TDDForm Form;
    // An index of -1 stands for no piece, and the tests must answer false without reading Fishkas,
    // which is empty here.
    EXPECT_FALSE(Form.FishkaOutOfField(-1));
    EXPECT_FALSE(Form.FishkaOverlapsBoard(-1));
    EXPECT_FALSE(Form.FishkaOverlapsFishkas(-1));
}

TEST(Placement, LoosePieceTestsSeeBoardAndOtherPieces) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(1, 1);
    T.AddStandardTypes();
    const int32_t OnBoard = T.AddPiece(0, 0, 0, false);
    // Column 2 leaves a gap of one cell. In column 1 the squares would share an edge, and touching
    // already counts as overlapping.
    const int32_t Beside = T.AddPiece(0, 2, 0, false);
    EXPECT_TRUE(Form.FishkaOverlapsBoard(OnBoard));
    EXPECT_FALSE(Form.FishkaOverlapsBoard(Beside));
    EXPECT_FALSE(Form.FishkaOverlapsFishkas(Beside));
    Form.Fishkas[size_t(Beside)].X -= 70;
    EXPECT_TRUE(Form.FishkaOverlapsFishkas(Beside));
}

// A probe polygon laid against a square or a triangle, once as a cell of the board and once
// as another loose piece. Crossing polygons overlap though no vertex of either lies in the
// other; touching ones overlap too; apart is apart, also when their boxes meet.
TEST(Placement, LoosePieceTestsSeePolygonsThatCrossOrTouch) {
    using TPoly = std::vector<TVertex>;
    const TPoly Square{{0, 0}, {Cell, 0}, {Cell, Cell}, {0, Cell}};
    // With Cell at 48 each corner sticks out 6 pixels past the middle of a side, while the
    // square's own corners stay outside the diamond. A test that only looked for vertices inside
    // the other polygon would miss this crossing.
    const TPoly Diamond{{24, -6}, {54, 24}, {24, 54}, {-6, 24}};
    const TPoly Turned{{32, 32}, {-16, 32}, {32, -16}};  // with the upper-left half, a star
    struct Case {
        const char* What;
        const TPoly* Probe;
        int DX, DY;
        bool OverTriangle;
        bool Overlaps;
    };
    // At (38, 38) the diamond's centre is (62, 62), and the square's corner (48, 48) is 14 + 14 =
    // 28 away, within its reach of 30. At (46, 46) the sum is 44, so they are apart though the
    // boxes share 40 to 48. At (17, 17) the turned triangle starts at x + y = 50, past the slope
    // at 48.
    for (const Case& C : {Case{"tilted square across", &Diamond, 0, 0, false, true},
                          Case{"star of triangles", &Turned, 0, 0, true, true},
                          Case{"corner inside", &Diamond, 38, 38, false, true},
                          Case{"edge to edge", &Square, Cell, 0, false, true},
                          Case{"corner to corner", &Square, Cell, Cell, false, true},
                          Case{"a pixel apart", &Square, Cell + 1, 0, false, false},
                          Case{"boxes meet, corners apart", &Diamond, 46, 46, false, false},
                          Case{"beside the slope", &Turned, 17, 17, true, false}}) {
        for (const bool AsCell : {true, false}) {
            TDDForm Form;
            TTestTiling T(Form);
            TFishkaPolygon Q;
            Q.Shape = 1;
            // The probes have three or four vertices, and the copy fills only that many entries,
            // so the count must go with them.
            Q.VertexCount = uint8_t(C.Probe->size());
            std::copy(C.Probe->begin(), C.Probe->end(), Q.Vertices.begin());
            const int32_t Probe = T.AddType("probe", "probe", {Q});
            const int Shape = C.OverTriangle ? 2 : 1;
            if (AsCell) {
                T.AddCell(0, 0, Shape);
            } else {
                TFishkaPolygon Under = C.OverTriangle ? Triangle(2) : TTestTiling::Square(0, 0);
                T.AddPiece(T.AddType("under", "under", {Under}), 0, 0, false);
            }
            // Pushed directly because AddPiece places by column and row, while the cases need
            // pixel offsets.
            Form.Fishkas.push_back({GridX(0) + C.DX, GridY(0) + C.DY, Probe, -1, 0});
            const int32_t P = int32_t(Form.Fishkas.size() - 1);
            const bool Seen = AsCell ? Form.FishkaOverlapsBoard(P) : Form.FishkaOverlapsFishkas(P);
            EXPECT_EQ(Seen, C.Overlaps) << C.What << (AsCell ? " of a cell" : " of a piece");
            EXPECT_EQ(Form.LooseFishkaFits(P), !C.Overlaps) << C.What;
        }
    }
}

TEST(Placement, AdjacentMeansASharedEdgeNotACorner) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 2);
    T.AddStandardTypes();
    const int32_t A = T.AddPiece(0, 0, 0), B = T.AddPiece(0, 1, 0), D = T.AddPiece(0, 1, 1);
    EXPECT_TRUE(Form.FishkasAdjacent(A, B));
    EXPECT_TRUE(Form.FishkasAdjacent(B, D));
    EXPECT_FALSE(Form.FishkasAdjacent(A, D));
}

TEST(Placement, LiftFreesEveryMatchedCellWhoeverOwnsIt) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t Owner = T.AddPiece(1, 0, 0);
    ASSERT_EQ(Form.Level.Owners, (TIntegers{Owner, Owner}));
    const int32_t Loose = T.AddPiece(0, 1, 0, false);
    // The lift goes by where the piece lies, not by its index in Owners: the loose square covers
    // cell 1, so that cell is freed although the domino owns it, and cell 0 stays.
    Form.LiftFishka(Loose);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{Owner, -1}));
}

TEST(Placement, CentreIsTheMeanOfAllPolygonVertices) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddStandardTypes();
    T.AddType("empty", "empty", {});
    TPoint C;
    // The first piece is a domino of two squares: eight vertices whose X sum to 384 and Y to 192,
    // giving (48, 24). The result is relative to the piece, so its place at 500 plays no part. The
    // second has no vertices and must give zero, overwriting the value left in C.
    Form.Fishkas = {{500, 500, 1, -1, 0}, {0, 0, 3, -1, 0}};
    Form.GetFishkaCenter(0, C);
    EXPECT_EQ(C, (TPoint{48, 24}));
    Form.GetFishkaCenter(1, C);
    EXPECT_EQ(C, (TPoint{0, 0}));
}

// The first cell, in level order, whose vertex list the polygon matches, as the plain scan
// over every cell finds it.
int ScanForCell(const TDDForm& Form, const TPoints& Polygon) {
    for (size_t i = 0; i < Form.Level.Cells.size(); ++i)
        if (Form.PolygonMatches(Polygon, Form.CellVertices(int(i)))) return int(i);
    return -1;
}

TEST(Placement, CellLookUpFindsWhatTheScanFinds) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(3, 2);
    // Both halves of one square, which share three of its vertices, and the same cell listed
    // twice: the first in level order wins. Cells far off and below zero are found too.
    T.AddCell(4, 0, 2);
    T.AddCell(4, 0, 3);
    // The block already holds this cell as index 3; this copy becomes index 8, after the two
    // halves at 6 and 7. The look-up must answer 3.
    T.AddCell(0, 1);
    T.AddCell(-4, -3);
    T.AddCell(9, 6);
    const TPoints Triangle{{0, 0}, {Cell, 0}, {0, Cell}};
    const TPoints Square{{0, 0}, {Cell, 0}, {Cell, Cell}, {0, Cell}};
    int Found = 0;
    // The grid reaches one column and row beyond the outermost cells, and the offsets run past the
    // limit of 16 on both sides, so hits, near misses and empty places are all compared.
    for (const TPoints* Shape : {&Triangle, &Square})
        for (int C = -5; C <= 10; ++C)
            for (int R = -4; R <= 7; ++R)
                for (int DX = -18; DX <= 18; DX += 3)
                    for (int DY = -18; DY <= 18; DY += 4) {
                        TPoints P = *Shape;
                        for (TVertex& V : P) {
                            V.X = int16_t(V.X + OriginX + C * Cell + DX);
                            V.Y = int16_t(V.Y + OriginY + R * Cell + DY);
                        }
                        const int Expected = ScanForCell(Form, P);
                        ASSERT_EQ(Form.FindCellOfPolygon(P), Expected)
                            << C << "," << R << " off " << DX << "," << DY;
                        Found += Expected >= 0;
                    }
    EXPECT_GT(Found, 100);  // the table reaches cells, not only empty places
}

TEST(Placement, FittingFollowsTheLevelWhenItsCellsChange) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t P = T.AddPiece(1, 0, 0, false);
    // Asked once before the changes, so that anything the form keeps from this call and fails to
    // renew would show as a wrong answer below.
    ASSERT_TRUE(Form.CanPutOnLevel(P));
    struct Case {
        const char* What;
        void (*Change)(TDDForm&);
        bool Fits;
    };
    // The changes add up on one form, so their order matters. The swap and the moved vertex leave
    // the number of cells as it was, so noticing a new count is not enough. The vertex moves 30
    // pixels, well past the limit of 16.
    for (const Case& C :
         {Case{"a cell goes", [](TDDForm& F) { F.Level.Cells.pop_back(); }, false},
          Case{"it comes back", [](TDDForm& F) { F.Level.Cells.push_back(1); }, true},
          Case{"the cells swap", [](TDDForm& F) { std::swap(F.Level.Cells[0], F.Level.Cells[1]); },
               true},
          Case{"a vertex moves", [](TDDForm& F) { F.Points[F.Fishes[1].Vertices[1]].X += 30; },
               false}}) {
        C.Change(Form);
        // Owners and Zones run parallel to Cells, so both are made anew at its current size, with
        // every cell free and in zone 1. Only the geometry can then change the answer.
        Form.Level.Owners.assign(Form.Level.Cells.size(), -1);
        Form.Level.Zones.assign(Form.Level.Cells.size(), 1);
        EXPECT_EQ(Form.CanPutOnLevel(P), C.Fits) << C.What;
    }
}
