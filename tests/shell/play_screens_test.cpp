#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/hint_bubbles.h"
#include "shipped_game.h"

namespace {

constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_F1 = 112;

// The built game started, a new game begun by clicks and its first card picked; the
// how-to-play help that the first pick opens is closed, so the level is in play.
class PlayScreen : public ShippedGame {
public:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        WritePlayerFiles();  // among them the save "one"
        ASSERT_NO_FATAL_FAILURE(CreateToStartMenu(Form));
        Click("StartGame");
        ASSERT_EQ(Form.Game.State, 1);
        ASSERT_FALSE(Form.Game.Accessible.empty());
        const TRect& Card = Form.Game.Cards[size_t(Form.Game.Accessible[0])].Rect;
        ClickAt({(Card.Left + Card.Right) / 2, (Card.Top + Card.Bottom) / 2});
        ASSERT_EQ(Window(), "HelpWindow");
        Click("WindowHelpClose");
        ASSERT_EQ(Form.Game.State, 2);
        ASSERT_EQ(Window(), "");
    }

    // A point over a loose piece that no control of the current window covers.
    bool LoosePiece(int32_t& Piece, TPoint& At) const {
        const TRect& Field = Form.ScatterRect;
        for (int32_t Y = Field.Top; Y < Field.Bottom; Y += 3)
            for (int32_t X = Field.Left; X < Field.Right; X += 3) {
                const int32_t P = Form.FishkaAtPoint(X, Y);
                if (P < 0 || Form.Fishkas[size_t(P)].State == 1 || UnderControl({X, Y})) continue;
                Piece = P;
                At = {X, Y};
                return true;
            }
        return false;
    }

    bool UnderControl(TPoint P) const {
        for (const TGButton& B : Form.Interface.Buttons) {
            TRect R;
            if (ControlRect(B.Name, R) && PointInRect(R, P)) return true;
        }
        return false;
    }
};

}  // namespace

// Whatever menus and dialogs were clicked through, closing the last window over a level
// gives it back to play, and while a window is open the level takes no click and no key.
TEST_F(PlayScreen, WindowsOverTheLevelCloseBackToPlay) {
    struct Case {
        std::vector<std::string> Clicks;
        uint8_t State;
        std::string Window;
    };
    const Case Cases[] = {
        {{"GameMenu"}, 3, "GameMenuWindow"},
        {{"GameMenu", "BackToGame", "ExitToLevelMap", "ExitLevelSureDialog_Cancel"}, 2, ""},
        {{"GameMenu", "GMHelp", "WindowHelpClose", "BackToGame"}, 2, ""},
        {{"GameMenu", "GMOptions", "WindowGOCancel", "GMLoadGame", "WindowLGClose", "BackToGame",
          "ExitToLevelMap", "ExitLevelSureDialog_Cancel"},
         2,
         ""},
        {{"GameMenu", "GMMainMenu", "ExitToMainMenuSureDialog_Cancel"}, 3, "GameMenuWindow"},
        {{"ExitToLevelMap"}, 3, "ExitLevelSureDialog"},
        // The dialogs of the save window go back to it, the level still behind it; the
        // save "one" is deleted last.
        {{"SaveGame", "WSGSave", "ReplaceSavedGameSureDialog_Cancel"}, 3, "SaveGameWindow"},
        {{"SaveGame", "DeleteSavedGame", "DeleteSavedGameSureDialog_Cancel"}, 3, "SaveGameWindow"},
        {{"SaveGame", "WSGSave", "ReplaceSavedGameSureDialog_Cancel", "WindowSGClose"}, 2, ""},
        {{"SaveGame", "DeleteSavedGame", "DeleteSavedGameSureDialog_Ok"}, 3, "SaveGameWindow"},
    };
    for (const Case& C : Cases) {
        std::string Trace;
        for (const std::string& Name : C.Clicks) {
            Trace += Name + " ";
            Click(Name);
        }
        EXPECT_EQ(Form.Game.State, C.State) << Trace;
        EXPECT_EQ(Window(), C.Window) << Trace;

        int32_t Piece = -1;
        TPoint At;
        ASSERT_TRUE(LoosePiece(Piece, At)) << Trace;
        ClickAt(At);
        if (C.Window.empty()) {
            EXPECT_EQ(Form.HeldFishka, Piece) << Trace << "the piece is taken";
            Key(VK_ESCAPE);  // and given back
        } else {
            EXPECT_EQ(Form.HeldFishka, -1) << Trace << "no piece through the window";
            Key(VK_F1);
            EXPECT_EQ(Window(), C.Window) << Trace << "no game key through the window";
            EXPECT_EQ(Form.Game.State, 3) << Trace;
        }
        ASSERT_EQ(Form.HeldFishka, -1) << Trace;

        // Back to play for the next case.
        Form.Interface.WindowStack.clear();
        Form.Interface.CurrentWindow = -1;
        Form.Game.State = 2;
    }
}

