#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ddraw/presenter.h"
#include "platform/vcl/errors.h"
#include "platform/winapi/tick_count.h"
#include "program_fixture.h"

namespace {

// A game started on the built data and run to its start menu.
class LoadedGame : public ProgramFolderTest {
public:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // A failed ASSERT returns only from the helper it stands in, so the wrapper is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(CreateToStartMenu(Form));
    }

    // A plain white picture of its own name, wholly opaque.
    void AddPicture(const std::string& Name, int32_t W, int32_t H) {
        TSurface S;
        S.Name = Name;
        ASSERT_TRUE(Form.SurfEngine.CreateSurface(Form.Display.DDObject, S.Surface, W, H));
        // The fill goes by Pitch, so any row padding is covered too, and bytes of 0xFF are white
        // at either pixel size. The alpha below is counted in pixels, one byte each, with
        // AlphaWidth as its row length.
        std::fill_n(S.Surface->Pixels(), S.Surface->Pitch() * H, uint8_t(0xFF));
        S.Width = W;
        S.Height = H;
        S.AlphaWidth = W;
        S.Alpha.assign(size_t(W * H), 255);
        Form.SurfEngine.AddSurface(std::move(S));
    }

    // The frame as it stands, to compare a later one with.
    TSurface CopyOfFrame() {
        TSurface Copy;
        const TSurface& Frame = *SurfaceNamed(Form, "MemorySurface");
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The pixels must be copied since the next RenderFrame draws into the same surface.
        EXPECT_TRUE(Form.SurfEngine.CreateSurface(Form.Display.DDObject, Copy.Surface, 800, 600));
        Copy.Surface->BltFast(0, 0, Frame.Surface, nullptr, 0);
        return Copy;
    }

    uint32_t FramePixel(int32_t X, int32_t Y) {
        return PixelOf(*SurfaceNamed(Form, "MemorySurface")->Surface, X, Y);
    }

    // Derived members are destroyed before those of the base, so the form is gone before the
    // temporary folder it works in.
    TDDForm Form;
};

// Serves both as mask and as expected value: beyond 16 bits it leaves out the fourth byte, which
// carries no colour.
uint32_t White(const TDDForm& Form) {
    return Form.Display.DDPrimary->BitCount() == 16 ? 0xFFFFu : 0xFFFFFFu;
}

}  // namespace

TEST_F(LoadedGame, HeldPieceIsCutAtEveryEdgeOfTheFrame) {
    AddPicture("TestPiece.png", 20, 10);
    Form.FishkaTypes.resize(1);
    Form.FishkaTypes[0].Image = "TestPiece.png";
    Form.Game.State = 2;
    Form.RenderFrame();
    // Taken while no piece is held, so it shows what must remain beside the piece.
    const TSurface Before = CopyOfFrame();
    Form.HeldFishka = 0;
    const uint32_t W = White(Form);
    struct Case {
        int32_t X, Y;
        TPoint In, Out;  // a frame pixel the piece covers, and one beside it it must not
    };
    // The piece is 20 by 10. At x = -5 it covers columns -5 to 14, so 0 is inside and 15 is the
    // first one free; at y = 595 it covers rows 595 to 604, so 599 is inside and 594 is free. The
    // last two cases cross two edges at once.
    const Case Cases[] = {
        {-5, 300, {0, 300}, {15, 300}}, {790, 300, {799, 300}, {789, 305}},
        {400, -4, {400, 0}, {400, 6}},  {400, 595, {400, 599}, {400, 594}},
        {-15, 596, {4, 599}, {5, 599}}, {795, 596, {799, 599}, {794, 599}},
    };
    for (const Case& C : Cases) {
        Form.Fishkas = {TFishka{C.X, C.Y, 0, -1, 0}};
        Form.RenderFrame();
        EXPECT_EQ(FramePixel(C.In.X, C.In.Y) & W, W) << C.X << "," << C.Y;
        EXPECT_EQ(FramePixel(C.Out.X, C.Out.Y), PixelOf(*Before.Surface, C.Out.X, C.Out.Y))
            << C.X << "," << C.Y;
    }
    // Moving with an effect, it is left to the effect.
    Form.Fishkas = {TFishka{-5, 300, 0, -1, 1}};
    // Same place as the first case, where pixel (0, 300) was white; with the last field at 1 the
    // pixel must equal the frame without the piece.
    Form.RenderFrame();
    EXPECT_EQ(FramePixel(0, 300), PixelOf(*Before.Surface, 0, 300));
}

