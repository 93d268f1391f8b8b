/*
 * Checks how a form builds its board and piece tables from packed records, refuses records that
 * point outside a table, multiplies piece types by zone and walks their rotation chains. AddTables
 * supplies four small tables whose default values load, so a test can spoil one and expect
 * LoadTilingTables to throw. The expansion and chain tests need no packed records: they fill the
 * type tables directly and then call the functions on them.
 */
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "fixture.h"
#include "platform/vcl/errors.h"

namespace {

// A square of four vertices, one cell, one shape, and the given piece records.
void AddTables(TDDForm& Form, const TBytes& Pieces, int CellVertex = 3, int CellShape = 1,
               int CellVertexCount = 4, int AnchorVertex = 1) {
    TBytes Points;
    // Four corners of a 48 by 48 square, each two 16-bit numbers, take 16 bytes. The last two
    // bytes are half a record.
    Points.I16(10).I16(20).I16(58).I16(20).I16(58).I16(68).I16(10).I16(68).U8(1).U8(2);
    TBytes Fishes;
    // Cell vertices index the points from 0, so 3 is the last of the four, while shapes count from
    // 1.
    Fishes.U8(CellShape).U8(CellVertexCount).I16(0).I16(1).I16(2).I16(CellVertex);
    TBytes Frags;
    // The anchor counts from 1 among a cell's vertices: 4 fits a square but not a triangle. The
    // padding brings the record to 404 bytes.
    Frags.I32(AnchorVertex).I32(1).Pad(396);
    AddMember(Form, "TriSqrPoints.dat", Points);
    AddMember(Form, "TriSqrFishes.dat", Fishes);
    AddMember(Form, "TriSqrFishkaTypes.dat", Pieces);
    AddMember(Form, "TriSqrFishType.dat", Frags);
}

}  // namespace

TEST(TilingTables, ReadsWholeRecordsAndShiftsVerticesDown) {
    TDDForm Form;
    TBytes Pieces;
    PieceRecord(Pieces, "dom1", "dom2", "dom1.png", 2);
    AddTables(Form, Pieces);
    Form.LoadTilingTables();
    ASSERT_EQ(Form.Points.size(), 4u);  // the two stray bytes are no record
    EXPECT_EQ(Form.Points[0].X, 10);
    // Loading adds 50 to the stored 20; X stays as stored.
    EXPECT_EQ(Form.Points[0].Y, 70);
    ASSERT_EQ(Form.Fishes.size(), 1u);
    EXPECT_EQ(Form.Fishes[0].Vertices[3], 3);
    ASSERT_EQ(Form.FishkaTypesOld.size(), 1u);
    const TFishkaTypeOld& T = Form.FishkaTypesOld[0];
    EXPECT_EQ(T.Name, "dom1");
    EXPECT_EQ(T.NextName, "dom2");
    EXPECT_EQ(T.Image, "dom1.png");
    EXPECT_EQ(T.Count, 2);
    EXPECT_EQ(T.Polygons[1].AnchorX, 48);
    EXPECT_EQ(T.Polygons[1].Vertices[2].X, 96);
    EXPECT_EQ(T.Polygons[1].Vertices[2].Y, 48);
    ASSERT_EQ(Form.FragTypes.size(), 1u);
    EXPECT_EQ(Form.FragTypes[0].YVertex, 1);
}

TEST(TilingTables, ReferenceOutsideATableIsAnErrorNamingIt) {
    struct Case {
        const char* What;
        int CellVertex, CellShape, CellVertexCount, AnchorVertex, Count, PolygonVertices,
            PolygonShape;
        const char* Table;
    };
    // The values 3, 1, 4, 1, 1, 4, 1 would load, and each row breaks them in one respect. Anchor 5
    // is blamed on the shape table, being too high even for a square. Anchor 4 is a valid number
    // there, so with a three-vertex cell the blame falls on the cell table.
    for (const Case& C : {
             Case{"vertex index", 9, 1, 4, 1, 1, 4, 1, "TriSqrFishes.dat"},
             Case{"cell shape 0", 3, 0, 4, 1, 1, 4, 1, "TriSqrFishes.dat"},
             Case{"cell shape 2", 3, 2, 4, 1, 1, 4, 1, "TriSqrFishes.dat"},
             Case{"cell vertices", 3, 1, 5, 1, 1, 4, 1, "TriSqrFishes.dat"},
             Case{"anchor vertex", 3, 1, 4, 5, 1, 4, 1, "TriSqrFishType.dat"},
             Case{"anchor past a triangle", 3, 1, 3, 4, 1, 4, 1, "TriSqrFishes.dat"},
             Case{"polygon count", 3, 1, 4, 1, 13, 4, 1, "TriSqrFishkaTypes.dat"},
             Case{"polygon vertices", 3, 1, 4, 1, 1, 7, 1, "TriSqrFishkaTypes.dat"},
             Case{"polygon shape", 3, 1, 4, 1, 1, 4, 3, "TriSqrFishkaTypes.dat"},
         }) {
        TDDForm Form;
        TBytes Pieces;
        PieceRecord(Pieces, "a1", "a1", "a1.png", C.Count, C.PolygonVertices, C.PolygonShape);
        AddTables(Form, Pieces, C.CellVertex, C.CellShape, C.CellVertexCount, C.AnchorVertex);
        try {
            Form.LoadTilingTables();
            ADD_FAILURE() << C.What << " passed";
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find(C.Table), std::string::npos) << E.what();
        }
    }
    TDDForm Form;
    TBytes Pieces;
    PieceRecord(Pieces, std::string(40, 'x'), "a1", "a1.png", 1);
    // The record's first byte is set to 40, the full length of the name given. This case asks only
    // for an error, not for the table's name in it.
    Pieces.Data[0] = 40;
    AddTables(Form, Pieces);
    EXPECT_THROW(Form.LoadTilingTables(), Exception);
}

