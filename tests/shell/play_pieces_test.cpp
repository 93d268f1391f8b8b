#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "support/piece_measure.h"

using namespace measure;

namespace {

constexpr uint16_t VK_DELETE = 46;

// The built game on its first card, the generator seeded 1 before the new game is begun, the
// help that the first pick opens closed: the level is in play.
class PlayPieces : public ProgramFolderTest {
public:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateToStartMenu(Form));
        Form.Rnd = TRandom(1);
        ClickControl("StartGame");
        ASSERT_EQ(Form.Game.State, 1);
        const TRect& Card = Form.Game.Cards.at(0).Rect;
        Click({(Card.Left + Card.Right) / 2, (Card.Top + Card.Bottom) / 2});
        ClickControl("WindowHelpClose");
        ASSERT_EQ(Form.Game.State, 2);
    }

    void Click(TPoint P, TMouseButton Button = mbLeft) {
        Form.FormMouseMove(&Form, 0, P.X, P.Y);
        Form.FormMouseDown(&Form, Button, 0, P.X, P.Y);
        Form.FormMouseUp(&Form, Button, 0, P.X, P.Y);
    }

    void ClickControl(const std::string& Name) {
        const TInterface& I = Form.Interface;
        for (const TGButton& B : I.Buttons) {
            if (B.Name != Name || B.Window != I.CurrentWindow || B.State == -1) continue;
            TRect R = B.Rect;
            if (B.Window >= 0) {
                const TRect& W = I.Windows[size_t(B.Window)].Rect;
                R = {R.Left + W.Left, R.Top + W.Top, R.Right + W.Left, R.Bottom + W.Top};
            }
            Click({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
            return;
        }
        FAIL() << Name << " is not on the screen";
    }

    void Key(uint16_t Code) { Form.FormKeyDown(&Form, Code, 0); }

    TPoint CentreOf(int32_t P) const {
        TPoint C;
        Form.GetFishkaCenter(P, C);
        return {Form.Fishkas[size_t(P)].X + C.X, Form.Fishkas[size_t(P)].Y + C.Y};
    }

    // The cursor position that holds piece P at (X, Y).
    TPoint CursorFor(int32_t P, TPoint At) const {
        TPoint C;
        Form.GetFishkaCenter(P, C);
        return {At.X + C.X, At.Y + C.Y};
    }

    void Take(int32_t P) {
        const TPoint C = CentreOf(P);
        Form.FormMouseMove(&Form, 0, C.X, C.Y);
        Form.FormMouseDown(&Form, mbLeft, 0, C.X, C.Y);
        ASSERT_EQ(Form.HeldFishka, P);
    }

    // Piece P at At, with the cursor there: the put, the drop or the refusal.
    void LetGoAt(int32_t P, TPoint At) {
        const TPoint C = CursorFor(P, At);
        Form.FormMouseMove(&Form, 0, C.X, C.Y);
        Form.FormMouseDown(&Form, mbLeft, 0, C.X, C.Y);
    }

    // Puts the held piece P on free cells, turning it when its turn fits none.
    bool PutOnBoard(int32_t P) {
        for (int Turn = 0; Turn < 8; ++Turn) {
            const TFishkaType& T = Form.FishkaTypeOf(Form.Fishkas[size_t(P)].Type);
            for (size_t c = 0; c < Form.Level.Cells.size(); ++c)
                for (int p = 0; p < T.Count && p < MaxPolygons; ++p) {
                    // Polygon p on cell c.
                    const TVertex A = Form.CellAnchor(int(c));
                    LetGoAt(P, {A.X - T.Polygons[size_t(p)].AnchorX,
                                A.Y - T.Polygons[size_t(p)].AnchorY});
                    if (Form.HeldFishka < 0) return Form.Fishkas[size_t(P)].State == 1;
                }
            Form.FormMouseDown(&Form, mbRight, 0, Form.MouseX, Form.MouseY);
        }
        return false;
    }

    // Every pair of pieces (the held one aside), and every loose piece with the board, that
    // share area.
    std::vector<std::string> SharingArea() const {
        std::vector<std::string> Found;
        const TShape Board = BoardShape(Form);
        for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
            if (int32_t(f) == Form.HeldFishka) continue;
            const TShape A = PieceShape(Form, int32_t(f));
            if (Form.Fishkas[f].State != 1 && SharedArea(A, Board) > Tiny)
                Found.push_back(std::to_string(f) + " and the board");
            for (size_t g = f + 1; g < Form.Fishkas.size(); ++g)
                if (int32_t(g) != Form.HeldFishka &&
                    SharedArea(A, PieceShape(Form, int32_t(g))) > Tiny)
                    Found.push_back(std::to_string(f) + " and " + std::to_string(g));
        }
        return Found;
    }

    // A place of the field for loose piece P, in its type, where it would cross Q's polygons
    // while no vertex of either lies in or on the other, and would meet nothing else: no
    // other piece, no cell, no border. Q's place is given, so that it may have left it.
    bool CrossingPlace(int32_t P, int32_t Q, TPoint QAt, TPoint& At) const {
        const TFishka& Piece = Form.Fishkas[size_t(P)];
        const TShape Target = PieceShape(Form, Form.Fishkas[size_t(Q)].Type, QAt.X, QAt.Y);
        std::vector<TShape> Others{BoardShape(Form)};
        for (size_t g = 0; g < Form.Fishkas.size(); ++g)
            if (int32_t(g) != P && int32_t(g) != Q) Others.push_back(PieceShape(Form, int32_t(g)));
        for (int32_t DY = -60; DY <= 60; DY += 2)
            for (int32_t DX = -60; DX <= 60; DX += 2) {
                const TPoint Try{QAt.X + DX, QAt.Y + DY};
                const TShape Mine = PieceShape(Form, Piece.Type, Try.X, Try.Y);
                if (SharedArea(Mine, Target) < 50 || AnyVertexMeets(Mine, Target) ||
                    AnyVertexMeets(Target, Mine) || OutOfField(Mine))
                    continue;
                bool Clear = true;
                for (const TShape& O : Others)
                    Clear = Clear && SharedArea(Mine, O) <= Tiny && !AnyVertexMeets(Mine, O) &&
                            !AnyVertexMeets(O, Mine);
                if (!Clear) continue;
                At = Try;
                return true;
            }
        return false;
    }

    // Two loose pieces that such a place can be found for.
    bool CrossablePair(int32_t& P, int32_t& Q, TPoint& At) const {
        for (P = 0; size_t(P) < Form.Fishkas.size(); ++P)
            for (Q = 0; size_t(Q) < Form.Fishkas.size(); ++Q)
                if (P != Q &&
                    CrossingPlace(P, Q, {Form.Fishkas[size_t(Q)].X, Form.Fishkas[size_t(Q)].Y}, At))
                    return true;
        return false;
    }

    // A vertex of A in or on a polygon of B, both convex.
    static bool AnyVertexMeets(const TShape& A, const TShape& B) {
        for (const TPoly& P : A)
            for (const TPt& V : P)
                for (const TPoly& Q : B) {
                    double Low = 0, High = 0;
                    for (size_t k = 0; k < Q.size(); ++k) {
                        const TPt U = Q[k], W = Q[(k + 1) % Q.size()];
                        const double S = (W.X - U.X) * (V.Y - U.Y) - (W.Y - U.Y) * (V.X - U.X);
                        Low = std::min(Low, S);
                        High = std::max(High, S);
                    }
                    if (Low >= 0 || High <= 0) return true;
                }
        return false;
    }

    bool OutOfField(const TShape& S) const {
        for (const TPoly& P : S)
            for (const TPt& V : P)
                if (V.X < 4 || V.Y < 4 || V.Y > 595 ||
                    PointInRect(Form.Level.StatusRect, {int32_t(V.X), int32_t(V.Y)}))
                    return true;
        return false;
    }

    TDDForm Form;
};

}  // namespace

