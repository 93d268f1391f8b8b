/*
 * Sends key codes and modifier states through a form's two key handlers and checks what they
 * change: the current window and game state, the settings, the move history, the held piece and
 * the top row of the high-score table. The same key can mean different things by state: 0 is the
 * start menu, 1 the map, 2 play and 3 a window over the game. Each case starts from a new form.
 * AddWindows supplies the windows and state, while Take and Move bring pieces and history to the
 * point where a key is pressed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

constexpr uint16_t Enter = 13, Esc = 27, PageUp = 33, PageDown = 34, End = 35, Home = 36, Del = 46,
                   F1 = 112, F2 = 113, F3 = 114, F4 = 115, F10 = 121;

// The keyboard's own steps of a key-down, in their order; true when one took the key.
bool KeyDown(TDDForm& Form, uint16_t Key, TShiftState Shift) {
    // Kept in a variable and tested last, so that GameKeyDown runs even when DisplayKeyDown has
    // already taken the key.
    const bool Display = Form.DisplayKeyDown(Key, Shift);
    return Form.GameKeyDown(Key) || Display;
}

// The order matters: AddWindows makes index 0 current, and the high-score tests select their
// window as index 5.
const std::vector<std::string> WindowNames = {"StartMenuWindow", "HelpWindow",  "SaveGameWindow",
                                              "LoadGameWindow",  "GameOptions", "HighScoresWindow"};

// Every window the keys open, each showing one window behind it; the start menu is current.
void AddWindows(TDDForm& Form, uint8_t State) {
    for (const std::string& Name : WindowNames) {
        TWindow W;
        W.Name = Name;
        W.BackWindows = 1;
        Form.Interface.Windows.push_back(W);
    }
    Form.Interface.CurrentWindow = 0;
    Form.Game.State = State;
    Form.Game.ReturnState = 7;  // no state has this: shows whether a key set it
}

// An index of -1 means that no window is current, and gives an empty string.
std::string CurrentWindowName(const TDDForm& Form) {
    const int32_t W = Form.Interface.CurrentWindow;
    return W < 0 ? std::string() : Form.Interface.Windows[size_t(W)].Name;
}

// A take as the mouse makes it: the entry, the piece off its cells, then carried away.
void Take(TDDForm& Form, int32_t P, int X, int Y) {
    // Must come first: the lines below overwrite the piece's state and position, so the entry has
    // to be made while they still describe the place it was taken from.
    Form.RecordTake(P);
    Form.LiftFishka(P);
    TFishka& F = Form.Fishkas[size_t(P)];
    F.State = -1;
    F.X = X;
    F.Y = Y;
    Form.HeldFishka = P;
}

// A whole move: the take is completed only after the piece has been put down, so the history gains
// one finished entry. The hand is emptied before that, as nothing is held once the piece lies on
// the level.
void Move(TDDForm& Form, int32_t P, int X, int Y) {
    Take(Form, P, X, Y);
    Form.HeldFishka = -1;
    Form.PutOnLevelHere(P);
    Form.CompleteTake(P);
}

}  // namespace

TEST(KeyboardCommands, FunctionKeysOpenTheirWindowsWhereTheyMeanSomething) {
    struct Case {
        uint8_t State;
        uint16_t Key;
        const char* Window;  // "" for a key that does nothing there
    };
    const std::vector<Case> Cases = {
        {0, F1, "HelpWindow"},
        {1, F1, "HelpWindow"},
        {2, F1, "HelpWindow"},
        {0, F2, ""},
        {1, F2, ""},
        {2, F2, "SaveGameWindow"},
        {0, F3, "LoadGameWindow"},
        {1, F3, "LoadGameWindow"},
        {2, F3, "LoadGameWindow"},
        {0, F4, "GameOptions"},
        {1, F4, "GameOptions"},
        {2, F4, "GameOptions"},
        {3, F1, ""},
        {3, F2, ""},
        {3, F3, ""},
        {3, F4, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(C.State) << " key " << C.Key);
        TDDForm Form;
        AddWindows(Form, C.State);
        // Current and saved volumes start out different, so a copy shows: F4 turns the saved pair
        // from 1 and 1 into 3 and 4, and the other keys leave it at 1.
        Form.Settings.MusicVolumeIdx = 3;
        Form.Settings.SoundVolumeIdx = 4;
        Form.Settings.SavedMusicVolumeIdx = Form.Settings.SavedSoundVolumeIdx = 1;
        const bool Opens = *C.Window != 0;
        EXPECT_EQ(KeyDown(Form, C.Key, 0), Opens);
        // The options window's Cancel puts back the volumes it was opened with.
        const bool Copied = Opens && C.Key == F4;
        EXPECT_EQ(Form.Settings.SavedMusicVolumeIdx, Copied ? 3 : 1);
        EXPECT_EQ(Form.Settings.SavedSoundVolumeIdx, Copied ? 4 : 1);
        // A key without meaning in this state must leave no trace, neither a pushed window nor a
        // changed ReturnState.
        if (!Opens) {
            EXPECT_EQ(CurrentWindowName(Form), "StartMenuWindow");
            EXPECT_EQ(Form.Game.State, C.State);
            EXPECT_EQ(Form.Game.ReturnState, 7);
            EXPECT_TRUE(Form.Interface.WindowStack.empty());
            continue;
        }
        EXPECT_EQ(CurrentWindowName(Form), C.Window);
        // The window that was current, index 0, is pushed so that closing the new one can lead
        // back to it.
        EXPECT_EQ(Form.Interface.WindowStack, (TIntegers{0}));
        const int32_t BackWindows =
            Form.Interface.Windows[size_t(Form.Interface.CurrentWindow)].BackWindows;
        if (C.State == 2) {  // play gives way to the window state; the window keeps its look
            EXPECT_EQ(Form.Game.State, 3);
            EXPECT_EQ(Form.Game.ReturnState, 2);
            EXPECT_EQ(BackWindows, 1);
        } else {  // over the menu or the map nothing changes state
            EXPECT_EQ(Form.Game.State, C.State);
            EXPECT_EQ(Form.Game.ReturnState, C.State);
            EXPECT_EQ(BackWindows, 3);
        }
    }
}

TEST(KeyboardCommands, FrameRateAndDisplayKeysActInEveryStateOnTheirModifiersOnly) {
    struct Case {
        uint16_t Key;
        TShiftState Shift;
        bool FrameRate, Acts;
    };
    // Ctrl+F10 needs Ctrl and nothing else; even a pressed left mouse button, ssLeft, spoils it.
    // Enter only asks that Alt is among the modifiers, so Alt+Ctrl+Shift+Enter acts as well.
    const std::vector<Case> Cases = {
        {F10, ssCtrl, true, true},
        {F10, 0, false, false},
        {F10, ssCtrl | ssShift, false, false},
        {F10, ssCtrl | ssAlt, false, false},
        {F10, ssCtrl | ssLeft, false, false},
        {Enter, ssAlt, false, true},
        {Enter, ssAlt | ssCtrl | ssShift, false, true},
        {Enter, 0, false, false},
        {Enter, ssCtrl, false, false},
    };
    for (uint8_t State = 0; State <= 3; ++State)
        for (const Case& C : Cases) {
            SCOPED_TRACE(testing::Message()
                         << "state " << int(State) << " key " << C.Key << " shift " << C.Shift);
            TDDForm Form;
            AddWindows(Form, State);
            EXPECT_EQ(KeyDown(Form, C.Key, C.Shift), C.Acts);
            EXPECT_EQ(Form.Settings.ShowFPS, C.FrameRate);
            EXPECT_EQ(Form.Game.State, State);
            EXPECT_EQ(CurrentWindowName(Form), "StartMenuWindow");
            // A second press must switch the display off again, which shows a toggle and not a
            // one-way switch.
            if (C.FrameRate) {
                KeyDown(Form, C.Key, C.Shift);
                EXPECT_FALSE(Form.Settings.ShowFPS);
            }
        }
}

TEST(KeyboardCommands, PageKeysAndDeleteStepTheHistoryOnlyInPlay) {
    for (uint8_t State = 0; State <= 3; ++State) {
        SCOPED_TRACE(testing::Message() << "state " << int(State));
        TDDForm Form;
        TTestTiling T(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        AddWindows(Form, State);
        // Created off the level at grid place 6, 4, so the move to cell 0 is the only history
        // entry and the cursor stands at 0.
        const int32_t P = T.AddPiece(0, 6, 4, false);
        Move(Form, P, GridX(0), GridY(0));
        ASSERT_EQ(Form.Fishkas[size_t(P)].State, 1);
        const bool Play = State == 2;

        EXPECT_EQ(KeyDown(Form, PageUp, 0), Play);
        // Stepping back moves the cursor from 0 to -1, before the first entry, and takes the piece
        // off the level; its entry stays, so PageDown can redo it.
        EXPECT_EQ(Form.MoveCursor, Play ? -1 : 0);
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, Play ? -1 : 1);

        EXPECT_EQ(KeyDown(Form, PageDown, 0), Play);
        EXPECT_EQ(Form.MoveCursor, 0);
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, 1);

        EXPECT_EQ(KeyDown(Form, Del, 0), Play);
        EXPECT_EQ(Form.Fishkas[size_t(P)].State, Play ? -1 : 1);
        EXPECT_EQ(Form.Level.Owners[0], Play ? -1 : P);
        // Del adds an entry of its own for the removal, which makes two, and does not erase the
        // move that placed the piece.
        EXPECT_EQ(Form.MoveHistory.size(), Play ? 2u : 1u);

        EXPECT_FALSE(KeyDown(Form, Esc, 0));  // nothing held
        EXPECT_EQ(Form.Game.State, State);
    }
}

TEST(KeyboardCommands, HistoryKeysLeaveAHeldPieceAndItsTakeAlone) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    AddWindows(Form, 2);
    const int32_t A = T.AddPiece(0, 6, 4, false), B = T.AddPiece(0, 1, 0);
    Move(Form, A, GridX(0), GridY(0));
    // B's take is now the second entry, still open, and the cursor stands on it at 1. A step
    // through the history here would separate the held piece from the record of where it came
    // from.
    Take(Form, B, 400, 400);
    for (uint16_t Key : {PageUp, PageDown, Del}) {
        SCOPED_TRACE(Key);
        // The result is ignored on purpose: what counts is that the piece, the history and the
        // cursor stay as they were.
        KeyDown(Form, Key, 0);
        EXPECT_EQ(Form.HeldFishka, B);
        ASSERT_EQ(Form.MoveHistory.size(), 2u);
        EXPECT_EQ(Form.MoveHistory.back().Fishka, B);
        EXPECT_EQ(Form.MoveCursor, 1);
        // A keeps cell 0, and cell 1 stays free because B is still in the hand.
        EXPECT_EQ(Form.Level.Owners, (TIntegers{A, -1}));
    }
}

TEST(KeyboardCommands, EscSlidesTheHeldPieceBackInItsTurnedShapeAndReturnsIt) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    // The two shapes get different picture names so that the slide shows which shape it draws.
    Form.FishkaTypes[1].Image = "domh";
    Form.FishkaTypes[2].Image = "domv";
    AddWindows(Form, 2);
    const int32_t P = T.AddPiece(1, 0, 0);
    ASSERT_EQ(Form.Level.Owners, (TIntegers{P, P}));
    Take(Form, P, 400, 300);
    // The type is changed directly, after the take was recorded, so the record still belongs to
    // type 1.
    Form.Fishkas[size_t(P)].Type = 2;  // turned while held

    EXPECT_TRUE(KeyDown(Form, Esc, 0));
    ASSERT_EQ(Form.SurfEngine.Effects.size(), 1u);
    const TEffect& Slide = Form.SurfEngine.Effects[0];
    EXPECT_EQ(Slide.Name, "Move");
    // The slide shows the piece as the player last held it, turned, although the piece itself is
    // already back in its old type.
    EXPECT_EQ(Slide.SurfName, "domv");
    EXPECT_EQ(Slide.WaitBeforStart, 0);
    EXPECT_EQ((TPoint{Slide.ShiftX, Slide.ShiftY}), (TPoint{400, 300}));
    // ToX and ToY are distances from the start, not a target: only their sum with ShiftX and
    // ShiftY gives the corner of cell 0.
    EXPECT_EQ((TPoint{Slide.ShiftX + Slide.ToX, Slide.ShiftY + Slide.ToY}),
              (TPoint{GridX(0), GridY(0)}));

    // The piece is back at once, without waiting for the slide: it owns both cells in its first
    // shape, and the take is gone from the history, as if it had never been picked up.
    const TFishka& F = Form.Fishkas[size_t(P)];
    EXPECT_EQ(Form.HeldFishka, -1);
    EXPECT_EQ(F.Type, 1);
    EXPECT_EQ(F.State, 1);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{P, P}));
    EXPECT_TRUE(Form.MoveHistory.empty());
    EXPECT_EQ(Form.MoveCursor, -1);
    EXPECT_EQ(Form.Game.State, 2);
}

TEST(KeyboardCommands, AWindowKeyInPlayPutsTheHeldPieceBackWithoutASlide) {
    TDDForm Form;
    TTestTiling T(Form);
    T.AddBlock(2, 1);
    T.AddStandardTypes();
    AddWindows(Form, 2);
    const int32_t P = T.AddPiece(0, 1, 0);
    Take(Form, P, 400, 300);

    // Opening a window must settle the held piece first, since state 3 no longer takes the keys
    // that handle it. The piece returns to cell 1 and its take is dropped, but no effect is
    // started.
    EXPECT_TRUE(KeyDown(Form, F1, 0));
    EXPECT_TRUE(Form.SurfEngine.Effects.empty());
    EXPECT_EQ(Form.HeldFishka, -1);
    EXPECT_EQ(Form.Fishkas[size_t(P)].State, 1);
    EXPECT_EQ(Form.Level.Owners, (TIntegers{-1, P}));
    EXPECT_TRUE(Form.MoveHistory.empty());
    EXPECT_EQ(CurrentWindowName(Form), "HelpWindow");
    EXPECT_EQ(Form.Game.State, 3);
    EXPECT_EQ(Form.Game.ReturnState, 2);

    EXPECT_FALSE(KeyDown(Form, Esc, 0));  // the window is over the game now
    EXPECT_FALSE(KeyDown(Form, PageUp, 0));
}

TEST(KeyboardCommands, HighScoreKeysPageTheTable) {
    struct Step {
        uint16_t Key;
        int32_t Top;  // the first shown row after the key
        bool Acts;
    };
    struct Case {
        size_t Entries;
        std::vector<Step> Steps;
    };
    // A page is ten rows, so the last top for 25 entries is 25 - 9 = 16. PageUp goes 16, 6 and
    // then stops at 1 instead of -4; PageDown goes 11 and then 16 instead of 21. Home and PageUp
    // count as taken even when the top stays put, while End and PageDown are not taken with ten
    // entries or fewer.
    const std::vector<Case> Cases = {
        {25,
         {{End, 16, true},
          {PageUp, 6, true},
          {PageUp, 1, true},
          {PageUp, 1, true},
          {PageDown, 11, true},
          {PageDown, 16, true},
          {PageDown, 16, true},
          {Home, 1, true},
          {Del, 1, false},
          {F10, 1, false}}},
        // One entry more than a page: its last row is reached, as with the scroll buttons.
        {11, {{End, 2, true}, {Home, 1, true}, {PageDown, 2, true}, {PageUp, 1, true}}},
        {10, {{End, 1, false}, {PageDown, 1, false}, {PageUp, 1, true}}},
        {0, {{End, 1, false}, {PageDown, 1, false}, {Home, 1, true}}},
    };
    for (const Case& C : Cases) {
        TDDForm Form;
        AddWindows(Form, 0);
        Form.Interface.CurrentWindow = 5;
        Form.Game.HighScores.resize(C.Entries);
        Form.Game.HighScoreTop = 1;
        for (const Step& S : C.Steps) {
            SCOPED_TRACE(testing::Message() << C.Entries << " entries, key " << S.Key);
            EXPECT_EQ(KeyDown(Form, S.Key, 0), S.Acts);
            EXPECT_EQ(Form.Game.HighScoreTop, S.Top);
        }
    }
}

TEST(KeyboardCommands, HighScoreKeysPageOnlyTheShownTableOnTheStartMenu) {
    struct Case {
        uint8_t State;
        int32_t Window;  // index into WindowNames, -1 none
    };
    // The first two cases have the right state but not the table's window; the last two have the
    // window but the wrong state.
    for (const Case& C : {Case{0, 0}, Case{0, -1}, Case{1, 5}, Case{3, 5}}) {
        SCOPED_TRACE(testing::Message() << "state " << int(C.State) << " window " << C.Window);
        TDDForm Form;
        AddWindows(Form, C.State);
        Form.Interface.CurrentWindow = C.Window;
        Form.Game.HighScores.resize(25);
        // Row 6 of 25 leaves room both ways: Home would give 1, End and PageDown 16, so a key that
        // wrongly acts shows.
        Form.Game.HighScoreTop = 6;
        for (uint16_t Key : {Home, End, PageDown}) KeyDown(Form, Key, 0);
        EXPECT_EQ(Form.Game.HighScoreTop, 6);
    }
}
