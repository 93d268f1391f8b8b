#include <gtest/gtest.h>

#include "fixture.h"
#include "play_fixture.h"

namespace {

// What a click does to a piece: the take entry, then the put onto cells that are free
// there or the drop on the field.
void MovePiece(TDDForm& Form, int32_t P, int X, int Y, int32_t Type = -1) {
    // The entry has to be opened before the lift, while the piece still has its old place, type
    // and state, and closed last, when the new ones are settled.
    Form.RecordTake(P);
    Form.LiftFishka(P);
    TFishka& F = Form.Fishkas[size_t(P)];
    F.State = -1;
    F.X = X;
    F.Y = Y;
    if (Type >= 0) F.Type = Type;
    // The result is ignored on purpose: over the field no cell takes the piece, and it stays loose
    // at X, Y with the State -1 set above.
    Form.PutOnLevelHere(P);
    Form.CompleteTake(P);
}

TPoint PlaceOf(const TDDForm& Form, int32_t P) {
    return {Form.Fishkas[size_t(P)].X, Form.Fishkas[size_t(P)].Y};
}

bool InsideScatter(const TDDForm& Form, int32_t P) {
    const TFishka& F = Form.Fishkas[size_t(P)];
    const TRect& R = Form.ScatterRect;
    // The far edges are measured with one Cell, so the answer holds for single squares only. A
    // piece may touch the right and bottom edges.
    return F.X >= R.Left && F.Y >= R.Top && F.X + Cell <= R.Right && F.Y + Cell <= R.Bottom;
}

}  // namespace

TEST(MoveHistory, TakeAndPutIsOneGroupThatUndoesAndRedoes) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t P = T.AddPiece(0, 6, 4, false);
    const TPoint Field = PlaceOf(Form, P);
    MovePiece(Form, P, GridX(0), GridY(0));
    ASSERT_EQ(Form.MoveHistory.size(), 1u);
    const TFishkaMove& M = Form.MoveHistory[0];
    // GroupBack is the cursor value that an undo of the group restores, and GroupNext the index
    // just past the group. For a lone first move these are -1 and 1.
    EXPECT_EQ(M.GroupBack, -1);
    EXPECT_EQ(M.GroupNext, 1);
    EXPECT_EQ(M.OnLevelBefore, 0);
    EXPECT_EQ(M.OnLevelAfter, 1);
    EXPECT_EQ((TPoint{M.XBefore, M.YBefore}), Field);
    EXPECT_EQ((TPoint{M.XAfter, M.YAfter}), (TPoint{GridX(0), GridY(0)}));

    const TPoint Board = PlaceOf(Form, P);
    Form.Undo();
    EXPECT_EQ(Form.MoveCursor, -1);
    EXPECT_EQ(Form.Fishkas[size_t(P)].State, -1);
    EXPECT_EQ(PlaceOf(Form, P), Field);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1}));
    // The piece slides back with its own picture.
    ASSERT_EQ(Form.SurfEngine.Effects.size(), 1u);
    const TEffect& E = Form.SurfEngine.Effects[0];
    EXPECT_EQ(E.Name, "Move");
    EXPECT_EQ(E.SurfName, Form.FishkaTypeOf(Form.Fishkas[size_t(P)].Type).Image);
    EXPECT_EQ(E.FishkaUnderEffect, P);
    // The effect starts at the place the piece leaves, and ToX and ToY are distances from there,
    // not a target position.
    EXPECT_EQ(E.ShiftX, Board.X);
    EXPECT_EQ(E.ShiftY, Board.Y);
    EXPECT_EQ(E.ToX, Field.X - Board.X);
    EXPECT_EQ(E.ToY, Field.Y - Board.Y);
    EXPECT_EQ(E.TimeToLive, TDDForm::SlideLifetime(Field.X - Board.X, Field.Y - Board.Y));
    Form.Undo();  // nothing before the start
    EXPECT_EQ(Form.MoveCursor, -1);
    EXPECT_EQ(PlaceOf(Form, P), Field);

    Form.Redo();
    EXPECT_EQ(Form.MoveCursor, 0);
    EXPECT_EQ(Form.Fishkas[size_t(P)].State, 1);
    // The single square covers cell 0 only, so cell 1 stays free.
    EXPECT_EQ(Form.Level.Owners, (TIntegers{P, -1}));
    Form.Redo();  // nothing after the end
    EXPECT_EQ(Form.MoveCursor, 0);
    EXPECT_EQ(Form.MoveHistory.size(), 1u);
}