// Two pieces that cross without a corner of either in the other: a tilted square over a
// square, or two triangles making a star.
TEST_F(PlayPieces, ADropAcrossALoosePieceIsRefused) {
    ASSERT_TRUE(SharingArea().empty());
    int32_t P = -1, Q = -1;
    TPoint At;
    ASSERT_TRUE(CrossablePair(P, Q, At));
    Take(P);
    LetGoAt(P, At);
    EXPECT_EQ(Form.HeldFishka, P) << "piece " << P << " over piece " << Q;
    Form.HeldFishka = -1;
    Form.Fishkas[size_t(P)].X = At.X;
    Form.Fishkas[size_t(P)].Y = At.Y;
    EXPECT_FALSE(SharingArea().empty()) << "the place crosses";
}

// A piece laid on the board, another dropped across the place the first came from, Delete:
// the first goes back to the field but not onto the other.
TEST_F(PlayPieces, DeleteLaysNoPieceAcrossOne) {
    int32_t P = -1, Q = -1;
    TPoint At;
    ASSERT_TRUE(CrossablePair(P, Q, At));
    const TPoint Field{Form.Fishkas[size_t(Q)].X, Form.Fishkas[size_t(Q)].Y};
    Take(Q);
    ASSERT_TRUE(PutOnBoard(Q));
    ASSERT_EQ(Form.Fishkas[size_t(Q)].State, 1);
    ASSERT_TRUE(CrossingPlace(P, Q, Field, At));
    Take(P);
    LetGoAt(P, At);
    ASSERT_EQ(Form.HeldFishka, -1) << "the place is free now";
    Key(VK_DELETE);
    EXPECT_EQ(Form.Fishkas[size_t(Q)].State, -1);
    EXPECT_EQ(SharingArea(), std::vector<std::string>{});
}

