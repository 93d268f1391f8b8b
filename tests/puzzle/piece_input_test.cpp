#include <gtest/gtest.h>

#include <algorithm>

#include "archive_fixture.h"
#include "fixture.h"

namespace {

using TLog = std::vector<std::string>;

// Drives the form the way the message loop does. The events carry coordinates far off
// the board: the handlers must work from the stored cursor position only.
struct TMouse {
    TDDForm& Form;

    void Move(int X, int Y) { Form.FormMouseMove(nullptr, 0, X, Y); }
    void Down(TMouseButton Button, TShiftState Shift = 0) {
        Form.FormMouseDown(nullptr, Button, Shift, -500, -500);
    }
    void Wheel(int Delta) {
        bool Handled = false;
        Form.FormMouseWheel(nullptr, 0, Delta, -500, -500, Handled);
    }
    TPoint Center(int32_t P) const {
        TPoint C;
        Form.GetFishkaCenter(P, C);
        return C;
    }
    TPoint PlaceOf(int32_t P) const {
        return {Form.Fishkas[size_t(P)].X, Form.Fishkas[size_t(P)].Y};
    }
    void PointAt(int32_t P) {
        const TPoint C = Center(P);
        Move(Form.Fishkas[size_t(P)].X + C.X, Form.Fishkas[size_t(P)].Y + C.Y);
    }
    void Take(int32_t P) {
        PointAt(P);
        Down(mbLeft);
    }
    // Moves the cursor so that the held piece lies at (X, Y).
    void HoldAt(int X, int Y) {
        const TPoint C = Center(Form.HeldFishka);
        Move(X + C.X, Y + C.Y);
    }
    // What the seams were asked since the last call.
    TLog Log() {
        TLog L;
        L.swap(Form.SeamLog);
        return L;
    }
};

TFishkaPolygon Triangle(int Shape) {
    TFishkaPolygon P;
    P.Shape = Shape;
    P.VertexCount = 3;
    if (Shape == 2)
        P.Vertices = {{{0, 0}, {int16_t(Cell), 0}, {0, int16_t(Cell)}, {}}};
    else
        P.Vertices = {{{int16_t(Cell), 0}, {int16_t(Cell), int16_t(Cell)}, {0, int16_t(Cell)}, {}}};
    return P;
}

int GridX(int C) { return OriginX + C * Cell; }
int GridY(int R) { return OriginY + R * Cell; }

// A two-cell board of squares with a loose square and the domino chain.
struct TPlayFixture {
    TDDForm Form;
    TTestTiling T{Form};
    TMouse Mouse{Form};
    TPlayFixture() {
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        Form.Game.State = 2;
    }
};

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
    EXPECT_EQ(F.Mouse.PlaceOf(P), (TPoint{GridX(6) + 1 - 24, GridY(4) + 2 - 24}));
    ASSERT_EQ(Form.MoveHistory.size(), 1u);
    const TFishkaMove& M = Form.MoveHistory[0];
    EXPECT_EQ(M.Fishka, P);
    EXPECT_EQ((TPoint{M.XBefore, M.YBefore}), (TPoint{GridX(6), GridY(4)}));
    EXPECT_EQ(M.OnLevelBefore, 0);
    EXPECT_EQ(M.GroupBack, -1);
    EXPECT_EQ(M.GroupNext, 1);
    EXPECT_EQ(Form.MoveCursor, 0);
    EXPECT_EQ(F.Mouse.Log(), (TLog{"off all MouseOnFishka", "prompt 0", "TakeFishka -1"}));
    EXPECT_TRUE(Form.PlayButtonShown.empty());

    F.Mouse.Move(500, 400);  // the held piece follows, centre under the cursor
    EXPECT_EQ(F.Mouse.PlaceOf(P), (TPoint{476, 376}));
    EXPECT_TRUE(F.Mouse.Log().empty());  // no hover while a piece is held
}

TEST(PieceInput, ATakeFromTheLevelFreesItsCellsAndUpdatesButtonsAndPoints) {
    TPlayFixture F;
    TDDForm& Form = F.Form;
    const int32_t A = F.T.AddPiece(0, 0, 0);
    const int32_t B = F.T.AddPiece(0, 1, 0);
    Form.CheckBonusRules();
    ASSERT_EQ(Form.Level.FragPoints, 10);
    Form.PlayButtonShown["FinishLevel"] = true;
    F.Mouse.Take(A);
    EXPECT_EQ(Form.HeldFishka, A);
    EXPECT_EQ(Form.Fishkas[size_t(A)].State, -1);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, B}));
    EXPECT_EQ(Form.MoveHistory.at(0).OnLevelBefore, 1);
    EXPECT_EQ(Form.Level.FragPoints, 5);
    EXPECT_FALSE(Form.PlayButtonShown["FinishLevel"]);
    EXPECT_TRUE(Form.PlayButtonShown["FillUpButton"]);  // the held square fits the free cell
    const TLog Log = F.Mouse.Log();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "TakeFishkaFromLevel 0"), Log.end());
}