// Three moves make entries 0 to 2 and two undos bring the cursor to 0. The next move then becomes
// entry 1 in place of the old 1 and 2, which leaves a history of two with the cursor at its end.
TEST(MoveHistory, NewTakeAfterUndosDropsTheRedoTail) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t A = T.AddPiece(0, 6, 4, false), B = T.AddPiece(0, 8, 4, false);
    MovePiece(Form, A, GridX(0), GridY(0));
    MovePiece(Form, B, GridX(1), GridY(0));
    MovePiece(Form, A, GridX(6), GridY(6));
    Form.Undo();
    Form.Undo();
    ASSERT_EQ(Form.MoveCursor, 0);
    MovePiece(Form, B, GridX(1), GridY(0));
    EXPECT_EQ(Form.MoveHistory.size(), 2u);
    EXPECT_EQ(Form.MoveCursor, 1);
    Form.Redo();
    EXPECT_EQ(Form.MoveCursor, 1);
    // A is still on cell 0 because its move back to the field was undone and then dropped with the
    // tail.
    EXPECT_EQ(Form.Level.Owners, (TIntegers{A, B}));
}

TEST(MoveHistory, UndoToACoveredPlaceTurnsThePieceOrFindsAFreePlace) {
    // The domino came from the field; something now lies where it was. Beside its
    // right half only the upright turn is free there; over its corner no turn is.
    struct Case {
        // Pixels from the domino's old left edge to the covering square. At 60 the square clears
        // an upright domino, 48 wide, but overlaps a flat one, 96 wide; at 0 it overlaps both.
        int CoverDX;
        bool Turns;
    };
    for (const Case& C : {Case{60, true}, Case{0, false}}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        const int32_t D = T.AddPiece(1, 6, 4, false);
        const int32_t S = T.AddPiece(0, 9, 8, false);
        const TPoint Field = PlaceOf(Form, D);
        MovePiece(Form, D, GridX(0), GridY(0));
        // The square is shifted without a history entry, so the undo below still concerns the
        // domino alone.
        Form.Fishkas[size_t(S)].X = Field.X + C.CoverDX;
        Form.Fishkas[size_t(S)].Y = Field.Y;
        Form.Undo();
        EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1}));
        EXPECT_EQ(Form.Fishkas[size_t(D)].State, -1);
        EXPECT_TRUE(Form.LooseFishkaFits(D)) << C.CoverDX;
        if (C.Turns) {
            EXPECT_EQ(Form.Fishkas[size_t(D)].Type, 2);
            EXPECT_EQ(PlaceOf(Form, D), Field);
        } else {
            // When no turn is free at the old place, the piece keeps the type it had there and
            // only its place changes.
            EXPECT_EQ(Form.Fishkas[size_t(D)].Type, 1);
            EXPECT_NE(PlaceOf(Form, D), Field);
        }
    }
}