// Every card of the map, started a few times: no loose piece shares area with another, and
// each keeps a few pixels off the board.
TEST_F(PlayPieces, LevelStartsLayThePiecesApartAndOffTheBoard) {
    constexpr double FewPixels = 3;
    for (size_t L = 0; L < Form.Game.Cards.size(); ++L)
        for (uint32_t Seed = 1; Seed <= 3; ++Seed) {
            Form.Game.CurrentLevel = int32_t(L);
            Form.Rnd = TRandom(Seed);
            Form.StartLevel();
            const std::string Start = Form.Game.Cards[L].FileName + " seed " + std::to_string(Seed);
            EXPECT_EQ(SharingArea(), std::vector<std::string>{}) << Start;
            const TShape Board = BoardShape(Form);
            for (size_t f = 0; f < Form.Fishkas.size(); ++f)
                EXPECT_GE(Gap(PieceShape(Form, int32_t(f)), Board), FewPixels)
                    << Start << ", piece " << f;
        }
}

// A piece laid on the board and taken back by PageUp slides back to the field; the game
// menu opened while it slides stops the slide, and the piece shows beside the menu as it
// will when the slide is over.
TEST_F(PlayPieces, APieceSlidingBackShowsUnderAWindow) {
    constexpr uint16_t VK_PRIOR = 33;
    auto Frame = [&] {
        Form.RenderFrame();
        const IDirectDrawSurface7& S = *SurfaceNamed(Form, "MemorySurface")->Surface;
        return std::vector<uint8_t>(S.Pixels(), S.Pixels() + size_t(S.Pitch()) * S.Height());
    };
    // A piece whose picture lies clear of the menu's panel: the window veils the whole
    // frame, the panel is where its picture is opaque.
    const int Menu = Form.Interface.IndexOfWindow("GameMenuWindow");
    ASSERT_GE(Menu, 0);
    const TWindow& W = Form.Interface.Windows[size_t(Menu)];
    const TSurface* Panel = SurfaceNamed(Form, W.SurfName);
    ASSERT_NE(Panel, nullptr);
    ASSERT_GT(Panel->AlphaWidth, 0);
    TRect M{Panel->Width, Panel->Height, -1, -1};
    for (int32_t y = 0; y < Panel->Height; ++y)
        for (int32_t x = 0; x < Panel->Width; ++x)
            if (CoverageAt(*Panel, x, y) == 255)
                M = {std::min(M.Left, x), std::min(M.Top, y), std::max(M.Right, x),
                     std::max(M.Bottom, y)};
    M = {M.Left + W.Rect.Left, M.Top + W.Rect.Top, M.Right + W.Rect.Left, M.Bottom + W.Rect.Top};
    int32_t P = 0;
    for (; size_t(P) < Form.Fishkas.size(); ++P) {
        const TFishka& F = Form.Fishkas[size_t(P)];
        const TSurface* Picture = SurfaceNamed(Form, Form.FishkaTypeOf(F.Type).Image);
        ASSERT_NE(Picture, nullptr);
        const int32_t W = Picture->Width, H = Picture->Height;
        if (F.X + W < M.Left || F.X > M.Right || F.Y + H < M.Top || F.Y > M.Bottom) break;
    }
    ASSERT_LT(size_t(P), Form.Fishkas.size());
    Take(P);
    ASSERT_TRUE(PutOnBoard(P));
    Key(VK_PRIOR);
    ASSERT_EQ(Form.Fishkas[size_t(P)].State, -1);
    Form.GameTick();
    ASSERT_NE(Form.Fishkas[size_t(P)].UnderEffect, 0) << "the slide carries it";
    ClickControl("GameMenu");
    ASSERT_EQ(Form.Game.State, 3);
    const std::vector<uint8_t> Sliding = Frame();
    Form.SurfEngine.LayerCacheEnabled = false;
    EXPECT_TRUE(Frame() == Sliding) << "composed call by call, the same frame";
    Form.SurfEngine.LayerCacheEnabled = true;

    Form.SurfEngine.Effects.clear();
    Form.Fishkas[size_t(P)].UnderEffect = 0;
    const std::vector<uint8_t> Ended = Frame();
    EXPECT_TRUE(Sliding == Ended);
    Form.Fishkas[size_t(P)].X -= 2000;
    EXPECT_FALSE(Frame() == Ended) << "the piece shows beside the menu";
}
