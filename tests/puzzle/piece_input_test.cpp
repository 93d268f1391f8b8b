/*
 * Drives the puzzle form with simulated mouse moves, clicks and wheel steps, and checks what they
 * change: the held and hovered piece, cell owners, move records, points, buttons and the log of
 * effects. A left click in play takes the piece under the cursor and opens a move record; the next
 * left click completes that record, or is refused and leaves the piece held. Tests start from
 * TPlayFixture or build their own form, and the longest one plays TSmallLevel, started from level
 * text. Reading the log empties it, so a check sees only the events since the previous reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "fixture.h"
#include "picture_fixture.h"
#include "play_fixture.h"

namespace {

// The buttons as AddPlayButtons left them.
bool ButtonsUntouched(const TDDForm& Form) {
    // A button update would hide FinishLevel while the board has free cells, so finding it still
    // shown proves that no update has run since the set-up.
    return Shown(Form, "FinishLevel") && !Shown(Form, "FillUpButton");
}

}  // namespace

TEST(PieceInput, ATakeFromTheFieldHoldsThePieceAtItsCentre) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t P = F.T.AddPiece(0, 6, 4, false);
    F.Mouse.Move(GridX(6) + 1, GridY(4) + 2);  // near the corner
    F.Mouse.Log();
    F.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.MouseIsDown, 1);
    EXPECT_EQ(Form.HeldFishka, P);
    EXPECT_EQ(Form.HoverFishka, P);
    // The piece jumps so that its centre, (24, 24) for a square, comes under the cursor: pressed 1
    // right and 2 below its corner, it moves 23 left and 22 up.
    EXPECT_EQ(F.Mouse.PlaceOf(P), (TPoint{GridX(6) + 1 - 24, GridY(4) + 2 - 24}));
    ASSERT_EQ(Form.MoveHistory.size(), 1u);
    const TFishkaMove& M = Form.MoveHistory[0];
    EXPECT_EQ(M.Fishka, P);
    // The record keeps the corner from before the jump, as undo has to bring the piece back there.
    EXPECT_EQ((TPoint{M.XBefore, M.YBefore}), (TPoint{GridX(6), GridY(4)}));
    EXPECT_EQ(M.OnLevelBefore, 0);
    EXPECT_EQ(M.GroupBack, -1);
    EXPECT_EQ(M.GroupNext, 1);
    EXPECT_EQ(Form.MoveCursor, 0);
    EXPECT_EQ(F.Mouse.Log(), (TLog{"off MouseOnFishka 0", "prompt", "TakeFishka -1"}));
    EXPECT_TRUE(ButtonsUntouched(Form));

    F.Mouse.Move(500, 400);  // the held piece follows, centre under the cursor
    EXPECT_EQ(F.Mouse.PlaceOf(P), (TPoint{476, 376}));
    EXPECT_TRUE(F.Mouse.Log().empty());  // no hover while a piece is held
}

TEST(PieceInput, ATakeFromTheLevelFreesItsCellsAndUpdatesButtonsAndPoints) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t A = F.T.AddPiece(0, 0, 0);
    const int32_t B = F.T.AddPiece(0, 1, 0);
    // The pieces were laid by the fixture and not by clicks, so the points are counted here: two
    // pieces give 10, and taking one off leaves 5.
    Form.CheckBonusRules();
    ASSERT_EQ(Form.Level.FragPoints, 10);
    ASSERT_TRUE(Shown(Form, "FinishLevel"));
    F.Mouse.Take(A);
    EXPECT_EQ(Form.HeldFishka, A);
    EXPECT_EQ(Form.Fishkas[size_t(A)].State, -1);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, B}));
    EXPECT_EQ(Form.MoveHistory.at(0).OnLevelBefore, 1);
    EXPECT_EQ(Form.Level.FragPoints, 5);
    EXPECT_FALSE(Shown(Form, "FinishLevel"));
    EXPECT_TRUE(Shown(Form, "FillUpButton"));  // the held square fits the free cell
    const TLog Log = F.Mouse.Log();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "TakeFishkaFromLevel 0"), Log.end());
}

// The fill-up button stays only while a fill would still cover the board: here the square
// that may lie in both zones, put on the zone-1 cell, leaves the zone-2 cell to a square
// that may not lie there.
TEST(PieceInput, APutThatSpoilsTheFillHidesTheFillUpButton) {
    TDDForm Form;
    TTestTiling T(Form);
    TMouse Mouse(Form);
    AddPlayButtons(Form);
    T.AddCell(0, 0, 1, 1);
    T.AddCell(1, 0, 1, 2);
    const int32_t One = T.AddType("sq1", "sq1", {TTestTiling::Square(0, 0)}, {1});
    const int32_t Both = T.AddType("sq12", "sq12", {TTestTiling::Square(0, 0)}, {1, 2});
    // Clicks take and put pieces in state 2; in states 1 and 3 they leave them alone.
    Form.Game.State = 2;
    const int32_t A = T.AddPiece(One, 6, 4, false), B = T.AddPiece(Both, 8, 4, false);
    // HoldAt gives the place the held piece's corner gets, not the cursor's. A failed ASSERT in
    // here leaves only the lambda, and the test itself goes on.
    auto PutOn = [&](int32_t P, int Column) {
        Mouse.Take(P);
        Mouse.HoldAt(GridX(Column), GridY(0));
        Mouse.Down(mbLeft);
        ASSERT_EQ(Form.Fishkas[size_t(P)].State, 1);
    };
    // With A on the zone-1 cell the zone-2 cell is left for B, which may lie there, so a fill is
    // possible.
    PutOn(A, 0);
    EXPECT_TRUE(Shown(Form, "FillUpButton"));
    Mouse.Take(A);
    Mouse.HoldAt(GridX(6), GridY(4));
    Mouse.Down(mbLeft);
    ASSERT_EQ(Form.HeldFishka, -1);
    EXPECT_TRUE(Shown(Form, "FillUpButton"));
    PutOn(B, 0);
    EXPECT_FALSE(Form.CanFillUp());
    EXPECT_FALSE(Shown(Form, "FillUpButton"));
}

TEST(PieceInput, TheLaterOfTwoPiecesUnderTheCursorIsTaken) {
    TPlayFixture F;
    F.T.AddPiece(0, 6, 4, false);
    const int32_t Later = F.T.AddPiece(0, 6, 4, false);
    // The second piece lies 12 to the right, so the cursor at 20, 20 from the first one's corner
    // is inside both squares.
    F.Form.Fishkas[size_t(Later)].X += 12;
    F.Mouse.Move(GridX(6) + 20, GridY(4) + 20);
    F.Mouse.Down(mbLeft);
    EXPECT_EQ(F.Form.HeldFishka, Later);
}

TEST(PieceInput, TheNextClickPutsDropsOrIsRefused) {
    enum TOutcome { Put, Drop, Refused };
    // Each row gives the corner of the held square at the click. (6, -5) from a cell is about 8
    // away and snaps; (24, 10) is 26 away from both cells, too far for either, yet still over the
    // board, so it can be neither put nor dropped.
    const struct {
        const char* Where;
        int X, Y;
        TOutcome Outcome;
    } Cases[] = {
        {"near the first cell", GridX(0) + 6, GridY(0) - 5, Put},
        {"free field", 300, 300, Drop},
        {"across the cells", GridX(0) + 24, GridY(0) + 10, Refused},
        {"in the status rectangle", 680, 300, Refused},
        {"over another piece", GridX(6) + 10, GridY(6) + 10, Refused},
        {"past the field's bottom", 300, 560, Refused},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        TPlayFixture F;
        TDDForm& Form = F.Form;
        const int32_t H = F.T.AddPiece(0, 6, 4, false);
        F.T.AddPiece(0, 6, 6, false);
        F.Mouse.Take(H);
        F.Mouse.HoldAt(C.X, C.Y);
        // Leaves a hover effect running and starts the log afresh, so the log shows that even a
        // refused click ends the effect.
        F.Mouse.HoverLeftLive();
        F.Mouse.Down(mbLeft);
        const TFishkaMove& M = Form.MoveHistory.at(0);
        const TLog Log = F.Mouse.Log();
        if (C.Outcome == Refused) {
            EXPECT_EQ(Form.HeldFishka, H);
            EXPECT_EQ(F.Mouse.PlaceOf(H), (TPoint{C.X, C.Y}));
            // The take opened the record, and a refused click leaves its after-place at zero until
            // a later click completes it.
            EXPECT_EQ((TPoint{M.XAfter, M.YAfter}), (TPoint{0, 0}));
            EXPECT_EQ(Log, (TLog{"off MouseOnFishka -1"}));
            continue;
        }
        EXPECT_EQ(Form.HeldFishka, -1);
        EXPECT_EQ(Form.HoverFishka, H);
        const bool OnLevel = C.Outcome == Put;
        const TPoint Place = OnLevel ? TPoint{GridX(0), GridY(0)} : TPoint{C.X, C.Y};
        EXPECT_EQ(F.Mouse.PlaceOf(H), Place);
        EXPECT_EQ(Form.Fishkas[size_t(H)].State, OnLevel ? 1 : -1);
        EXPECT_EQ(Form.Level.Owners, (TIntegers{OnLevel ? H : -1, -1}));
        EXPECT_EQ((TPoint{M.XAfter, M.YAfter}), Place);
        EXPECT_EQ(M.OnLevelAfter, OnLevel ? 1 : 0);
        const std::string Effect = OnLevel ? "PutFishkaOnLevel 0" : "PutFishka 0";
        EXPECT_EQ(Log, (TLog{"off MouseOnFishka -1", Effect, "MouseOnFishka 0"}));
        if (OnLevel) {
            EXPECT_EQ(Form.Level.FragPoints, 5);
            EXPECT_FALSE(Shown(Form, "FinishLevel"));
            EXPECT_TRUE(Shown(Form, "FillUpButton"));
        } else {
            // A drop from field to field changes no cell, so the buttons are not recomputed.
            EXPECT_TRUE(ButtonsUntouched(Form));
        }
    }
}

TEST(PieceInput, ButtonsAndWheelTurnTheHeldPieceAlongItsChain) {
    enum TAction { Right, ShiftRight, Middle, WheelAway, WheelToward, WheelStill };
    // t1 leads to t2, t2 to t3 and t3 back to t1. The right button and a wheel step toward the
    // user go one on, Shift with the right button and a step away go one back; a wheel delta of 0
    // counts as toward, and the middle button turns nothing.
    const struct {
        TAction Action;
        const char* Expected;
    } Cases[] = {{Right, "t2"},       {ShiftRight, "t3"}, {WheelAway, "t3"},
                 {WheelToward, "t2"}, {WheelStill, "t2"}, {Middle, "t1"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Action);
        TPlayFixture F;
        TDDForm& Form = F.Form;
        // The three shapes have different centres, so the check below shows that a turn centres
        // the piece anew: t2 has (48, 24) and comes to (352, 276), t3 has (24, 48) and comes to
        // (376, 252).
        const int32_t T1 = F.T.AddType("t1", "t2", {TTestTiling::Square(0, 0)});
        F.T.AddType("t2", "t3", {TTestTiling::Square(0, 0), TTestTiling::Square(Cell, 0)});
        F.T.AddType("t3", "t1", {TTestTiling::Square(0, 0), TTestTiling::Square(0, Cell)});
        const int32_t H = F.T.AddPiece(T1, 6, 4, false);
        F.Mouse.Take(H);
        F.Mouse.Move(400, 300);
        F.Mouse.HoverLeftLive();
        const bool Clicked = C.Action == Right || C.Action == ShiftRight || C.Action == Middle;
        if (C.Action == Right) F.Mouse.Down(mbRight);
        if (C.Action == ShiftRight) F.Mouse.Down(mbRight, ssShift);
        if (C.Action == Middle) F.Mouse.Down(mbMiddle);
        if (C.Action == WheelAway) F.Mouse.Wheel(120);
        if (C.Action == WheelToward) F.Mouse.Wheel(-120);
        if (C.Action == WheelStill) F.Mouse.Wheel(0);
        const int32_t Type = Form.Fishkas[size_t(H)].Type;
        EXPECT_EQ(Form.FishkaTypes[size_t(Type)].Name, C.Expected);
        const TPoint Centre = F.Mouse.Center(H);
        EXPECT_EQ(F.Mouse.PlaceOf(H), (TPoint{400 - Centre.X, 300 - Centre.Y}));
        TLog Want;
        if (Clicked) Want.push_back("off MouseOnFishka -1");
        if (C.Action != Middle)
            Want.insert(Want.end(), {"prompt", "BeforRotateFishka 0", "AfterRotateFishka 0"});
        EXPECT_EQ(F.Mouse.Log(), Want);
    }
}

TEST(PieceInput, AChainThatNamesNoTypeLeavesThePieceAndTheWheelWorksInAnyState) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t Lone = F.T.AddType("lone", "nowhere", {TTestTiling::Square(0, 0)});
    const int32_t H = F.T.AddPiece(Lone, 6, 4, false);
    F.Mouse.Down(mbRight);  // nothing held: nothing turns
    F.Mouse.Take(H);
    for (const TShiftState Shift : {TShiftState(0), TShiftState(ssShift)}) {
        F.Mouse.HoverLeftLive();
        F.Mouse.Down(mbRight, Shift);
        // The effect that goes before a turn is logged even though no type follows; the prompt and
        // the effect after the turn are not.
        EXPECT_EQ(F.Mouse.Log(), (TLog{"off MouseOnFishka -1", "BeforRotateFishka 0"}));
    }
    EXPECT_EQ(Form.Fishkas[size_t(H)].Type, Lone);

    Form.Fishkas[size_t(H)].Type = 1;  // domh, over a window
    Form.Game.State = 3;
    F.Mouse.Wheel(-120);
    EXPECT_EQ(Form.Fishkas[size_t(H)].Type, 2);
    F.Mouse.Down(mbRight);  // the piece side of a click is play only
    EXPECT_EQ(Form.Fishkas[size_t(H)].Type, 2);
    EXPECT_EQ(Form.HeldFishka, H);
}

TEST(PieceInput, OutsidePlayAClickOnlyMarksTheButtonDownAndAMoveOnlyStoresTheCursor) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t P = F.T.AddPiece(0, 6, 4, false);
    Form.Game.State = 1;
    EXPECT_EQ((TPoint{Form.MouseX, Form.MouseY}), (TPoint{200, 200}));
    F.Mouse.PointAt(P);
    EXPECT_EQ((TPoint{Form.MouseX, Form.MouseY}), (TPoint{GridX(6) + 24, GridY(4) + 24}));
    F.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.MouseIsDown, 1);
    EXPECT_EQ(Form.HeldFishka, -1);
    EXPECT_EQ(Form.HoverFishka, -1);
    EXPECT_TRUE(Form.MoveHistory.empty());
    EXPECT_TRUE(F.Mouse.Log().empty());
}

TEST(PieceInput, HoverFollowsTheCursorFromPieceToPiece) {
    for (const bool Transparent : {true, false}) {
        SCOPED_TRACE(Transparent);
        TPlayFixture F;
        TDDForm& Form = F.Form;
        Form.Settings.MakeFishkaTransparent = Transparent;
        const int32_t A = F.T.AddPiece(0, 6, 4, false);
        const int32_t B = F.T.AddPiece(1, 6, 6, false);
        // Without transparency no hover effect starts; one left from before still ends.
        if (!Transparent) F.Mouse.HoverLeftLive();
        // One log for each move: onto A, within A, over to B, and off to empty field. Going from A
        // to B first ends the hover on A, then starts the one on B, and last runs the leaving
        // effect for A. With transparency off, the old effect outlives the moves over pieces and
        // ends only when the cursor leaves them.
        const std::array<TLog, 4> Want =
            Transparent ? std::array<TLog, 4>{TLog{"MouseOnFishka 0"}, TLog{},
                                              TLog{"off MouseOnFishka 0", "MouseOnFishka 1",
                                                   "MouseNotOnFishka 0"},
                                              TLog{"off MouseOnFishka 1", "MouseNotOnFishka 1"}}
                        : std::array<TLog, 4>{TLog{}, TLog{}, TLog{}, TLog{"off MouseOnFishka -1"}};
        F.Mouse.PointAt(A);
        EXPECT_EQ(Form.HoverFishka, A);
        EXPECT_EQ(Form.HintHelpName, "HintHelp1");
        EXPECT_EQ(F.Mouse.Log(), Want[0]);
        F.Mouse.Move(GridX(6) + 2, GridY(4) + 2);  // still on a
        EXPECT_EQ(F.Mouse.Log(), Want[1]);
        F.Mouse.PointAt(B);
        EXPECT_EQ(Form.HoverFishka, B);
        EXPECT_EQ(F.Mouse.Log(), Want[2]);
        F.Mouse.Move(50, 550);
        EXPECT_EQ(Form.HoverFishka, -1);
        EXPECT_EQ(Form.HintHelpName, "HintHelp1");  // kept; drawn only over a piece
        EXPECT_EQ(F.Mouse.Log(), Want[3]);
    }
    TPlayFixture F;
    F.Form.Settings.ShowHintHelp = false;
    F.Mouse.PointAt(F.T.AddPiece(0, 6, 4, false));
    EXPECT_EQ(F.Form.HoverFishka, 0);
    EXPECT_EQ(F.Form.HintHelpName, "");
}

TEST(PieceInput, TheHintPictureNamesTheZonesOfThePiece) {
    // The name lists those of zones 1 to 3 the type may lie in, in rising order. Zone 4 adds
    // nothing, so {1, 4} gives HintHelp1, and HintHelp3 is also what a type with none of the three
    // gets, as does the index -1.
    const struct {
        std::initializer_list<int> Zones;
        const char* Name;
    } Cases[] = {{{1, 2, 3}, "HintHelp123"}, {{1, 2}, "HintHelp12"}, {{1, 3}, "HintHelp13"},
                 {{1}, "HintHelp1"},         {{2, 3}, "HintHelp23"}, {{2}, "HintHelp2"},
                 {{3}, "HintHelp3"},         {{4}, "HintHelp3"},     {{1, 4}, "HintHelp1"}};
    TDDForm Form;
    TTestTiling T(Form);
    for (const auto& C : Cases) {
        const int32_t Type = T.AddType("t", "t", {TTestTiling::Square(0, 0)}, C.Zones);
        EXPECT_EQ(Form.HintHelpNameOf(Type), C.Name);
    }
    EXPECT_EQ(Form.HintHelpNameOf(-1), "HintHelp3");
}

namespace {

// A level of three squares and two triangles, with the square and a triangle chain that
// turns between the two halves of a square.
struct TSmallLevel {
    // Declared before T and Mouse because both are built from it and members are initialised in
    // this order.
    TDDForm Form;
    TTestTiling T{Form};
    TMouse Mouse{Form};
    std::vector<TPoint> CellPlace;
    int32_t Square = 0, UpperLeft = 0, LowerRight = 0;

    TSmallLevel() {
        for (int C = 0; C < 3; ++C) T.AddCell(C, 0, 1);
        for (int C = 0; C < 2; ++C) T.AddCell(C, 1, 2);
        for (int c = 0; c < 5; ++c) CellPlace.push_back({GridX(c % 3), GridY(c / 3)});
        Square = T.AddType("sq", "sq", {TTestTiling::Square(0, 0)});
        UpperLeft = T.AddType("tl", "br", {Triangle(2)});
        LowerRight = T.AddType("br", "tl", {Triangle(3)});
        // The level is emptied so that its cells come from the text below; AddCell has served to
        // make their shapes.
        Form.Level = TLevel{};
        AddPlayButtons(Form);
        // Three squares and two triangles make exactly one piece for each of the five cells. A
        // triangle may start as either half, so its type has to be checked before it is put on a
        // cell.
        StartOnlyLevel(Form,
                       "[frags] 0 1 2 3 4\n[zones] 1 1 1 1 1\n[fragscore] 5\n"
                       "[statusrect] 600 0 799 599\n[fishes]\nsq 3\ntl 2 allrotate\n[/fishes]\n"
                       "[bonusrules] 0 0\n");
        Form.Game.State = 2;
    }

    bool IsTriangle(int32_t P) const { return Form.Fishkas[size_t(P)].Type != Square; }
    bool Loose(int32_t P) const { return Form.Fishkas[size_t(P)].State == -1; }

    // The first loose piece of the square or the triangle family.
    int32_t LoosePiece(bool Triangle) const {
        for (size_t p = 0; p < Form.Fishkas.size(); ++p)
            if (Loose(int32_t(p)) && IsTriangle(int32_t(p)) == Triangle) return int32_t(p);
        return -1;
    }

    // Takes the piece, turns it by the wheel until it fits the cell, and puts it a few
    // pixels off the cell, where it snaps.
    void PutOn(int32_t P, int Cell) {
        Mouse.Take(P);
        ASSERT_EQ(Form.HeldFishka, P);
        // Cells 3 and 4 take the upper-left half, and the chain has two types, so a single step is
        // enough.
        if (Cell >= 3 && Form.Fishkas[size_t(P)].Type == LowerRight) Mouse.Wheel(-120);
        // (4, -3) is a distance of 5, well within the 16 a snap allows.
        Mouse.HoldAt(CellPlace[size_t(Cell)].X + 4, CellPlace[size_t(Cell)].Y - 3);
        Mouse.Down(mbLeft);
        ASSERT_EQ(Form.HeldFishka, -1);
        EXPECT_EQ(Form.Level.Owners[size_t(Cell)], P);
        EXPECT_EQ(Mouse.PlaceOf(P), CellPlace[size_t(Cell)]);
    }

    // Moves the held piece over the field until it lies free there, and drops it.
    void DropOnField() {
        for (int Y = 250; Y < 540; Y += 8)
            for (int X = 250; X < 540; X += 8) {
                // The test that follows looks at where the held piece lies now, so it has to be
                // moved first.
                Mouse.HoldAt(X, Y);
                if (Form.LooseFishkaFits(Form.HeldFishka)) {
                    Mouse.Down(mbLeft);
                    return;
                }
            }
        FAIL() << "no free place on the field";
    }

    // The :: is needed: inside the struct the plain name finds this member, which hides the free
    // function.
    bool Shown(const std::string& Button) const { return ::Shown(Form, Button); }
};

}  // namespace

TEST(PieceInput, ASmallLevelIsPlayedFromItsStartToAFullBoard) {
    TSmallLevel L;
    TDDForm& Form = L.Form;
    ASSERT_EQ(Form.Fishkas.size(), 5u);
    EXPECT_FALSE(L.Shown("FinishLevel"));
    const int32_t S1 = L.LoosePiece(false), T1 = L.LoosePiece(true);
    ASSERT_GE(S1, 0);
    ASSERT_GE(T1, 0);

    L.Mouse.PointAt(S1);
    EXPECT_EQ(Form.HoverFishka, S1);
    EXPECT_EQ(Form.HintHelpName, "HintHelp1");

    // A square: refused over the status rectangle, then put on the first cell.
    L.Mouse.Take(S1);
    L.Mouse.HoldAt(630, 300);
    L.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.HeldFishka, S1);
    L.Mouse.HoldAt(GridX(0) + 4, GridY(0) - 3);
    L.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.Level.Owners[0], S1);
    EXPECT_FALSE(L.Shown("FinishLevel"));

    // A triangle, turned both ways by the right button, on its cell.
    const TPoint T1Start = L.Mouse.PlaceOf(T1);
    L.Mouse.Take(T1);
    const int32_t Held = Form.Fishkas[size_t(T1)].Type;
    L.Mouse.Down(mbRight);
    // With two types in the chain a turn either way gives the other half, so the Shift click
    // brings back the type it started with.
    EXPECT_NE(Form.Fishkas[size_t(T1)].Type, Held);
    L.Mouse.Down(mbRight, ssShift);
    EXPECT_EQ(Form.Fishkas[size_t(T1)].Type, Held);
    if (Held == L.LowerRight) L.Mouse.Down(mbRight);
    L.Mouse.HoldAt(GridX(0) - 2, GridY(1) + 5);
    L.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.Level.Owners[3], T1);
    EXPECT_EQ(Form.Level.FragPoints, 10);

    // Undo takes it back where it lay; redo puts it on again.
    Form.Undo();
    EXPECT_TRUE(L.Loose(T1));
    EXPECT_EQ(L.Mouse.PlaceOf(T1), T1Start);
    EXPECT_EQ(Form.Level.Owners[3], -1);
    Form.Redo();
    EXPECT_EQ(Form.Level.Owners[3], T1);

    // Taken off the board and dropped on the field.
    L.Mouse.Take(T1);
    // T1 counts while still in the hand: the two triangle cells need both triangles, so without it
    // no fill would exist.
    EXPECT_TRUE(L.Shown("FillUpButton"));
    L.DropOnField();
    EXPECT_EQ(Form.HeldFishka, -1);
    EXPECT_TRUE(L.Loose(T1));
    EXPECT_EQ(Form.MoveHistory.back().OnLevelAfter, 0);

    // A second square; the strip takes both off as one group, and one undo puts them back.
    const int32_t S2 = L.LoosePiece(false);
    L.PutOn(S2, 1);
    Form.Strip();
    EXPECT_EQ(Form.Level.Owners, TIntegers(5, -1));
    Form.Undo();
    EXPECT_EQ(Form.Level.Owners[0], S1);
    EXPECT_EQ(Form.Level.Owners[1], S2);

    // The fill-up finishes the board; undone, the board is finished by hand.
    ASSERT_TRUE(Form.CanFillUp());
    Form.FillUp();
    EXPECT_TRUE(Form.IsLevelFilled());
    EXPECT_TRUE(L.Shown("FinishLevel"));
    EXPECT_FALSE(L.Shown("FillUpButton"));
    // The whole fill-up counts as one move for undo: cells 2 to 4 are empty again after a single
    // call, while the two squares stay.
    Form.Undo();
    EXPECT_FALSE(Form.IsLevelFilled());
    EXPECT_FALSE(L.Shown("FinishLevel"));
    for (int Cell = 2; Cell < 5; ++Cell) {
        SCOPED_TRACE(Cell);
        ASSERT_EQ(Form.Level.Owners[size_t(Cell)], -1);
        L.PutOn(L.LoosePiece(Cell >= 3), Cell);
        EXPECT_EQ(L.Shown("FinishLevel"), Cell == 4);
    }
    EXPECT_TRUE(Form.IsLevelFilled());
    EXPECT_EQ(Form.Level.FragPoints, 25);
    // The cursor stands on the last record, so the undone fill-up is no longer there to redo.
    EXPECT_EQ(Form.MoveCursor, int32_t(Form.MoveHistory.size()) - 1);
}

TEST(PieceInput, AHoldOrHoverLeftFromFormerPiecesNamesNone) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    F.T.AddPiece(0, 6, 4, false);
    Form.HoverFishka = 4;  // the last level had more pieces
    F.Mouse.HoverLeftLive();
    F.Mouse.Move(50, 550);
    EXPECT_EQ(Form.HoverFishka, -1);
    EXPECT_EQ(F.Mouse.Log(), (TLog{"off MouseOnFishka -1"}));

    // Index 3 with a single piece: the wheel turns nothing, and the click clears the hold instead
    // of moving a piece. No piece lies at 50, 550, so the click takes none either, and no record
    // is made.
    Form.HeldFishka = 3;
    F.Mouse.HoverLeftLive();
    F.Mouse.Wheel(120);
    F.Mouse.Down(mbLeft);
    EXPECT_EQ(Form.HeldFishka, -1);
    EXPECT_TRUE(Form.MoveHistory.empty());
    EXPECT_EQ(F.Mouse.Log(), (TLog{"off MouseOnFishka -1"}));
}

TEST(PieceInput, LiveEffectsFollowTheirPiecesOrTheCursorAndHoverOffEndsTheOldest) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t H = F.T.AddPiece(1, 6, 4, false);  // domh, centre (48, 24)
    F.Mouse.Take(H);
    auto Live = [](const char* Name, uint8_t Follow, int32_t Fishka) {
        TEffect E;
        E.Name = Name;
        E.State = esvisible;
        E.Follow = Follow;
        E.FishkaUnderEffect = Fishka;
        // -7 marks a place that nothing has written, so an effect that stays put can be told from
        // one that moved.
        E.ShiftX = E.ShiftY = -7;
        return E;
    };
    // The first follows its piece; the next two follow the cursor, one of them despite naming a
    // piece; the fourth names piece 9, which does not exist, and the last follows nothing, so both
    // keep their place.
    Form.SurfEngine.Effects = {Live("a", 1, H), Live("b", 2, H), Live("c", 3, -1), Live("d", 1, 9),
                               Live("e", 0, H)};
    F.Mouse.Move(300, 320);
    // The piece's corner is (300 - 48, 320 - 24) = (252, 296); the cursor itself is (300, 320).
    const TPoint Expected[] = {{252, 296}, {300, 320}, {300, 320}, {-7, -7}, {-7, -7}};
    for (size_t e = 0; e < 5; ++e)
        EXPECT_EQ((TPoint{Form.SurfEngine.Effects[e].ShiftX, Form.SurfEngine.Effects[e].ShiftY}),
                  Expected[e]);

    F.Mouse.Down(mbLeft);  // dropped: no piece held now
    Form.SurfEngine.Effects = {Live("MouseOnFishka", 0, -1), Live("MouseOnFishka", 0, -1),
                               Live("MouseOnFishka", 0, -1)};
    // The dead one is passed over, so the move ends the second and the right click the third, one
    // for each event.
    Form.SurfEngine.Effects[0].State = esdead;
    F.Mouse.Move(50, 550);
    EXPECT_EQ(Form.SurfEngine.Effects[1].State, esdead);
    EXPECT_EQ(Form.SurfEngine.Effects[2].State, esvisible);
    F.Mouse.Down(mbRight);
    EXPECT_EQ(Form.SurfEngine.Effects[2].State, esdead);
}