// An entry (a saved game's, say) that has a piece lie loose across the board: undo and redo
// lay it off the board as they lay it off the other pieces.
TEST(MoveHistory, UndoAndRedoLayNoLoosePieceOnTheBoard) {
    for (const bool Undoing : {true, false}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        const int32_t S = T.AddPiece(0, 6, 4, false);
        // The piece lies on the field; the step takes it loose across the board.
        const TPoint Field = PlaceOf(Form, S), Across{GridX(0) + 20, GridY(0)};
        const TPoint Before = Undoing ? Across : Field, After = Undoing ? Field : Across;
        TFishkaMove M;
        M.Fishka = S;
        M.XBefore = Before.X;
        M.YBefore = Before.Y;
        M.XAfter = After.X;
        M.YAfter = After.Y;
        M.GroupBack = -1;
        M.GroupNext = 1;
        Form.MoveHistory = {M};
        Form.MoveCursor = Undoing ? 0 : -1;
        Undoing ? Form.Undo() : Form.Redo();
        EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1}));
        EXPECT_EQ(Form.Fishkas[size_t(S)].State, -1);
        EXPECT_FALSE(Form.FishkaOverlapsBoard(S)) << (Undoing ? "undo" : "redo");
        EXPECT_TRUE(Form.LooseFishkaFits(S)) << (Undoing ? "undo" : "redo");
    }
}

TEST(MoveHistory, StripIsOneMoveThatUndoAndRedoRepeat) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 2);
    T.AddStandardTypes();
    const int32_t A = T.AddPiece(0, 6, 4, false), B = T.AddPiece(1, 6, 6, false);
    const TPoint FieldA = PlaceOf(Form, A), FieldB = PlaceOf(Form, B);
    MovePiece(Form, A, GridX(0), GridY(0));
    MovePiece(Form, B, GridX(0), GridY(1));
    const int32_t Loaded = T.AddPiece(0, 1, 0);  // on the board with no move that put it
    ASSERT_TRUE(Form.IsLevelFilled());

    Form.Strip();
    // The two puts are entries 0 and 1, and the strip adds one for each of the three pieces on the
    // board, the loaded one included. They share GroupBack 1 and GroupNext 5, so one undo takes
    // all three back.
    ASSERT_EQ(Form.MoveHistory.size(), 5u);
    EXPECT_EQ(Form.MoveCursor, 4);
    for (size_t e = 2; e < 5; ++e) EXPECT_EQ(Form.MoveHistory[e].GroupBack, 1);
    EXPECT_EQ(Form.MoveHistory[2].GroupNext, 5);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1, -1, -1}));
    for (int32_t P : {A, B, Loaded}) {
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, -1);
        EXPECT_TRUE(Form.LooseFishkaFits(P)) << P;
    }
    // A piece whose put is in the history returns to the field place that its entry remembers. The
    // loaded one has no such place and gets a free one inside ScatterRect.
    EXPECT_EQ(PlaceOf(Form, A), FieldA);
    EXPECT_EQ(PlaceOf(Form, B), FieldB);
    EXPECT_TRUE(InsideScatter(Form, Loaded));
    const TPoint Stripped = PlaceOf(Form, Loaded);

    Form.Undo();
    EXPECT_EQ(Form.MoveCursor, 1);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{A, Loaded, B, B}));
    Form.Redo();
    EXPECT_EQ(Form.MoveCursor, 4);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, -1, -1, -1}));
    // Redo has to reuse the place recorded by the strip; a fresh search could choose another one.
    EXPECT_EQ(PlaceOf(Form, Loaded), Stripped);
    EXPECT_EQ(PlaceOf(Form, A), FieldA);

    // The first undo reverses the strip and leaves the cursor at 1, the second reverses the put of
    // B and leaves it at 0. The strip that follows therefore writes entries 1 and 2 over the tail.
    Form.Undo();
    Form.Undo();
    Form.Strip();  // A and the loaded piece; the undone put of B is dropped
    ASSERT_EQ(Form.MoveHistory.size(), 3u);
    EXPECT_EQ(Form.MoveHistory[2].GroupBack, 0);
    EXPECT_EQ(Form.MoveHistory[1].GroupNext, 3);
    Form.Strip();  // an empty board records nothing
    EXPECT_EQ(Form.MoveHistory.size(), 3u);
    Form.Undo();
    EXPECT_EQ(Form.Level.Owners, (TIntegers{A, Loaded, -1, -1}));
}