TEST(PieceInput, TheLaterOfTwoPiecesUnderTheCursorIsTaken) {
    TPlayFixture F;
    F.T.AddPiece(0, 6, 4, false);
    const int32_t Later = F.T.AddPiece(0, 6, 4, false);
    F.Form.Fishkas[size_t(Later)].X += 12;
    F.Mouse.Move(GridX(6) + 20, GridY(4) + 20);
    F.Mouse.Down(mbLeft);
    EXPECT_EQ(F.Form.HeldFishka, Later);
}

TEST(PieceInput, TheNextClickPutsDropsOrIsRefused) {
    enum TOutcome { Put, Drop, Refused };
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
        F.Mouse.Log();
        F.Mouse.Down(mbLeft);
        const TFishkaMove& M = Form.MoveHistory.at(0);
        const TLog Log = F.Mouse.Log();
        if (C.Outcome == Refused) {
            EXPECT_EQ(Form.HeldFishka, H);
            EXPECT_EQ(F.Mouse.PlaceOf(H), (TPoint{C.X, C.Y}));
            EXPECT_EQ((TPoint{M.XAfter, M.YAfter}), (TPoint{0, 0}));
            EXPECT_EQ(Log, (TLog{"off all MouseOnFishka"}));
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
        EXPECT_EQ(Log, (TLog{"off all MouseOnFishka", Effect, "MouseOnFishka 0"}));
        if (OnLevel) {
            EXPECT_EQ(Form.Level.FragPoints, 5);
            EXPECT_FALSE(Form.PlayButtonShown.at("FinishLevel"));
            EXPECT_TRUE(Form.PlayButtonShown.at("FillUpButton"));
        } else {
            EXPECT_TRUE(Form.PlayButtonShown.empty());
        }
    }
}

TEST(PieceInput, ButtonsAndWheelTurnTheHeldPieceAlongItsChain) {
    enum TAction { Right, ShiftRight, Middle, WheelAway, WheelToward, WheelStill };
    const struct {
        TAction Action;
        const char* Expected;
    } Cases[] = {{Right, "t2"},       {ShiftRight, "t3"}, {WheelAway, "t3"},
                 {WheelToward, "t2"}, {WheelStill, "t2"}, {Middle, "t1"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Action);
        TPlayFixture F;
        TDDForm& Form = F.Form;
        const int32_t T1 = F.T.AddType("t1", "t2", {TTestTiling::Square(0, 0)});
        F.T.AddType("t2", "t3", {TTestTiling::Square(0, 0), TTestTiling::Square(Cell, 0)});
        F.T.AddType("t3", "t1", {TTestTiling::Square(0, 0), TTestTiling::Square(0, Cell)});
        const int32_t H = F.T.AddPiece(T1, 6, 4, false);
        F.Mouse.Take(H);
        F.Mouse.Move(400, 300);
        F.Mouse.Log();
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
        if (Clicked) Want.push_back("off all MouseOnFishka");
        if (C.Action != Middle)
            Want.insert(Want.end(), {"BeforRotateFishka 0", "prompt 0", "AfterRotateFishka 0"});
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
    F.Mouse.Log();
    F.Mouse.Down(mbRight);
    F.Mouse.Down(mbRight, ssShift);
    EXPECT_EQ(Form.Fishkas[size_t(H)].Type, Lone);
    EXPECT_EQ(F.Mouse.Log(), (TLog{"off all MouseOnFishka", "BeforRotateFishka 0",
                                   "off all MouseOnFishka", "BeforRotateFishka 0"}));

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
        F.Mouse.PointAt(A);
        EXPECT_EQ(Form.HoverFishka, A);
        EXPECT_EQ(Form.HintHelpName, "HintHelp1");
        F.Mouse.Move(GridX(6) + 2, GridY(4) + 2);  // still on a
        F.Mouse.PointAt(B);
        EXPECT_EQ(Form.HoverFishka, B);
        F.Mouse.Move(50, 550);
        EXPECT_EQ(Form.HoverFishka, -1);
        EXPECT_EQ(Form.HintHelpName, "HintHelp1");  // kept; drawn only over a piece
        const TLog Want =
            Transparent ? TLog{"MouseOnFishka 0",    "MouseOnFishka 1",   "off MouseOnFishka",
                               "MouseNotOnFishka 0", "off MouseOnFishka", "MouseNotOnFishka 1"}
                        : TLog{"off MouseOnFishka"};
        EXPECT_EQ(F.Mouse.Log(), Want);
    }
    TPlayFixture F;
    F.Form.Settings.ShowHintHelp = false;
    F.Mouse.PointAt(F.T.AddPiece(0, 6, 4, false));
    EXPECT_EQ(F.Form.HoverFishka, 0);
    EXPECT_EQ(F.Form.HintHelpName, "");
}

TEST(PieceInput, TheHintPictureNamesTheZonesOfThePiece) {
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
