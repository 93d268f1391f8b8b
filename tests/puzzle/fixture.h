/*
 * Fills a form's tables directly with a small square grid, so puzzle tests need no level file.
 * Cells refer to shared corner points by index, and piece types and pieces are likewise known by
 * their index in the form's tables. Build the cells and types first, then add pieces, because a
 * piece put on the level is tested against both.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "shell/dd_form.h"
#include "support/test_grid.h"

// The square grid of 48-pixel cells written straight into a form's tables.

struct TTestTiling {
    // A reference, so the form must outlive this helper.
    TDDForm& Form;

    explicit TTestTiling(TDDForm& F) : Form(F) {
        Form.FragTypes = {{1, 1}, {1, 1}, {1, 3}};
        Form.Level.StatusRect = {700, 0, 799, 599};
        Form.Level.FragScore = {5, 7, 11, 0, 0, 0, 0, 0, 0, 0};
        // A fixed seed makes random choices repeat from run to run.
        Form.Rnd = TRandom(7);
    }

    // Returns the index of an equal point if there is one, so neighbouring cells share corners:
    // two squares side by side on an empty table use 6 points, not 8.
    uint16_t Point(int X, int Y) {
        for (size_t i = 0; i < Form.Points.size(); ++i)
            if (Form.Points[i].X == X && Form.Points[i].Y == Y) return uint16_t(i);
        Form.Points.push_back({int16_t(X), int16_t(Y)});
        return uint16_t(Form.Points.size() - 1);
    }

    // Adds the cell at grid column C, row R to the tiling and to the level.
    int AddCell(int C, int R, int Shape = 1, int Zone = 1) {
        const int X = OriginX + C * Cell, Y = OriginY + R * Cell;
        TFish F;
        F.Shape = uint8_t(Shape);
        // Shape 1 is the whole square, 2 its upper left half and any other value its lower right
        // half. Triangles fill the fourth index with 0, which is no corner of theirs; VertexCount
        // is 3 so that it is left out.
        if (Shape == 1)
            F.Vertices = {Point(X, Y), Point(X + Cell, Y), Point(X + Cell, Y + Cell),
                          Point(X, Y + Cell)};
        else if (Shape == 2)
            F.Vertices = {Point(X, Y), Point(X + Cell, Y), Point(X, Y + Cell), 0};
        else
            F.Vertices = {Point(X + Cell, Y), Point(X + Cell, Y + Cell), Point(X, Y + Cell), 0};
        F.VertexCount = Shape == 1 ? 4 : 3;
        Form.Fishes.push_back(F);
        // Cells, Owners and Zones run in parallel and must grow together. A cell holds an index
        // into Fishes, and owner -1 means that the cell is free.
        Form.Level.Cells.push_back(int32_t(Form.Fishes.size() - 1));
        Form.Level.Owners.push_back(-1);
        Form.Level.Zones.push_back(Zone);
        return int(Form.Level.Cells.size() - 1);
    }

    void AddBlock(int Columns, int Rows, int Zone = 1) {
        // Row by row: on an empty level with 3 columns, the cell at column 1, row 1 gets index 1 *
        // 3 + 1 = 4.
        for (int R = 0; R < Rows; ++R)
            for (int C = 0; C < Columns; ++C) AddCell(C, R, 1, Zone);
    }

    static TFishkaPolygon Square(int X, int Y) {
        TFishkaPolygon P;
        P.Shape = 1;
        P.AnchorX = X;
        P.AnchorY = Y;
        P.VertexCount = 4;
        P.Vertices = {{{int16_t(X), int16_t(Y)},
                       {int16_t(X + Cell), int16_t(Y)},
                       {int16_t(X + Cell), int16_t(Y + Cell)},
                       {int16_t(X), int16_t(Y + Cell)}}};
        return P;
    }

    int32_t AddType(const std::string& Name, const std::string& Next,
                    std::vector<TFishkaPolygon> Polygons, std::initializer_list<int> Zones = {1}) {
        TFishkaType T;
        T.Name = Name;
        T.NextName = Next;
        T.Count = int32_t(Polygons.size());
        // Polygons go into the type's own slots one by one, so the caller must not pass more than
        // there are.
        for (size_t p = 0; p < Polygons.size(); ++p) T.Polygons[p] = Polygons[p];
        // Zones count from 1 and the table from 0, so zone 1 sets entry 0.
        for (int Z : Zones) T.ZoneAllowed[size_t(Z - 1)] = 1;
        Form.FishkaTypes.push_back(T);
        return int32_t(Form.FishkaTypes.size() - 1);
    }

    // "sq" (turns into itself), "domh" <-> "domv".
    void AddStandardTypes(std::initializer_list<int> Zones = {1}) {
        // On an empty table these become types 0, 1 and 2, the numbers that tests pass to
        // AddPiece.
        AddType("sq", "sq", {Square(0, 0)}, Zones);
        AddType("domh", "domv", {Square(0, 0), Square(Cell, 0)}, Zones);
        AddType("domv", "domh", {Square(0, 0), Square(0, Cell)}, Zones);
    }

    // A piece of the type at grid column C, row R, put on the level when it fits there.
    int32_t AddPiece(int32_t Type, int C, int R, bool OnLevel = true) {
        TFishka F;
        F.Type = Type;
        F.X = OriginX + C * Cell;
        F.Y = OriginY + R * Cell;
        Form.Fishkas.push_back(F);
        const int32_t Index = int32_t(Form.Fishkas.size() - 1);
        // The piece has to be in the table first because it is placed by index. The index is
        // returned even if the piece did not fit.
        if (OnLevel) Form.PutOnLevelHere(Index);
        return Index;
    }
};