TEST(MoveHistory, StripTurnsAPieceWhoseFieldPlaceIsTaken) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t D = T.AddPiece(1, 6, 4, false);
    const int32_t S = T.AddPiece(0, 9, 8, false);
    const TPoint Field = PlaceOf(Form, D);
    MovePiece(Form, D, GridX(0), GridY(0));
    // This drop is recorded too, but the square lies on the field, so the strip finds only the
    // domino on the board and the last entry is the domino's.
    MovePiece(Form, S, Field.X + 60, Field.Y);
    Form.Strip();
    EXPECT_EQ(Form.Fishkas[size_t(D)].Type, 2);
    EXPECT_EQ(PlaceOf(Form, D), Field);
    EXPECT_EQ(Form.MoveHistory.back().TypeAfter, 2);
    EXPECT_EQ(Form.MoveHistory.back().TypeBefore, 1);
}

// A piece taken upright from beside the board and turned in the hand before it was put:
// lying flat at its old place it would reach over the board. The strip sends it back
// upright, or, when that place is taken now, to a free one.
TEST(MoveHistory, StripNeverLeavesAPieceOverTheBoardOrAnother) {
    struct Case {
        const char* What;
        bool Covered;  // a square lies where the upright domino lay
    };
    // An upright domino here covers Y 60 to 156 and a flat one X 40 to 136.
    const TPoint Upright{40, 60};  // left of the board; flat it would cross the board's edge
    for (const Case& C : {Case{"old place free", false}, Case{"old place covered", true}}) {
        TPlayFixture F;
        TDDForm& Form = F.Form;
        TTestTiling& T = F.T;
        TMouse& Mouse = F.Mouse;
        const int32_t D = T.AddPiece(2, 0, 0, false);
        Form.Fishkas[size_t(D)].X = Upright.X;
        Form.Fishkas[size_t(D)].Y = Upright.Y;
        const int32_t S = T.AddPiece(0, 6, 4, false);
        Mouse.Take(D);
        // The turn comes after the take was recorded, so the entry goes from type 2 to type 1. A
        // strip that kept the present type would lay the domino flat at its old place.
        Mouse.Down(mbRight);  // flat
        Mouse.HoldAt(GridX(0), GridY(0));
        Mouse.Down(mbLeft);
        ASSERT_EQ(Form.Level.Owners, (TIntegers{D, D})) << C.What;
        if (C.Covered) {
            Mouse.Take(S);
            // The square spans Y 110 to 158 and so covers the lower half of the upright domino. A
            // flat one would end at Y 108, clear of the square, but would reach over the board,
            // which is why neither turn can use the old place.
            Mouse.HoldAt(Upright.X, Upright.Y + 50);
            Mouse.Down(mbLeft);
            ASSERT_EQ(Form.HeldFishka, -1) << C.What;
        }

        Form.Strip();
        for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
            EXPECT_EQ(Form.Fishkas[f].State, -1) << C.What;
            EXPECT_TRUE(Form.LooseFishkaFits(int32_t(f))) << C.What << ", piece " << f;
        }
        if (!C.Covered) {
            EXPECT_EQ(Form.Fishkas[size_t(D)].Type, 2) << C.What;
            EXPECT_EQ(PlaceOf(Form, D), Upright) << C.What;
        } else {
            EXPECT_NE(PlaceOf(Form, D), Upright) << C.What;
        }
        // Undoing the strip must restore both cells, whichever place the strip found for the
        // domino.
        Form.Undo();
        EXPECT_EQ(Form.Level.Owners, (TIntegers{D, D})) << C.What;
    }
}