// The piece in the hand goes back where it was taken, in the turn it had, before the
// autosave is written.
TEST_F(PlayScreen, ClosingWithAPieceInTheHandSavesItWhereItWasTaken) {
    int32_t Piece = -1;
    TPoint At;
    ASSERT_TRUE(LoosePiece(Piece, At));
    const TFishka Before = Form.Fishkas[size_t(Piece)];
    ClickAt(At);
    ASSERT_EQ(Form.HeldFishka, Piece);
    ClickAt(At, mbRight);  // turned in the hand
    Form.FormMouseMove(&Form, 0, 300, 280);

    bool CanClose = true;
    Form.FormCloseQuery(&Form, CanClose);
    EXPECT_TRUE(CanClose);
    EXPECT_EQ(Form.HeldFishka, -1);

    TDDForm Back;
    Back.FishkaTypes = Form.FishkaTypes;
    Back.Game.Cards = Form.Game.Cards;
    Back.ReadSavedGame(Temp.File("saves/autosave.sav"));
    ASSERT_EQ(Back.Fishkas.size(), Form.Fishkas.size());
    const TFishka& Saved = Back.Fishkas[size_t(Piece)];
    EXPECT_EQ(Saved.X, Before.X);
    EXPECT_EQ(Saved.Y, Before.Y);
    EXPECT_EQ(Saved.Type, Before.Type);
    EXPECT_EQ(Saved.State, Before.State);
}

// In a window over the level the side panel's scores lie under the window like the rest of
// the panel. The help window's panel is made opaque here, so nothing of them may show.
TEST_F(PlayScreen, ScoresStayUnderAWindowOverTheLevel) {
    Key(VK_F1);
    ASSERT_EQ(Window(), "HelpWindow");
    const TRect W = Form.Interface.Windows[size_t(Form.Interface.CurrentWindow)].Rect;
    TSurface Opaque;
    Opaque.Name = Form.Interface.Windows[size_t(Form.Interface.CurrentWindow)].SurfName;
    const int32_t Width = W.Right - W.Left, Height = W.Bottom - W.Top;
    ASSERT_TRUE(
        Form.SurfEngine.CreateSurface(Form.Display.DDObject, Opaque.Surface, Width, Height));
    std::fill_n(Opaque.Surface->Pixels(), Opaque.Surface->Pitch() * Height, uint8_t(0x80));
    Opaque.Width = Width;
    Opaque.Height = Height;
    Opaque.AlphaWidth = Width;
    Opaque.Alpha.assign(size_t(Width * Height), 255);
    Form.SurfEngine.Surfaces.insert(Form.SurfEngine.Surfaces.begin(), std::move(Opaque));

    auto Frame = [&](int32_t Points) {
        Form.ShownFragPoints = Points;
        Form.RenderFrame();
        const IDirectDrawSurface7& S = *SurfaceNamed(Form, "MemorySurface")->Surface;
        std::vector<uint32_t> Pixels;
        for (int32_t Y = W.Top; Y < W.Bottom; ++Y)
            for (int32_t X = W.Left; X < W.Right; ++X) Pixels.push_back(PixelOf(S, X, Y));
        return Pixels;
    };
    EXPECT_EQ(Frame(0), Frame(888));
}

// The caption bar of every drawn rule hints what a rule of its kind gives, in the language
// in use; the place of a rule the level does not have hints nothing.
TEST_F(PlayScreen, RuleCaptionBarsHintWhatTheirRuleGives) {
    struct TGives {
        const char* English;
        const char* German;
    };
    const TGives Kinds[] = {{"+ 100 points", "+ 100 Punkte"},
                            {"both pieces' cell points", "Zellpunkte beider Teile"},
                            {"zone 1", "Zone 1"},
                            {"zone 2", "Zone 2"},
                            {"zone 3", "Zone 3"},
                            {"4x all cell points", "4x alle Zellpunkte"}};
    const size_t Rules = Form.Level.Rules.size();
    ASSERT_GT(Rules, 0u);
    // The bubble shown once the mouse has rested on the rule's caption bar.
    auto Hover = [&](size_t Rule) {
        const TPoint Line = Form.RulePanelLine(int(Rule));
        Form.FormMouseMove(&Form, 0, Line.X + 40, Line.Y + 9);
        for (int T = 0; T < 45; ++T) Form.GameTick();
        const int Bar = Form.Interface.IndexOfButton("RuleBar" + std::to_string(Rule + 1));
        for (const TEffect& E : Form.SurfEngine.Effects)
            if (E.Name == HintBubbleName(Bar) && E.State != esdead && E.WaitBeforStart == 0)
                return E.Text;
        return std::string("(none)");
    };
    for (const bool German : {false, true}) {
        if (German) Form.LoadLanguage("deu.lng");
        for (size_t i = 0; i < Rules; ++i) {
            const uint8_t Kind = Form.Level.Rules[i].Kind;
            ASSERT_TRUE(Kind >= 1 && Kind <= 6);
            const std::string Gives = German ? Kinds[Kind - 1].German : Kinds[Kind - 1].English;
            EXPECT_NE(Hover(i).find(Gives), std::string::npos)
                << "rule " << i << " of kind " << int(Kind) << ": " << Hover(i);
        }
        EXPECT_EQ(Hover(Rules), "(none)");
    }
}