TEST(PieceTypes, ExpansionMakesZoneVariantsInOrder) {
    TDDForm Form;
    TFishkaTypeOld Pa{"pa1", "pa2", 1, "pa1.png", {}};
    TFishkaTypeOld Sqr{"sqr1", "sqr1", 1, "sqr1.png", {}};
    TFishkaTypeOld Tri{"tri1", "tri1", 1, "tri1.png", {}};
    Form.FishkaTypesOld = {Pa, Sqr, Tri};
    Form.ExpandFishkaTypes();
    // Seven entries for each of the three old types, although the variants named below are 6 for
    // pa, 3 for sqr and 7 for tri, 16 in all.
    ASSERT_EQ(Form.FishkaTypes.size(), 21u);
    std::vector<std::string> Names;
    for (const TFishkaType& T : Form.FishkaTypes) Names.push_back(T.Name);
    EXPECT_EQ(Names, (std::vector<std::string>{
                         "pa11",    "pa12",  "pa13",  "pa112",  "pa113",  "pa123",  // no "123"
                         "sqr11",   "sqr12", "sqr13",                               // 1, 2, 3 only
                         "tri11",   "tri12", "tri13", "tri112", "tri113", "tri123",
                         "tri1123", "",      "",      "",       "",       ""}));
    // Entry 3 is "pa1" with zones 1 and 2: the zone digits are added to the name, so "pa112" reads
    // as pa1 and 12.
    const TFishkaType& Pa112 = Form.FishkaTypes[3];
    EXPECT_EQ(Pa112.NextName, "pa212");
    // The next name gets the same digits, "pa2" and "12", so turning a piece keeps its zones.
    EXPECT_EQ(Pa112.Image, "pa112.png");
    // The rule picture drops the rotation digit and keeps the zones: "_pa" and "12".
    EXPECT_EQ(Pa112.RuleImage, "_pa12.png");
    EXPECT_TRUE(Pa112.AllowsZone(1) && Pa112.AllowsZone(2) && !Pa112.AllowsZone(3));
    // Zones outside 1 to 3 are answered with false; 11 must not pass because the name holds two
    // ones.
    EXPECT_FALSE(Pa112.AllowsZone(0) || Pa112.AllowsZone(11));
    EXPECT_EQ(Form.FishkaTypes[8].Image, "sqr13.png");
}

TEST(PieceTypes, ChainWalks) {
    TDDForm Form;
    TTestTiling T(Form);
    const int32_t A = T.AddType("a1", "a2", {TTestTiling::Square(0, 0)});
    const int32_t B = T.AddType("a2", "a1", {TTestTiling::Square(0, 0)});
    // The same square as a1 but in a chain of its own, to show that the links decide what is a
    // rotation, not the shape.
    const int32_t A3 = T.AddType("a3", "a4", {TTestTiling::Square(0, 0)}, {3});
    T.AddType("a4", "a3", {TTestTiling::Square(0, 0)}, {3});
    const int32_t Broken = T.AddType("b1", "nothing", {TTestTiling::Square(0, 0)});
    // c1 leads to c2 and c3, which then lead to each other, so a walk from c1 does not meet c1
    // again.
    const int32_t Loop = T.AddType("c1", "c2", {TTestTiling::Square(0, 0)});
    const int32_t C2 = T.AddType("c2", "c3", {TTestTiling::Square(0, 0)});
    T.AddType("c3", "c2", {TTestTiling::Square(0, 0)});

    EXPECT_EQ(Form.FindFishkaType("a2"), B);
    EXPECT_EQ(Form.FindFishkaType("A2"), -1);
    // The previous rotation is the type whose next name is the one given: a2 names a1.
    EXPECT_EQ(Form.FindPrevRotation("a1"), B);
    // Repeated because one random draw could hit a2 by chance; in this chain of two the result
    // must not be a1 itself.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Form.RandomRotation(A, 0), B);
    EXPECT_TRUE(Form.IsRotationOf(A, A));
    EXPECT_TRUE(Form.IsRotationOf(A, B));
    EXPECT_FALSE(Form.IsRotationOf(A, A3));
    // A name that names no type, and a chain that never comes back, end the walk.
    EXPECT_EQ(Form.RandomRotation(Broken, 4), Broken);
    EXPECT_FALSE(Form.IsRotationOf(Broken, A));
    EXPECT_TRUE(Form.IsRotationOf(Loop, C2));
    // A walk that waited to return to its start would hang here, so it has to end by another
    // limit.
    EXPECT_FALSE(Form.IsRotationOf(Loop, A));
}