// Random play with the mouse beside a small board: takes, turns, puts, drops, returns,
// undos, redos and strips. A loose piece always lies off the board and clear of the
// others, and after a strip every piece is loose.
TEST(MoveHistory, StripsInRandomPlayLeaveEveryPieceFree) {
    for (uint32_t Seed = 1; Seed <= 20; ++Seed) {
        TPlayFixture F;
        TDDForm& Form = F.Form;
        F.T.AddBlock(3, 2);
        for (const TPoint Place :
             {TPoint{20, 20}, TPoint{260, 40}, TPoint{30, 230}, TPoint{260, 230}}) {
            // Three of the four pieces are dominoes and the one at X 30 is a square, so that
            // turning matters in most steps.
            const int32_t P = F.T.AddPiece(Place.X == 20 || Place.X == 260 ? 1 : 0, 0, 0, false);
            Form.Fishkas[size_t(P)].X = Place.X;
            Form.Fishkas[size_t(P)].Y = Place.Y;
        }
        // The choices are drawn from a generator of their own, seeded per round, so a failing seed
        // and step can be played again.
        TRandom Dice(Seed);
        for (int Step = 0; Step < 60; ++Step) {
            const int32_t P = Dice.Random(int(Form.Fishkas.size()));
            F.Mouse.Take(P);
            // The rest of the step needs P in the hand, so a take that did not lift it ends the
            // step.
            if (Form.HeldFishka != P) continue;
            // Zero to two turns.
            for (int Turns = Dice.Random(3); Turns > 0; --Turns) F.Mouse.Down(mbRight);
            // Half of the throws aim exactly at a board cell and the others anywhere from 4 to 303
            // pixels, which brings puts, field drops and refused places into play.
            if (Dice.Random(2) == 0)
                F.Mouse.HoldAt(GridX(Dice.Random(3)), GridY(Dice.Random(2)));
            else
                F.Mouse.HoldAt(4 + Dice.Random(300), 4 + Dice.Random(300));
            F.Mouse.Down(mbLeft);
            // A click on a place that takes nothing leaves the piece in the hand, and Escape then
            // sends it back. The hand must be empty before what follows, because a held piece
            // blocks undo and strip.
            if (Form.HeldFishka >= 0) {
                uint16_t Esc = 27;
                Form.FormKeyDown(nullptr, Esc, 0);
            }
            ASSERT_EQ(Form.HeldFishka, -1) << "seed " << Seed;
            if (Dice.Random(6) == 0) Form.Undo();
            if (Dice.Random(6) == 0) Form.Redo();
            // Remembered for the checks below: only after a strip must every piece be loose, while
            // otherwise pieces on the board are passed over.
            const bool Stripped = Dice.Random(4) == 0;
            if (Stripped) Form.Strip();
            for (size_t f = 0; f < Form.Fishkas.size(); ++f) {
                if (Stripped) {
                    ASSERT_EQ(Form.Fishkas[f].State, -1) << "seed " << Seed;
                }
                if (Form.Fishkas[f].State == -1) {
                    ASSERT_TRUE(Form.LooseFishkaFits(int32_t(f)))
                        << "seed " << Seed << ", step " << Step << ", piece " << f;
                }
            }
        }
    }
}

TEST(MoveHistory, FreePlaceSearchesEndWhenNoPlaceIsFree) {
    // The status rectangle covers the screen: no loose place is free anywhere.
    for (bool ByStrip : {true, false}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(1, 1);
        T.AddStandardTypes();
        const int32_t P = T.AddPiece(0, 6, 4, !ByStrip);
        const TPoint Was = PlaceOf(Form, P);
        if (!ByStrip) MovePiece(Form, P, GridX(8), GridY(4));
        // Set only now, after the pieces have their places, so that just the search made by the
        // strip or the undo meets a screen without room.
        Form.Level.StatusRect = {0, 0, 800, 600};
        if (ByStrip) {
            T.AddPiece(0, 0, 0);
            Form.Strip();
        } else {
            Form.Undo();
            // With no free place to be found, the undo falls back on the recorded one, even though
            // it is covered.
            EXPECT_EQ(PlaceOf(Form, P), Was);
        }
        // The cell is freed even when the piece finds no room; the strip or undo is not given up
        // halfway.
        EXPECT_EQ(Form.Level.Owners, (TIntegers{-1}));
        // The last piece is the one under test in both rounds: the square added before the strip,
        // or the only piece there is.
        EXPECT_EQ(Form.Fishkas.back().State, -1);
    }
}