TEST_F(LoadedGame, RulePanelDrawsEveryRuleWithItsOwnFlag) {
    AddPicture("TestUnder", 30, 18);
    Form.SurfEngine.Surfaces.insert(Form.SurfEngine.Surfaces.begin(),
                                    Form.SurfEngine.Surfaces.back());
    Form.SurfEngine.Surfaces.front().Name = "UnderRule";  // found before the shipped one
    Form.Game.State = 2;
    Form.PosRules = {300, 100, 40, 50};
    Form.RenderFrame();
    const TSurface Before = CopyOfFrame();
    // Rules are 50 rows apart, so the sixth starts at 100 + 5 * 50 = 350. The point (325, 355) is
    // 25 columns and 5 rows in, inside the 30 by 18 test picture.
    const TPoint Sixth{300 + 25, 100 + 5 * 50 + 5};
    const uint32_t Bare = PixelOf(*Before.Surface, Sixth.X, Sixth.Y);

    Form.Level.Rules.assign(6, TBonusRule{-1, -1, 100, 1, "", 0});
    Form.Level.AdjacentRuleCount = 6;
    // One flag for each of the six rules; the list has to grow together with Level.Rules.
    Form.RuleLit.assign(6, 1);
    Form.RenderFrame();
    EXPECT_EQ(FramePixel(Sixth.X, Sixth.Y), Bare) << "every rule lit: no under-picture";
    Form.RuleLit[5] = 0;  // a sixth rule has a flag of its own
    Form.RenderFrame();
    EXPECT_EQ(FramePixel(Sixth.X, Sixth.Y) & White(Form), White(Form));

    // Marks of the sixth rule: three at x + 3, + 23 and + 43, one line below its caption.
    const TSurface* Mark = SurfaceNamed(Form, "RuleMark");
    // The lambda below dereferences Mark. It points into the engine's surface list, so it is
    // looked up after the last insertion, which could have moved the elements.
    ASSERT_TRUE(Mark);
    // Composes a new frame, then scans the third mark's rectangle, from (343, 370), for a
    // difference from the bare frame. One differing pixel is enough, as parts of the mark may be
    // transparent or match what lies behind.
    auto ThirdMarkShows = [&] {
        Form.RenderFrame();
        for (int32_t Y = 0; Y < Mark->Height; ++Y)
            for (int32_t X = 0; X < Mark->Width; ++X) {
                const int32_t FX = 300 + 43 + X, FY = 100 + 5 * 50 + 20 + Y;
                if (FramePixel(FX, FY) != PixelOf(*Before.Surface, FX, FY)) return true;
            }
        return false;
    };
    // With the sixth rule lit again no under-picture is drawn, so a difference comes from the
    // marks.
    Form.RuleLit.assign(6, 1);
    Form.Level.Rules[5].Count = 3;
    EXPECT_TRUE(ThirdMarkShows());
    Form.Level.Rules[5].Count = 2;
    EXPECT_FALSE(ThirdMarkShows());
}

TEST_F(LoadedGame, ShownPointsStepTowardTheLevelsAndSnapWhenClose) {
    Form.Game.State = 2;
    Form.Level.FragPoints = 100;
    // The shown value is rounded and stored whole at each tick: 0 + 2.5 gives 2, then 2 + 2.5 =
    // 4.5 gives 4. Were the fraction carried over, the second tick would show 5.
    Form.FragPointsStep = 2.5;
    Form.GameTick();
    EXPECT_EQ(Form.ShownFragPoints, 2) << "halves go to the even neighbour";
    Form.GameTick();
    EXPECT_EQ(Form.ShownFragPoints, 4);
    // A plain step from 95 would reach only 97.5; close to the goal the value jumps to 100 and the
    // step is cleared.
    Form.ShownFragPoints = 95;
    Form.GameTick();
    EXPECT_EQ(Form.ShownFragPoints, 100);
    EXPECT_EQ(Form.FragPointsStep, 0.0);

    Form.Game.State = 3;  // a window over the game: nothing moves
    Form.Level.BonusPoints = 50;
    Form.BonusPointsStep = 5;
    Form.GameTick();
    EXPECT_EQ(Form.ShownBonusPoints, 0);
    const int Frames = Form.FrameCounter;
    Form.Game.State = 4;
    Form.RenderFrame();
    EXPECT_EQ(Form.FrameCounter, Frames) << "an unknown state draws nothing";
}

