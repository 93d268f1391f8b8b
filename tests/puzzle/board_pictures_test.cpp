/*
 * Draws the board, the placement prompt and the state backgrounds without a window and checks
 * single pixels of the results. The Board fixture paints one flat colour for each kind of tile, so
 * a pixel tells which tile was drawn there. Tests first add cells, then call Bound, because the
 * surfaces are sized and placed from the level's bounds, and then draw. The last test compares the
 * prompt with the placement test itself instead of a fixed list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "picture_fixture.h"

namespace {

// Black doubles as the transparent colour when a surface is copied with its colour key, so no tile
// uses it.
constexpr uint32_t Black = 0, Red = 0xC00000, Green = 0x00A000, Blue = 0x0000B0, PaleRed = 0xFF8080,
                   PaleGreen = 0x80FF80, Grey = 0x505050;

// Square cells with tiles of one colour per zone, and the prompt tiles paler.
struct Board {
    TDDForm Form;
    // Keeps a reference to Form and fills its tables, so it has to be declared after it.
    TTestTiling T{Form};

    Board() {
        UseDevice(Form);
        // Tile names are Frag, the shape, the zone, and a final d for the prompt version: Frag12d
        // is shape 1 in zone 2, highlighted.
        Paint(Form, "Frag11", Cell, Cell, Red);
        Paint(Form, "Frag12", Cell, Cell, Green);
        Paint(Form, "Frag11d", Cell, Cell, PaleRed);
        Paint(Form, "Frag12d", Cell, Cell, PaleGreen);
    }

    // The level's bounds, as the level reader takes them from the cells' vertices.
    void Bound() {
        TLevel& L = Form.Level;
        // The limits start the wrong way round so that the first vertex replaces all four. This
        // works for coordinates from 0 to 1000, which the test grid must keep to.
        L.MinX = L.MinY = 1000;
        L.MaxX = L.MaxY = -1;
        for (size_t c = 0; c < L.Cells.size(); ++c)
            for (const TVertex& V : Form.CellVertices(int(c))) {
                L.MinX = std::min<int32_t>(L.MinX, V.X);
                L.MinY = std::min<int32_t>(L.MinY, V.Y);
                L.MaxX = std::max<int32_t>(L.MaxX, V.X);
                L.MaxY = std::max<int32_t>(L.MaxY, V.Y);
            }
    }

    // The colour at the top-left corner of each cell's place in a board surface.
    std::vector<uint32_t> CellColours(const std::string& Name) {
        std::vector<uint32_t> Colours;
        for (size_t c = 0; c < Form.Level.Cells.size(); ++c) {
            const TVertex A = Form.CellAnchor(int(c));
            // Surface coordinates count from the level's upper left corner, hence the subtraction.
            // The sample lies 5 pixels inside the cell, clear of its edges.
            Colours.push_back(
                Pixel(Form, Name, A.X - Form.Level.MinX + 5, A.Y - Form.Level.MinY + 5));
        }
        return Colours;
    }
};

}  // namespace

TEST(BoardPictures, TilesStandAtTheirAnchorsAndBlackIsKeyedOut) {
    Board B;
    B.T.AddCell(0, 0, 1, 1);
    B.T.AddCell(1, 0, 1, 2);
    B.T.AddCell(2, 1, 1, 1);
    B.Bound();
    B.Form.DrawBoardSurface();

    const TSurface& S = Picture(B.Form, "PuzzleSurface");
    // The bounds include both end vertices, so three cells of 48 pixels give 3 * 48 + 1 = 145.
    EXPECT_EQ(S.Width, 3 * Cell + 1);
    EXPECT_EQ(S.Height, 2 * Cell + 1);
    EXPECT_EQ(S.AlphaWidth, -1);
    EXPECT_TRUE(S.FileName.empty());
    EXPECT_EQ(B.Form.BoardOriginX, OriginX);
    EXPECT_EQ(B.Form.BoardOriginY, OriginY);
    EXPECT_EQ(Pixel(B.Form, "PuzzleSurface", 0, 0), Red);
    EXPECT_EQ(Pixel(B.Form, "PuzzleSurface", Cell - 1, Cell - 1), Red);
    EXPECT_EQ(Pixel(B.Form, "PuzzleSurface", Cell, 0), Green);
    EXPECT_EQ(Pixel(B.Form, "PuzzleSurface", 2 * Cell, Cell), Red);
    // No cell lies below the first one, so this place stays black.
    EXPECT_EQ(Pixel(B.Form, "PuzzleSurface", 0, Cell), Black);

    // The frame copies the board with its colour key: the gaps keep what lay below.
    Paint(B.Form, "Frame", 200, 200, Grey, false);
    B.Form.SurfEngine.BltSurface("PuzzleSurface", "Frame", 10, 10,
                                 DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(Pixel(B.Form, "Frame", 10, 10), Red);
    // The empty place under the first cell lands here, and its black must not cover the grey.
    EXPECT_EQ(Pixel(B.Form, "Frame", 10, 10 + Cell), Grey);
    EXPECT_EQ(Pixel(B.Form, "Frame", 10 + 2 * Cell, 10 + Cell), Red);
}

TEST(BoardPictures, NoDeviceLeavesNoBoardAndTheOriginAsItWas) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddCell(0, 0);
    // The bounds are not empty, so the missing device is what stops the drawing.
    Form.Level.MaxX = Form.Level.MaxY = 40;
    // A value that drawing would not produce by itself, to show that the origin was not touched.
    Form.BoardOriginX = -7;
    Form.DrawBoardSurface();
    EXPECT_EQ(Form.SurfEngine.IndexOfSurface("PuzzleSurface"), -1);
    EXPECT_EQ(Form.BoardOriginX, -7);
}

TEST(BoardPictures, PromptMarksEveryCellThePieceCouldCover) {
    Board B;
    B.T.AddBlock(3, 1);
    B.T.AddCell(0, 1, 1, 2);
    B.T.AddCell(1, 1, 1, 1);
    B.Bound();
    B.T.AddStandardTypes();
    B.Form.Level.Owners[4] = 0;                         // a piece of its own lies there
    // Type 1 needs two free zone 1 cells side by side. It fits on cells 0 and 1 or on 1 and 2, so
    // together the possible places cover all three.
    const int32_t Held = B.T.AddPiece(1, 6, 6, false);  // "domh", far from the board
    // A copy, since the checks in the loop must show that looking for places did not move the real
    // piece.
    const TFishka Before = B.Form.Fishkas[size_t(Held)];

    struct Case {
        bool Prompting;
        std::vector<uint32_t> Want;
    };
    // Cells 0 to 2 take the piece; cell 3 is zone 2 and cell 4 is taken.
    for (const Case& C : {Case{true, {PaleRed, PaleRed, PaleRed, Green, Red}},
                          Case{false, {Red, Red, Red, Green, Red}}}) {
        B.Form.Settings.ShowPrompting = C.Prompting;
        B.Form.DrawPromptSurface(Held);
        EXPECT_EQ(B.CellColours("PuzzleSurfaceGray"), C.Want) << C.Prompting;
        EXPECT_EQ(B.Form.Fishkas[size_t(Held)].X, Before.X);
        EXPECT_EQ(B.Form.Fishkas[size_t(Held)].Y, Before.Y);
        EXPECT_EQ(B.Form.BoardOriginX, OriginX);
        EXPECT_EQ(B.Form.BoardOriginY, OriginY);
    }
    // The old prompt is replaced, not stacked up.
    size_t Prompts = 0;
    // The comparison adds 1 for each surface with the prompt's name; two drawings must leave just
    // one.
    for (const TSurface& S : B.Form.SurfEngine.Surfaces) Prompts += S.Name == "PuzzleSurfaceGray";
    EXPECT_EQ(Prompts, 1u);
}

TEST(BoardPictures, PieceThatFitsNowhereLeavesThePlainBoard) {
    Board B;
    B.T.AddBlock(2, 1);
    B.Bound();
    B.T.AddStandardTypes();
    // The piece needs two cells one above the other and the board has one row, so the prompt must
    // equal the plain board pixel for pixel.
    const int32_t Held = B.T.AddPiece(2, 6, 6, false);  // "domv" on a board one cell high
    B.Form.DrawBoardSurface();
    B.Form.DrawPromptSurface(Held);
    EXPECT_TRUE(SamePixels(B.Form, "PuzzleSurface", "PuzzleSurfaceGray"));
}

TEST(BoardPictures, EachStateComposesItsBackground) {
    TDDForm Form;
    UseDevice(Form);
    Paint(Form, "GameStateBackground", 800, 600, Black, false);
    Paint(Form, "StartWindow", 10, 10, Red, false);
    Paint(Form, "SelectLevel", 10, 10, Green, false);
    Paint(Form, "background", 10, 10, Blue, false);
    Paint(Form, "gp_top", 800, 4, PaleRed, false);
    Paint(Form, "gp_left", 4, 592, PaleGreen, false);
    Paint(Form, "gp_right", 8, 600, Grey, false);
    Paint(Form, "gp_bottom", 800, 4, 0x102030, false);
    Paint(Form, "rock0", 20, 20, 0x777777);
    Form.Game.RockImages[0] = "rock0";
    Form.Game.Cards.resize(1);
    // The rock is expected at the upper left corner of this rectangle, which state 1 checks at
    // 300,300.
    Form.Game.Cards[0].Rect = {300, 300, 369, 349};

    struct Case {
        uint8_t State;
        std::vector<std::pair<TPoint, uint32_t>> Want;
    };
    // Each point is chosen to show where a picture lies or ends. State 0 ends its 10-pixel window
    // before 10,10. In state 2 the points at x 595 show the top strip winning over the right one
    // in the corner. In state 3 blue at 13,13 proves that the picture is shifted, since from 0,0
    // it would end at 9. State 4 draws nothing at its point.
    const Case Cases[] = {
        {0, {{{0, 0}, Red}, {{10, 10}, Black}}},
        {1, {{{9, 9}, Green}, {{300, 300}, 0x777777}}},
        {2,
         {{{4, 4}, Blue},
          {{1, 1}, PaleRed},
          {{595, 1}, PaleRed},
          {{595, 100}, Grey},
          {{1, 100}, PaleGreen},
          {{300, 597}, 0x102030}}},
        {3, {{{13, 13}, Blue}}},
        {4, {{{0, 0}, Black}}},
    };
    for (const Case& C : Cases) {
        // A fresh black surface for each state, or pictures of the state before could satisfy a
        // check.
        Form.SurfEngine.DeleteSurface("GameStateBackground");
        Paint(Form, "GameStateBackground", 800, 600, Black, false);
        Form.Game.State = C.State;
        Form.DrawStateBackground();
        for (const auto& [P, Colour] : C.Want)
            EXPECT_EQ(Pixel(Form, "GameStateBackground", P.X, P.Y), Colour)
                << int(C.State) << " at " << P.X << "," << P.Y;
    }
}

// Works out by trial which cells a piece can cover, using CanPutOnLevel at each cell, and expects
// the prompt to highlight exactly those. Squares, both triangle halves and a taken cell are mixed
// so that shape and ownership both matter.
TEST(BoardPictures, PromptAgreesWithThePlacementTestOnMixedCells) {
    Board B;
    // Triangle tiles are opaque only on their own half, so each half shows its own tile.
    for (int Shape : {2, 3})
        for (bool Prompt : {false, true}) {
            const std::string Name = "Frag" + std::to_string(Shape) + "1" + (Prompt ? "d" : "");
            Paint(B.Form, Name, Cell, Cell, Prompt ? PaleRed : Red);
            // Relies on Paint having added its surface at the end of the list.
            TSurface& S = B.Form.SurfEngine.Surfaces.back();
            // Shape 2 is the half where x + y is below 48, shape 3 the rest: pixel 5,5 belongs to
            // shape 2 and 43,43 to shape 3.
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    S.Alpha[size_t(y * Cell + x)] = (x + y < Cell) == (Shape == 2) ? 255 : 0;
        }
    B.T.AddBlock(3, 1);
    // Row 1 gets upper halves in three columns but lower halves in columns 0 and 2 alone, so
    // column 1 offers no complete pair.
    for (int C : {0, 1, 2}) B.T.AddCell(C, 1, 2);
    for (int C : {0, 2}) B.T.AddCell(C, 1, 3);
    B.T.AddCell(1, 2, 2);
    B.Bound();
    B.T.AddStandardTypes();
    TFishkaPolygon Upper = TTestTiling::Square(0, 0), Lower = Upper;
    // The corners follow the order AddCell uses for the same shape, so a piece polygon and a cell
    // can be matched corner by corner.
    Upper.Shape = 2;
    Upper.VertexCount = 3;
    Upper.Vertices = {{{0, 0}, {Cell, 0}, {0, Cell}}};
    Lower.Shape = 3;
    Lower.VertexCount = 3;
    Lower.Vertices = {{{Cell, 0}, {Cell, Cell}, {0, Cell}}};
    const int32_t Pair = B.T.AddType("pair", "pair", {Upper, Lower});
    const int32_t Tri = B.T.AddType("tri", "tri", {Upper});
    // With the middle square taken, row 0 has no two free neighbouring squares left for the
    // domino.
    B.Form.Level.Owners[1] = 9;

    for (int32_t Type : {int32_t(1), Pair, Tri}) {
        // Emptying the table makes the held piece index 0, which the lines below rely on.
        B.Form.Fishkas.clear();
        const int32_t Held = B.T.AddPiece(Type, 8, 8, false);
        std::vector<uint32_t> Want(B.Form.Level.Cells.size(), 0);
        for (size_t c = 0; c < Want.size(); ++c) {
            const TVertex V = B.Form.CellVertices(int(c))[0];
            const TVertex P = B.Form.FishkaTypeOf(Type).Polygons[0].Vertices[0];
            // Moves the piece so that the first corner of its first polygon falls on the first
            // corner of this cell.
            B.Form.Fishkas[0].X = V.X - P.X;
            B.Form.Fishkas[0].Y = V.Y - P.Y;
            TVertex Snapped;
            std::vector<int> Cells;
            // The cell under the first polygon must be free before the full test is asked. Covered
            // cells are collected over all trials, since the prompt shows every possible place at
            // once.
            if (B.Form.Level.Owners[c] == -1 && B.Form.CanPutOnLevel(Held, Snapped, Cells))
                for (int Covered : Cells) Want[size_t(Covered)] = 1;
        }
        // Takes the piece away from the last trial position, so the prompt cannot depend on it;
        // the final check expects 700 again.
        B.Form.Fishkas[0].X = B.Form.Fishkas[0].Y = 700;
        B.Form.DrawPromptSurface(Held);
        for (size_t c = 0; c < Want.size(); ++c) {
            const TVertex A = B.Form.CellAnchor(int(c));
            const int Shape = B.Form.Fishes[size_t(B.Form.Level.Cells[c])].Shape;
            // Samples the half that the tile fills: 43,43 for the lower triangle, 5,5 for the
            // others.
            const int Inset = Shape == 3 ? Cell - 5 : 5;
            EXPECT_EQ(
                Pixel(B.Form, "PuzzleSurfaceGray", A.X - OriginX + Inset, A.Y - OriginY + Inset),
                Want[c] ? PaleRed : Red)
                << B.Form.FishkaTypes[size_t(Type)].Name << " cell " << c;
        }
        EXPECT_EQ(B.Form.Fishkas[0].X, 700);
    }
}