TEST(MoveHistory, CancelReturnsTheHeldPieceAndDropsItsTake) {
    for (bool FromBoard : {true, false}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        const int32_t Other = T.AddPiece(0, 6, 4, false);
        // A finished move stands in the history first, so the cancel can be seen to drop the open
        // entry and nothing more: size 2 becomes 1 and the cursor returns to 0.
        MovePiece(Form, Other, GridX(8), GridY(4));
        const int32_t P = T.AddPiece(0, 1, 0, FromBoard);
        const TPoint Was = PlaceOf(Form, P);
        Form.RecordTake(P);
        Form.LiftFishka(P);
        // Overwrites place, type and state as carrying the piece would, so what comes back can
        // only be taken from the recorded take.
        Form.Fishkas[size_t(P)] = {300, 300, 0, -1, 0};
        Form.HeldFishka = P;
        Form.CancelTakeFishka();
        EXPECT_EQ(Form.HeldFishka, -1);
        EXPECT_EQ(PlaceOf(Form, P), Was);
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, FromBoard ? 1 : -1);
        EXPECT_EQ(Form.Level.Owners[1], FromBoard ? P : -1);
        EXPECT_EQ(Form.MoveHistory.size(), 1u);
        EXPECT_EQ(Form.MoveCursor, 0);

        Form.CancelTakeFishka();  // nothing held: the finished move stays
        EXPECT_EQ(Form.MoveHistory.size(), 1u);
        EXPECT_EQ(Form.MoveCursor, 0);
    }
}

TEST(MoveHistory, NothingMovesInTheHistoryWhileAPieceIsHeld) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    const int32_t A = T.AddPiece(0, 6, 4, false), B = T.AddPiece(0, 8, 4, false);
    MovePiece(Form, A, GridX(0), GridY(0));
    // The open take is entry 1 and never completed here. Were Undo or Strip to act, A would leave
    // cell 0; were FillUp to act, cell 1 would gain an owner.
    Form.RecordTake(B);
    Form.HeldFishka = B;
    Form.Undo();
    Form.Strip();
    Form.FillUp();
    EXPECT_EQ(Form.MoveCursor, 1);
    EXPECT_EQ(Form.MoveHistory.size(), 2u);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{A, -1}));
}