namespace {

// The frame's pixel as red, green and blue of 8 bits each, 5-6-5 widened as the screen does.
SDL_Color ColourOf(const IDirectDrawSurface7& Frame, int32_t X, int32_t Y) {
    const uint32_t V = PixelOf(Frame, X, Y);
    if (Frame.BitCount() != 16) return {uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V), 255};
    const uint32_t R = V >> 11, G = (V >> 5) & 63, B = V & 31;
    return {uint8_t(R << 3 | R >> 2), uint8_t(G << 2 | G >> 4), uint8_t(B << 3 | B >> 2), 255};
}

// Window pixels that do not show the frame as the player must see it: scaled by one factor
// to the window's width or height, centred, each window pixel taking the frame pixel under
// its centre.
int64_t PixelsNotShowingTheFrame(SDL_Window* Window, const IDirectDrawSurface7& Frame) {
    SDL_Surface* S = SDL_GetWindowSurface(Window);
    if (!S) return -1;
    const int64_t FW = Frame.Width(), FH = Frame.Height();
    int64_t VW = S->w, VH = S->h;
    if (VW * FH > VH * FW) VW = FW * VH / FH;
    if (VW * FH < VH * FW) VH = FH * VW / FW;
    const int64_t VX = (S->w - VW) / 2, VY = (S->h - VH) / 2;
    int64_t Wrong = 0;
    for (int64_t Y = 0; Y < VH; ++Y)
        for (int64_t X = 0; X < VW; ++X) {
            uint32_t V = 0;
            std::memcpy(&V,
                        static_cast<const uint8_t*>(S->pixels) + (VY + Y) * S->pitch +
                            (VX + X) * S->format->BytesPerPixel,
                        S->format->BytesPerPixel);
            SDL_Color Shown;
            SDL_GetRGB(V, S->format, &Shown.r, &Shown.g, &Shown.b);
            const SDL_Color Want = ColourOf(Frame, int32_t((2 * X + 1) * FW / (2 * VW)),
                                            int32_t((2 * Y + 1) * FH / (2 * VH)));
            Wrong += Shown.r != Want.r || Shown.g != Want.g || Shown.b != Want.b;
        }
    return Wrong;
}

}  // namespace

