/*
 * Checks the geometry behind placing pieces: when a point counts as near, which cells a piece
 * fits, what it overlaps or touches, and where its centre lies. Where a board is needed,
 * TTestTiling lays the cells and pieces, and the form's methods are then called directly, with no
 * mouse. Polygons match cells within a tolerance, so a piece slightly off still fits and snaps.
 * The last two tests compare the cell look-up with a plain scan and change the level under it.
 */
#include <gtest/gtest.h>

#include "fixture.h"

TEST(Placement, NearMeansRoundedDistanceAtMostSixteen) {
    TDDForm Form;
    struct Case {
        int DX, DY;
        bool Near;
    };
    // (16, 4) is 16.49 away and rounds to 16, so it is near; (16, 5) is 16.76 and (12, 12) is
    // 16.97, both rounding to 17. (-11, -11) is 15.56 and shows that the sign does not matter.
    for (const Case& C : {Case{16, 4, true}, Case{16, 5, false}, Case{12, 12, false},
                          Case{0, 16, true}, Case{-11, -11, true}}) {
        const TVertex A{100, 100}, B{int16_t(100 + C.DX), int16_t(100 + C.DY)};
        EXPECT_EQ(Form.NearAnyPoint(A, {B}), C.Near) << C.DX << "," << C.DY;
        EXPECT_EQ(Form.PointDistance(A, B) <= 16, C.Near);
    }
}

TEST(Placement, PieceOffItsPlaceSnapsOntoTheCells) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t P = T.AddPiece(1, 0, 0, false);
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
        // No piece 5 is there: the owner number alone makes the cell taken.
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
    // This x is the right edge of piece 0 and the left edge of piece 1.
    EXPECT_EQ(Form.FishkaAtPoint(OriginX + Cell, OriginY + 10), 1);
    EXPECT_EQ(Form.FishkaAtPoint(OriginX + 10, OriginY + 10), 0);
    EXPECT_EQ(Form.FishkaAtPoint(OriginX - 1, OriginY), -1);
}

TEST(Placement, FieldBordersAndStatusRectangle) {
    struct Case {
        int X, Y;
        bool Out;
    };
    // A piece may start at 4 and end at 595: with a height of 48, Y = 547 is still inside and 548
    // is out. X = 1000 is accepted, as the check has no right border there; 690 is out because of
    // the status rectangle.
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
    // -1 stands for no piece, and each of the three tests answers false for it.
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
    const int32_t Beside = T.AddPiece(0, 2, 0, false);
    EXPECT_TRUE(Form.FishkaOverlapsBoard(OnBoard));
    EXPECT_FALSE(Form.FishkaOverlapsBoard(Beside));
    EXPECT_FALSE(Form.FishkaOverlapsFishkas(Beside));
    // Column 2 starts 96 from the origin; 70 to the left it starts at 26 and overlaps the first
    // square, which reaches to 48.
    Form.Fishkas[size_t(Beside)].X -= 70;
    EXPECT_TRUE(Form.FishkaOverlapsFishkas(Beside));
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
    // The loose square lies over the second cell of the domino. LiftFishka goes by the cells its
    // shape matches and does not compare owners, so the domino keeps just its first cell.
    const int32_t Loose = T.AddPiece(0, 1, 0, false);
    Form.LiftFishka(Loose);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{Owner, -1}));
}

TEST(Placement, CentreIsTheMeanOfAllPolygonVertices) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddStandardTypes();
    T.AddType("empty", "empty", {});
    TPoint C;
    // Type 3 is the empty one, after the three standard types. The centre is relative to the
    // piece's own corner, so 500, 500 does not enter, and a type with no vertices gives (0, 0).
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
    T.AddCell(0, 1);
    T.AddCell(-4, -3);
    T.AddCell(9, 6);
    const TPoints Triangle{{0, 0}, {Cell, 0}, {0, Cell}};
    const TPoints Square{{0, 0}, {Cell, 0}, {Cell, Cell}, {0, Cell}};
    int Found = 0;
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
    ASSERT_TRUE(Form.CanPutOnLevel(P));
    struct Case {
        const char* What;
        void (*Change)(TDDForm&);
        bool Fits;
    };
    // The changes add up on one form, in this order: the second step restores what the first
    // removed, and the last acts on the swapped cells.
    for (const Case& C :
         {Case{"a cell goes", [](TDDForm& F) { F.Level.Cells.pop_back(); }, false},
          Case{"it comes back", [](TDDForm& F) { F.Level.Cells.push_back(1); }, true},
          Case{"the cells swap", [](TDDForm& F) { std::swap(F.Level.Cells[0], F.Level.Cells[1]); },
               true},
          Case{"a vertex moves", [](TDDForm& F) { F.Points[F.Fishes[1].Vertices[1]].X += 30; },
               false}}) {
        C.Change(Form);
        // Owners and Zones run parallel to Cells, so they are resized with it; all cells become
        // free and zone 1, which leaves only the cells themselves to decide whether the piece
        // fits.
        Form.Level.Owners.assign(Form.Level.Cells.size(), -1);
        Form.Level.Zones.assign(Form.Level.Cells.size(), 1);
        EXPECT_EQ(Form.CanPutOnLevel(P), C.Fits) << C.What;
    }
}
