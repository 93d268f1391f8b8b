#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "program_fixture.h"

// The built game started to its start menu and driven as a player drives it: clicks on the
// controls of the screen, keys, typed text, and pieces carried by the mouse.
class ShippedGame : public ProgramFolderTest {
public:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateToStartMenu(Form));
        Form.Rnd = TRandom(1);  // the same gold cards and boards at every run
    }

    std::string Window() const {
        const int32_t W = Form.Interface.CurrentWindow;
        return W < 0 ? "" : Form.Interface.Windows[size_t(W)].Name;
    }

    // The current window and the windows under it, the lowest first.
    std::string Stack() const {
        std::string S;
        for (const int32_t W : Form.Interface.WindowStack)
            S += Form.Interface.Windows[size_t(W)].Name + " ";
        return S + Window();
    }

    // A shown control of the current window, on the screen.
    bool ControlRect(const std::string& Name, TRect& R) const {
        const TInterface& I = Form.Interface;
        for (const TGButton& B : I.Buttons) {
            if (B.Name != Name || B.Window != I.CurrentWindow || B.State == -1) continue;
            R = B.Rect;
            if (B.Window >= 0) {
                const TRect& W = I.Windows[size_t(B.Window)].Rect;
                R = {R.Left + W.Left, R.Top + W.Top, R.Right + W.Left, R.Bottom + W.Top};
            }
            return true;
        }
        return false;
    }

    void MoveTo(TPoint P) { Form.FormMouseMove(&Form, 0, P.X, P.Y); }

    void ClickAt(TPoint P, TMouseButton Button = mbLeft) {
        MoveTo(P);
        Form.FormMouseDown(&Form, Button, 0, P.X, P.Y);
        Form.FormMouseUp(&Form, Button, 0, P.X, P.Y);
    }

    TPoint ControlCenter(const std::string& Name) const {
        TRect R;
        EXPECT_TRUE(ControlRect(Name, R)) << Name << " is not on the screen";
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }

    void Click(const std::string& Name) {
        TRect R;
        ASSERT_TRUE(ControlRect(Name, R)) << Name << " is not on the screen";
        ClickAt({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }

    void Key(uint16_t Code) { Form.FormKeyDown(&Form, Code, 0); }

    void Type(const std::string& Text) {
        for (char C : Text) Form.FormKeyPress(&Form, C);
    }

    // The field emptied with Backspace, then the text typed into it.
    void TypeInto(const std::string& Field, const std::string& Text) {
        ASSERT_NO_FATAL_FAILURE(Click(Field));
        while (!Button(Field).Text.empty()) Key(8);
        Type(Text);
    }

    // A click on the row that shows Item of a list of the current window.
    void ClickRow(const std::string& List, const std::string& Item) {
        const int L = Form.Interface.IndexOfList(List);
        ASSERT_GE(L, 0) << List;
        const TList& Rows = Form.Interface.Lists[size_t(L)];
        int32_t Row = -1;
        for (size_t i = 0; i < Rows.Items.size(); ++i)
            if (Rows.Items[i] == Item) Row = int32_t(i) - Rows.TopRow;
        ASSERT_TRUE(Row >= 0 && Row <= Rows.VisibleRows) << Item << " is not shown";
        const TRect R = Rows.RowRect(Row);
        const TRect& W = Form.Interface.Windows[size_t(Rows.Window)].Rect;
        ClickAt({W.Left + (R.Left + R.Right) / 2, W.Top + (R.Top + R.Bottom) / 2});
    }

    void Ticks(int Count) {
        for (int i = 0; i < Count; ++i) Form.GameTick();
    }

    TGButton& Button(const std::string& Name) {
        const int I = Form.Interface.IndexOfButton(Name);
        EXPECT_GE(I, 0) << Name;
        return Form.Interface.Buttons[size_t(I)];
    }

    void PickCard(int32_t Card) {
        const TRect& R = Form.Game.Cards[size_t(Card)].Rect;
        ClickAt({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    }

    // Carries a loose piece in its hand, turns it to the type asked and lays it where the
    // piece is asked to lie.
    void Lay(int32_t Piece, const TFishka& To) {
        ASSERT_EQ(Form.HeldFishka, -1);
        TPoint Grip;
        ASSERT_TRUE(GripOf(Piece, Grip)) << "piece " << Piece << " cannot be taken";
        ClickAt(Grip);
        ASSERT_EQ(Form.HeldFishka, Piece);
        for (size_t Turns = 0; Form.Fishkas[size_t(Piece)].Type != To.Type; ++Turns) {
            ASSERT_LT(Turns, Form.FishkaTypes.size()) << "type " << To.Type << " is no turn of it";
            ClickAt(Grip, mbRight);
        }
        TPoint Center;
        Form.GetFishkaCenter(Piece, Center);
        ClickAt({To.X + Center.X, To.Y + Center.Y});
        ASSERT_EQ(Form.Fishkas[size_t(Piece)].State, 1) << "piece " << Piece << " was not laid";
    }

    // The pieces laid as the best covering the game's own search finds (given more room until
    // it finds one), the single cells last; only the larger pieces when SingleCells is false.
    void LayBestCovering(bool SingleCells = true) {
        TCoveringFound Found;
        for (int64_t Budget = 100000; Found.Points < 0 && Budget <= 100000000; Budget *= 10)
            Found = Form.SearchBestCovering(Budget);
        ASSERT_GE(Found.Points, 0) << "no covering of card " << Form.Game.CurrentLevel;
        for (const bool Single : {false, true}) {
            if (Single && !SingleCells) break;
            for (size_t P = 0; P < Found.Pieces.size(); ++P)
                if ((Form.FishkaTypeOf(Found.Pieces[P].Type).Count == 1) == Single) {
                    ASSERT_NO_FATAL_FAILURE(Lay(int32_t(P), Found.Pieces[P]));
                }
        }
    }

    TDDForm Form;

private:
    // A point where a click takes this piece and no other: the first of its box, row by row.
    bool GripOf(int32_t Piece, TPoint& Grip) const {
        const TFishka& F = Form.Fishkas[size_t(Piece)];
        const TFishkaType& T = Form.FishkaTypeOf(F.Type);
        TRect Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int p = 0; p < T.Count; ++p)
            for (int k = 0; k < T.Polygons[size_t(p)].VertexCount; ++k) {
                const TVertex& V = T.Polygons[size_t(p)].Vertices[size_t(k)];
                Box = {std::min(Box.Left, F.X + V.X), std::min(Box.Top, F.Y + V.Y),
                       std::max(Box.Right, F.X + V.X), std::max(Box.Bottom, F.Y + V.Y)};
            }
        for (int32_t Y = Box.Top; Y <= Box.Bottom; ++Y)
            for (int32_t X = Box.Left; X <= Box.Right; ++X)
                if (Form.FishkaAtPoint(X, Y) == Piece) {
                    Grip = {X, Y};
                    return true;
                }
        return false;
    }
};