// The window shows each composed frame pixel for pixel however little of it was sent, also
// when a whole frame follows partial ones; the screen surface holds the frame too, and a
// frame that did not change is not presented at all.
TEST_F(LoadedGame, TheWindowShowsEveryComposedFrameAndAStillOneIsNotSent) {
    TPresenter* Presenter = Form.Display.DDPrimary->PresenterOf();
    ASSERT_TRUE(Presenter);
    ASSERT_TRUE(Presenter->DrawsToWindowSurface());
    SDL_Window* Window = Form.Handle();
    ASSERT_TRUE(Window);
    const LPDIRECTDRAWSURFACE7& Composed = SurfaceNamed(Form, "MemorySurface")->Surface;
    const IDirectDrawSurface7& Frame = *Composed;
    const IDirectDrawSurface7& Screen = *Form.Display.DDPrimary;
    ASSERT_EQ(Screen.Pitch(), Frame.Pitch());
    const size_t Bytes = size_t(Frame.Pitch()) * size_t(Frame.Height());
    for (int i = 0; i < 8; ++i) {
        Form.GameTick();
        Form.FormMouseMove(&Form, {}, 100 + 83 * i, 50 + 61 * i);
        Form.RenderFrame();
        ASSERT_EQ(PixelsNotShowingTheFrame(Window, Frame), 0) << "frame " << i;
    }
    EXPECT_EQ(std::memcmp(Screen.Pixels(), Frame.Pixels(), Bytes), 0);

    // A spot sent as a part, then put back as it was and sent as a whole frame: the window
    // shows it put back.
    const TDDRect Spot{40, 123, 90, 131};
    const std::vector<uint8_t> Before(Frame.Pixels(), Frame.Pixels() + Bytes);
    for (int32_t Y = Spot.top; Y < Spot.bottom; ++Y)
        std::fill_n(Composed->Pixels() + Y * Frame.Pitch() + Spot.left * Frame.BitCount() / 8,
                    (Spot.right - Spot.left) * Frame.BitCount() / 8, uint8_t(0x5A));
    Form.Display.Present(Composed, TFrameChange{false, {Spot}});
    ASSERT_EQ(PixelsNotShowingTheFrame(Window, Frame), 0) << "a part";
    std::copy(Before.begin(), Before.end(), Composed->Pixels());
    Form.Display.Present(Composed);
    EXPECT_EQ(PixelsNotShowingTheFrame(Window, Frame), 0) << "a whole frame after a part";
    EXPECT_EQ(std::memcmp(Screen.Pixels(), Frame.Pixels(), Bytes), 0);

    Form.RenderFrame();
    const uint64_t Sent = Presenter->PresentCount();
    Form.RenderFrame();
    Form.FormPaint(&Form);
    EXPECT_EQ(Presenter->PresentCount(), Sent) << "nothing moved";
    Form.RestoreSurfaces();
    EXPECT_EQ(Presenter->PresentCount(), Sent + 1) << "a restored screen is sent whole";
    EXPECT_EQ(PixelsNotShowingTheFrame(Window, Frame), 0);
}

namespace {

// The window painted over, as a window dragged across it leaves it.
void Scribble(SDL_Window* Window) {
    SDL_Surface* S = SDL_GetWindowSurface(Window);
    ASSERT_TRUE(S);
    SDL_FillRect(S, nullptr, SDL_MapRGB(S->format, 0x12, 0x34, 0x56));
}

// How many of the corners and the centre of the window still show the scribble.
int ScribbledSpots(SDL_Window* Window) {
    SDL_Surface* S = SDL_GetWindowSurface(Window);
    if (!S) return -1;
    const uint32_t Mark = SDL_MapRGB(S->format, 0x12, 0x34, 0x56);
    int Count = 0;
    for (const SDL_Point P : {SDL_Point{1, 1},
                              {S->w - 2, 1},
                              {1, S->h - 2},
                              {S->w - 2, S->h - 2},
                              {S->w / 2, S->h / 2}}) {
        uint32_t V = 0;
        std::memcpy(
            &V, static_cast<uint8_t*>(S->pixels) + P.y * S->pitch + P.x * S->format->BytesPerPixel,
            S->format->BytesPerPixel);
        Count += V == Mark;
    }
    return Count;
}

// How many pixels of the window no longer show the scribble.
int64_t SentPixels(SDL_Window* Window) {
    SDL_Surface* S = SDL_GetWindowSurface(Window);
    if (!S || S->format->BytesPerPixel != 4) return -1;
    const uint32_t Mark = SDL_MapRGB(S->format, 0x12, 0x34, 0x56);
    int64_t Count = 0;
    for (int y = 0; y < S->h; ++y) {
        const uint32_t* Row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(S->pixels) + y * S->pitch);
        for (int x = 0; x < S->w; ++x) Count += Row[x] != Mark;
    }
    return Count;
}

}  // namespace