// The button offers a fill only when the fill would cover the board: every free cell
// finds a loose single cell that fits it, in its zone and shape.
TEST(MoveHistory, CanFillUpAgreesWithWhatTheFillCovers) {
    // Each case lays its cells in one row and then its pieces. The order of the pieces need not
    // match that of the cells: a triangle of type 5 may come before the square and still reach the
    // second cell, turned to type 4.
    struct Case {
        const char* What;
        std::vector<std::pair<int, int>> Cells;        // shape, zone
        std::vector<std::pair<int32_t, bool>> Pieces;  // type, on the level
        // Whether the fill is offered. A board that is already full expects false, since there is
        // nothing to fill.
        bool Expected;
    };
    // Types: 0 "sq" zone 1, 1 "domh" zone 1, 3 "sq12" zones 1 and 2, 4 and 5 the two
    // halves of a square, zone 1.
    const std::vector<Case> Cases = {
        {"one of each", {{1, 1}, {1, 1}}, {{0, false}, {0, false}}, true},
        {"two zones each", {{1, 1}, {1, 1}}, {{3, false}, {3, false}}, true},
        {"wrong zone", {{1, 2}, {1, 1}}, {{0, false}, {0, false}}, false},
        {"loose domino", {{1, 1}, {1, 1}, {1, 1}}, {{0, false}, {1, false}}, false},
        {"domino on board", {{1, 1}, {1, 1}, {1, 1}}, {{1, true}, {0, false}}, true},
        {"too few", {{1, 1}, {1, 1}}, {{0, false}}, false},
        {"a cell of no zone", {{1, 0}, {1, 12}, {1, 1}}, {{0, false}}, false},
        {"counts match, shapes do not", {{1, 1}, {1, 1}}, {{0, false}, {4, false}}, false},
        {"a triangle first, then the square", {{1, 1}, {2, 1}}, {{5, false}, {0, false}}, true},
        {"nothing left to fill", {{1, 1}}, {{0, true}}, false},
    };
    for (const Case& C : Cases) {
        TDDForm Form;
        TTestTiling T(Form);
        for (size_t c = 0; c < C.Cells.size(); ++c)
            T.AddCell(int(c), 0, C.Cells[c].first, C.Cells[c].second);
        T.AddStandardTypes();
        T.AddType("sq12", "sq12", {TTestTiling::Square(0, 0)}, {1, 2});
        T.AddType("half", "otherhalf", {Triangle(2)});
        T.AddType("otherhalf", "half", {Triangle(3)});
        int Column = 0;
        for (const auto& [Type, OnLevel] : C.Pieces) {
            // Pieces on the board start at column 0 of the row, while loose ones lie four rows
            // lower and three columns apart, wide enough for a domino.
            T.AddPiece(Type, OnLevel ? Column : 6 + 3 * Column, OnLevel ? 0 : 4, OnLevel);
            // A piece on the board moves the column on by two, the width of a domino. In the case
            // with a domino on the board the loose square thus lands in column 12.
            Column += OnLevel ? 2 : 1;
        }
        // Copies of the pieces and owners, to show that CanFillUp only tries the fill and puts
        // everything back.
        const TFishkaArray Before = Form.Fishkas;
        const TIntegers Owners = Form.Level.Owners;
        EXPECT_EQ(Form.CanFillUp(), C.Expected) << C.What;
        EXPECT_EQ(Form.Level.Owners, Owners) << C.What << ": the trial leaves the board";
        for (size_t f = 0; f < Before.size(); ++f) {
            EXPECT_EQ(Form.Fishkas[f].X, Before[f].X) << C.What;
            EXPECT_EQ(Form.Fishkas[f].Type, Before[f].Type) << C.What;
            EXPECT_EQ(Form.Fishkas[f].State, Before[f].State) << C.What;
        }
        EXPECT_TRUE(Form.MoveHistory.empty()) << C.What;
        // With single cells alone loose, the fill covers the board exactly when it was offered.
        const bool WasFull = Form.IsLevelFilled();
        bool SingleCells = true;
        for (const TFishka& F : Form.Fishkas)
            if (F.State != 1 && Form.FishkaTypeOf(F.Type).Count > 1) SingleCells = false;
        // A loose domino never counts towards the offer, although one square and one domino have
        // the area of three free cells. Offer and fill may differ there, so the comparison is
        // skipped.
        if (!SingleCells) continue;
        Form.FillUp();
        // A full board is not offered a fill yet stays filled, hence the second condition.
        EXPECT_EQ(Form.IsLevelFilled(), C.Expected || WasFull) << C.What;
    }
}