// The start menu's dots circle without a pause: a tick sends little more than the places
// they leave and take, not the gaps between them.
TEST_F(LoadedGame, AStartMenuTickSendsTheDotsNotTheGapsBetweenThem) {
    ASSERT_EQ(Form.Game.State, 0);
    Form.RenderFrame();
    int64_t Dots = 0;  // each dot's picture with the few pixels it moves in a tick
    for (const TEffect& E : Form.SurfEngine.Effects) {
        if (E.State != esvisible || E.WaitBeforStart > 0) continue;
        const TSurface* Dot = SurfaceNamed(Form, E.SurfName);
        ASSERT_TRUE(Dot);
        Dots += int64_t(Dot->Width + 4) * (Dot->Height + 4);
    }
    ASSERT_GT(Dots, 0);
    SDL_Window* Window = Form.Handle();
    ASSERT_TRUE(Window);
    int W = 0, H = 0;
    SDL_GetWindowSize(Window, &W, &H);
    const double Scale = std::min(W / 800.0, H / 600.0);
    for (int Tick = 1; Tick <= 3; ++Tick) {
        Scribble(Window);
        Form.GameTick();
        Form.RenderFrame();
        const int64_t Sent = SentPixels(Window);
        EXPECT_GT(Sent, 0) << "tick " << Tick;
        EXPECT_LE(Sent, int64_t(2 * double(Dots) * Scale * Scale)) << "tick " << Tick;
    }
}

// Between ticks an input that changes the picture is shown at once, without a tick; a pass
// in which nothing changed sends nothing, and after whatever can spoil the window the next
// pass sends it whole.
TEST_F(LoadedGame, InputShowsAtOnceAndASpoiledWindowIsSentWhole) {
    Form.Pacer.Start(GetTickCount() + 60 * 1000);  // no tick falls due in this test
    bool Done = false;
    Form.AppIdle(&Form, Done);
    SDL_Window* Window = Form.Handle();
    ASSERT_TRUE(Window);
    TPresenter* Presenter = Form.Display.DDPrimary->PresenterOf();
    ASSERT_TRUE(Presenter);
    const int Ticks = Form.GameTicks;
    uint64_t Sent = Presenter->PresentCount();
    Form.FormMouseMove(&Form, {}, 300, 200);
    Form.AppIdle(&Form, Done);
    EXPECT_EQ(Presenter->PresentCount(), Sent + 1) << "the cursor moved";
    EXPECT_EQ(Form.GameTicks, Ticks);

    Scribble(Window);
    Form.AppIdle(&Form, Done);
    EXPECT_EQ(ScribbledSpots(Window), 5) << "nothing changed, nothing is sent";
    auto Push = [&](SDL_Event Event) {
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
        Form.Application.ProcessMessages();
        Form.AppIdle(&Form, Done);
    };
    auto WindowEvent = [&](uint8_t What) {
        SDL_Event E{};
        E.type = SDL_WINDOWEVENT;
        E.window.windowID = SDL_GetWindowID(Window);
        E.window.event = What;
        SDL_GetWindowSize(Window, &E.window.data1, &E.window.data2);
        return E;
    };
    auto Reset = [](uint32_t Type) {
        SDL_Event E{};
        E.type = Type;
        return E;
    };
    const struct {
        const char* What;
        SDL_Event Event;
    } Cases[] = {{"an expose", WindowEvent(SDL_WINDOWEVENT_EXPOSED)},
                 {"a resize", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)},
                 {"lost render targets", Reset(SDL_RENDER_TARGETS_RESET)},
                 {"a lost render device", Reset(SDL_RENDER_DEVICE_RESET)}};
    for (const auto& C : Cases) {
        Scribble(Window);
        Push(C.Event);
        EXPECT_EQ(ScribbledSpots(Window), 0) << C.What;
    }

    Form.ToggleFullScreen();
    ASSERT_TRUE(Form.CanCompose());
    Window = Form.Handle();
    Scribble(Window);
    Form.AppIdle(&Form, Done);
    EXPECT_EQ(ScribbledSpots(Window), 0) << "a display switch";
    const IDirectDrawSurface7& Frame = *SurfaceNamed(Form, "MemorySurface")->Surface;
    EXPECT_EQ(std::memcmp(Form.Display.DDPrimary->Pixels(), Frame.Pixels(),
                          size_t(Frame.Pitch()) * size_t(Frame.Height())),
              0);
}

// The loop may sleep until the next event only where no tick would change the picture.
TEST_F(LoadedGame, TicksStandStillOnlyWhenNothingIsUnderWay) {
    Form.CmdStartGame();
    Form.ShowHowToPlay = false;
    ASSERT_EQ(Form.Game.State, 1);
    Form.SurfEngine.Effects.clear();
    EXPECT_TRUE(Form.TicksStandStill()) << "an untouched level map";
    const struct {
        const char* What;
        void (*Make)(TDDForm&);
    } UnderWay[] = {
        {"the start menu", [](TDDForm& F) { F.Game.State = 0; }},
        {"an effect", [](TDDForm& F) { F.SurfEngine.AddEffect("x", 10, 255, 255, 0, -1, 0); }},
        {"the rate line", [](TDDForm& F) { F.Settings.ShowFPS = true; }},
        {"a count",
         [](TDDForm& F) {
             F.Game.State = 2;
             F.Level.FragPoints = 40;
         }},
        {"a bonus",
         [](TDDForm& F) {
             F.Game.State = 2;
             F.Level.Bonuses.push_back({});
         }},
    };
    for (const auto& C : UnderWay) {
        const TGame Game = Form.Game;
        C.Make(Form);
        EXPECT_FALSE(Form.TicksStandStill()) << C.What;
        Form.Game = Game;
        Form.SurfEngine.Effects.clear();
        Form.Settings.ShowFPS = false;
        Form.Level.FragPoints = Form.ShownFragPoints;
        Form.Level.Bonuses.clear();
    }
    Form.Game.State = 3;
    EXPECT_TRUE(Form.TicksStandStill()) << "a window over the game";
}

// On the level map only the card markers move, a frame turn every eight ticks: the ticks in
// between are foreseen to leave the frame as it is, so the loop composes nothing for them
// and sleeps through them. Each tick it leaves out would have sent nothing, each turn is
// composed at its own tick, and the ticks keep their pace.
TEST_F(LoadedGame, TheLoopSleepsThroughTheTicksBetweenTheCardMarkersTurns) {
    Form.CmdStartGame();
    Form.ShowHowToPlay = false;
    ASSERT_EQ(Form.Game.State, 1);
    ASSERT_FALSE(Form.SurfEngine.Effects.empty());
    for (const TEffect& E : Form.SurfEngine.Effects) {
        ASSERT_EQ(E.Name, "CardCursor");
        ASSERT_EQ(E.CurrentFrameTime, 0);
        ASSERT_EQ(E.TimeFrameChange, 8);
    }
    TPresenter* Presenter = Form.Display.DDPrimary->PresenterOf();
    ASSERT_TRUE(Presenter);
    Form.Pacer.Start(GetTickCount() - 190);  // twelve ticks due, taken one per pass
    std::vector<int> Composed;
    bool Done = false;
    const int Before = Form.GameTicks;
    for (int Tick = 1; Tick <= 12; ++Tick) {
        const int Frames = Form.FrameCounter;
        const uint64_t Sent = Presenter->PresentCount();
        Form.AppIdle(&Form, Done);
        ASSERT_EQ(Form.GameTicks, Before + Tick);
        if (Form.FrameCounter != Frames) {
            Composed.push_back(Tick);
            if (Tick == 8) {
                EXPECT_EQ(Presenter->PresentCount(), Sent + 1) << "the turn is sent";
            }
            continue;
        }
        Form.RenderFrame();
        EXPECT_EQ(Presenter->PresentCount(), Sent) << "tick " << Tick << " changed the frame";
    }
    EXPECT_EQ(Composed, (std::vector<int>{1, 8}));

    // The loop itself: a tick a pass, never ahead of the pace, a frame at each turn.
    const int Ticks = Form.GameTicks, Frames = Form.FrameCounter;
    const uint32_t Start = GetTickCount();
    Form.Pacer.Start(Start);
    ASSERT_TRUE(Form.Application.RunPasses(40, -1));
    const int Taken = Form.GameTicks - Ticks;
    EXPECT_GE(Taken, 35);
    EXPECT_LE(Taken, 40);
    EXPECT_GE(GetTickCount() - Start, uint32_t(Taken - 1) * 1000 / 60);
    EXPECT_LE(Form.FrameCounter - Frames, 8);
}