TEST(MoveHistory, FillUpPutsLoosePiecesAsOneGroup) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(3, 1);
    T.AddCell(0, 1, 2);  // an upper-left half below the row
    T.AddStandardTypes();
    const int32_t Half = T.AddType("half", "otherhalf", {Triangle(2)});
    const int32_t Other = T.AddType("otherhalf", "half", {Triangle(3)});
    std::vector<int32_t> Loose = {T.AddPiece(0, 6, 4, false), T.AddPiece(0, 8, 4, false),
                                  T.AddPiece(Other, 6, 2, false)};
    // Already on cell 1, so the fill must pass it over. It gets no entry, which leaves three for
    // the four pieces.
    const int32_t Placed = T.AddPiece(0, 1, 0);
    std::vector<TPoint> Was;
    for (int32_t P : Loose) Was.push_back(PlaceOf(Form, P));
    ASSERT_TRUE(Form.CanFillUp());

    Form.FillUp();
    EXPECT_TRUE(Form.IsLevelFilled());
    ASSERT_EQ(Form.MoveHistory.size(), 3u);
    for (const TFishkaMove& M : Form.MoveHistory) {
        EXPECT_EQ(M.GroupBack, -1);
        EXPECT_EQ(M.GroupNext, 3);
    }
    // In cell order; the half cell takes the triangle turned.
    EXPECT_EQ(Form.Level.Owners, (TIntegers{Loose[0], Placed, Loose[1], Loose[2]}));
    EXPECT_EQ(Form.Fishkas[size_t(Loose[2])].Type, Half);
    // The entry keeps both types, so that the undo can turn the triangle back as well as move it.
    EXPECT_EQ(Form.MoveHistory[2].TypeBefore, Other);
    EXPECT_EQ(Form.MoveHistory[2].TypeAfter, Half);

    Form.Undo();
    EXPECT_EQ(Form.MoveCursor, -1);
    for (size_t i = 0; i < Loose.size(); ++i) {
        EXPECT_EQ(Form.Fishkas[size_t(Loose[i])].State, -1);
        EXPECT_EQ(PlaceOf(Form, Loose[i]), Was[i]);
    }
    EXPECT_EQ(Form.Fishkas[size_t(Loose[2])].Type, Other);
    Form.Redo();
    EXPECT_TRUE(Form.IsLevelFilled());

    // The strip sends each filled-in piece back to where it lay before the fill.
    Form.Strip();
    for (size_t i = 0; i < Loose.size(); ++i) EXPECT_EQ(PlaceOf(Form, Loose[i]), Was[i]);
}

TEST(MoveHistory, FillUpLeavesAPieceThatFitsInNoTurnWhereItLay) {
    // A square meets a triangle cell; the second type's turn names no type at all.
    for (const char* Next : {"sq", "nowhere"}) {
        TDDForm Form;
        TTestTiling T(Form);
        T.AddCell(0, 0, 2);
        T.AddStandardTypes();
        // Turning leads to another square in one round and to no type in the other, so the search
        // for a fitting turn has to end both ways without a fit.
        const int32_t Type = T.AddType("lost", Next, {TTestTiling::Square(0, 0)});
        const int32_t P = T.AddPiece(Type, 6, 4, false);
        const TPoint Was = PlaceOf(Form, P);
        Form.FillUp();
        // A piece that fits nowhere must leave no trace: the entry opened for it is gone and its
        // first type is back, whatever turns were tried.
        EXPECT_TRUE(Form.MoveHistory.empty()) << Next;
        EXPECT_EQ(Form.MoveCursor, -1);
        EXPECT_EQ(Form.Level.Owners, (TIntegers{-1}));
        EXPECT_EQ(Form.Fishkas[size_t(P)].Type, Type);
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, -1);
        EXPECT_EQ(PlaceOf(Form, P), Was);
    }
}

TEST(MoveHistory, SlideLastsATickPerHundredPixelsRoundedToEven) {
    struct Case {
        int DX, DY, Ticks;
    };
    // One tick plus the straight distance in hundreds of pixels, with halves going to the even
    // number: 150 gives 1.5, rounded to 2, so 3 ticks, and 250 gives 2.5, also rounded to 2, so 3
    // again. The pair 120, 160 is 200 pixels long and shows that the diagonal counts, not the sum
    // of both shifts.
    for (const Case& C : {Case{0, 0, 1}, Case{30, -40, 1}, Case{150, 0, 3}, Case{0, 250, 3},
                          Case{-350, 0, 5}, Case{120, 160, 3}})
        EXPECT_EQ(TDDForm::SlideLifetime(C.DX, C.DY), C.Ticks) << C.DX << "," << C.DY;
}