TEST_F(LoadedGame, PauseStopsTheLoopAndResumeRestartsIt) {
    Form.AppDeactivate(&Form);
    EXPECT_FALSE(Form.Application.OnIdle);
    const int Ticks = Form.GameTicks;
    // The passes still run while paused; it is the missing idle handler that keeps GameTicks from
    // moving.
    ASSERT_TRUE(Form.Application.RunPasses(3, 0));
    EXPECT_EQ(Form.GameTicks, Ticks) << "no tick while paused";
    Form.AppActivate(&Form);
    ASSERT_TRUE(Form.Application.RunPasses(3, 0));
    // The handler is checked after the passes, not straight after AppActivate.
    EXPECT_TRUE(Form.Application.OnIdle);
    EXPECT_GT(Form.GameTicks, Ticks);

    TMsg Msg{&Form, WM_SYSCOMMAND, SC_SCREENSAVE, 0};
    bool Handled = false;
    // Handled set to true keeps the screen saver request from going any further.
    Form.AppMessage(Msg, Handled);
    EXPECT_TRUE(Handled);
    Msg.wParam = 0xF060;  // closing passes
    Handled = false;
    Form.AppMessage(Msg, Handled);
    EXPECT_FALSE(Handled);

    // An error while running is shown, and the game goes on.
    testing::internal::CaptureStderr();
    // Cleared first, so that finding it set afterwards proves AppException put it back.
    Form.Application.OnIdle = nullptr;
    Form.AppException(&Form, Exception("Something failed"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Something failed"), std::string::npos);
    EXPECT_TRUE(Form.Application.OnIdle);
    EXPECT_FALSE(Form.Application.Terminated());
}

TEST_F(LoadedGame, DisplaySwitchGoesWindowedAndBack) {
    // The desktop must be wider than 800, or the client width could not tell full screen from
    // windowed.
    ASSERT_GT(Form.Settings.DesktopWidth, 800);
    ASSERT_EQ(Form.Settings.FullScreenMode, 1);
    EXPECT_EQ(Form.ClientWidth(), Form.Settings.DesktopWidth) << "the window covers the desktop";
    Form.ToggleFullScreen();
    EXPECT_EQ(Form.Settings.FullScreenMode, 0);
    // The toggle itself writes the setting, without waiting for the game to close.
    EXPECT_NE(ReadFile(Temp.File("options.cfg")).find("FullScreenMode=0"), std::string::npos);
    EXPECT_FALSE(Form.FullScreen());
    EXPECT_FALSE(Form.Display.FullScreen);
    EXPECT_EQ(Form.ClientWidth(), 800);
    EXPECT_EQ(Form.Display.ScreenClientRect.Right - Form.Display.ScreenClientRect.Left, 800);
    const int Check = Form.Interface.IndexOfButton("CBFullScreen");
    ASSERT_GE(Check, 0);
    // The check box follows the mode: State 1 when windowed, 2 when full screen.
    EXPECT_EQ(Form.Interface.Buttons[size_t(Check)].State, 1);
    ASSERT_TRUE(Form.CanCompose());
    const int Frames = Form.FrameCounter;
    Form.FormPaint(&Form);
    EXPECT_EQ(Form.FrameCounter, Frames + 1);
    Form.ToggleFullScreen();
    EXPECT_EQ(Form.Settings.FullScreenMode, 1);
    EXPECT_EQ(Form.Interface.Buttons[size_t(Check)].State, 2);
    EXPECT_TRUE(Form.Display.FullScreen);
    EXPECT_TRUE(Form.CanCompose());
    EXPECT_FALSE(Form.Application.Terminated());
}

// Before loading, or without a display, nothing is composed and the loop does not spin.
TEST(FrameGuard, NoFrameWithoutTheDisplayAndTheWorkSurfaces) {
    // Made without Application.CreateForm, so nothing has been loaded and there is no display.
    TDDForm Form;
    bool Done = false;
    Form.AppIdle(&Form, Done);
    EXPECT_TRUE(Done);
    Form.FormPaint(&Form);
    Form.RenderFrame();
    // A resume message that arrives this early must not install the idle handler.
    TMsg Msg{&Form, TDDForm::WM_RESUMEGAME, 0, 0};
    bool Handled = false;
    Form.AppMessage(Msg, Handled);
    EXPECT_FALSE(Form.Application.OnIdle);
    EXPECT_EQ(Form.FrameCounter, 0);
    EXPECT_EQ(Form.GameTicks, 0);
}
