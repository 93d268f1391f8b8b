/*
 * Drives the application loop by hand and records what its handlers see. Keys, focus changes and
 * quit requests are pushed into the SDL queue, messages are posted with PostMessage, and RunPasses
 * or Run then delivers them; a false result from RunPasses means the loop has ended. LoopTest
 * gives its tests an application whose window is already open, while the Application tests build
 * their own to watch creation, the first frame, failure to start and shutdown. SDL's queue and
 * video state belong to the whole process, so these tests rely on each application cleaning up
 * before the next one starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/vcl/application.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/progress_form.h"
#include "platform/vcl/video.h"
#include "platform/winapi/desktop.h"
#include "platform/winapi/tick_count.h"

namespace {

// WM_USER is 1024, so this message shows up in the logs as "msg 1224".
constexpr uint32_t WM_RESUMEGAME = WM_USER + 200;

// Opens a main window and logs the keys and messages that reach it. Tests may replace the handlers
// set here; the replaced one then no longer writes to Log.
class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        App.CreateForm(Form);
        ASSERT_TRUE(App.RunPasses(1, 0));  // shows the window and runs the first activation
        ASSERT_NE(Form.Handle(), nullptr);
        WindowId = SDL_GetWindowID(Form.Handle());
        App.ProcessMessages();  // what the window's creation queued
        // The handlers go in only after the queue was drained, so events from opening the window
        // cannot end up in Log.
        Form.OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
            Log.push_back("key " + std::to_string(Key));
        };
        App.OnMessage = [this](TMsg& Msg, bool&) {
            Log.push_back("msg " + std::to_string(Msg.Message));
        };
    }

    // The event must carry the id of the form's window, as a real key press would. SDL copies the
    // event, so a local one will do, and 1 means it was queued. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void PushKey(SDL_Keycode Sym) {
        SDL_Event Event{};
        Event.type = SDL_KEYDOWN;
        Event.key.windowID = WindowId;
        Event.key.keysym.sym = Sym;
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
    }

    void PushFocus(bool Gained) {
        SDL_Event Event{};
        Event.type = SDL_WINDOWEVENT;
        Event.window.windowID = WindowId;
        Event.window.event = Gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
    }

    // Declared before Form, so it is destroyed after it: the video ends with the application, and
    // the form should go while it still runs.
    TApplication App;
    TForm Form;
    uint32_t WindowId = 0;
    std::vector<std::string> Log;
};

TEST_F(LoopTest, PostedMessageArrivesAfterTheEventsQueuedBeforeIt) {
    PushKey(SDLK_DELETE);
    ASSERT_TRUE(PostMessage(&Form, WM_RESUMEGAME, 0, 0));
    PushKey(SDLK_F1);
    ASSERT_TRUE(PostMessage(&Form, WM_ACTIVATEAPP, 1, 0));
    App.RunPasses(2, 0);
    // Keys are logged as Windows virtual key codes, not SDL ones: Delete is 46 and F1 is 112.
    // WM_ACTIVATEAPP is 28. Posted messages and SDL events have to share one order for this list
    // to come out.
    EXPECT_EQ(Log, (std::vector<std::string>{"key 46", "msg 1224", "key 112", "msg 28"}));
}

TEST_F(LoopTest, PostedParametersArriveWhole) {
    TMsg Seen;
    App.OnMessage = [&](TMsg& Msg, bool&) { Seen = Msg; };
    PostMessage(&Form, WM_SYSCOMMAND, SC_SCREENSAVE, -7);
    App.RunPasses(1, 0);
    EXPECT_EQ(Seen.Wnd, &Form);
    EXPECT_EQ(Seen.Message, WM_SYSCOMMAND);
    EXPECT_EQ(Seen.wParam, SC_SCREENSAVE);
    EXPECT_EQ(Seen.lParam, -7);
}

TEST_F(LoopTest, ExceptionInAHandlerReachesOnExceptionAndTheLoopGoesOn) {
    std::vector<std::string> Errors;
    std::vector<TObject*> Senders;
    App.OnException = [&](TObject* Sender, const std::exception& E) {
        Senders.push_back(Sender);
        Errors.push_back(E.what());
    };
    Form.OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw Exception("Bad key"); };
    int Idles = 0;
    App.OnIdle = [&](TObject*, bool& Done) {
        // Only the first idle call throws, before Done is set. The two later calls prove that the
        // loop still calls a handler that has failed.
        if (++Idles == 1) throw std::runtime_error("Bad frame");
        Done = false;
    };
    PushKey(SDLK_DELETE);
    PostMessage(&Form, WM_RESUMEGAME, 0, 0);
    // The key handler throws, yet the message queued behind it is still logged, and the three
    // passes give three idle calls. The sender reported is the object whose event failed: the form
    // for the key, the application for idle.
    EXPECT_TRUE(App.RunPasses(3, 0));
    EXPECT_EQ(Errors, (std::vector<std::string>{"Bad key", "Bad frame"}));
    EXPECT_EQ(Senders, (std::vector<TObject*>{&Form, &App}));
    EXPECT_EQ(Log, std::vector<std::string>{"msg 1224"});
    EXPECT_EQ(Idles, 3);
}

TEST_F(LoopTest, IdleRunsWhileInstalledAndTerminateEndsTheLoop) {
    int Idles = 0;
    App.OnIdle = [&](TObject* Sender, bool& Done) {
        EXPECT_EQ(Sender, &App);
        Done = false;
        if (++Idles == 50) App.Terminate();
    };
    App.Run();
    EXPECT_EQ(Idles, 50);
    EXPECT_TRUE(App.Terminated());
    // Once terminated, the loop refuses further passes and does not call the idle handler again,
    // so the count stays at 50.
    EXPECT_FALSE(App.RunPasses(5, 0));
    EXPECT_EQ(Idles, 50);
}

// The frame loop's way of sleeping to its next tick: Run would wait for an event for ever,
// the idle handler's wake-up ends each wait, and an event still ends it first.
TEST_F(LoopTest, AnIdleHandlerThatIsDoneWakesTheLoopWhenItAsks) {
    int Idles = 0;
    App.OnIdle = [&](TObject*, bool& Done) {
        Done = true;
        // Asked for again in every call, since Done = true sends the loop back to waiting. The
        // Terminate in the twentieth call is what lets Run return.
        App.WakeAfter(1);
        if (++Idles == 20) App.Terminate();
        if (Idles == 10) PushKey(SDLK_F1);
    };
    App.Run();
    EXPECT_EQ(Idles, 20);
    EXPECT_EQ(Log, std::vector<std::string>{"key 112"});
}

// Work that fell due goes first: an event that came after the idle handler's work fell due
// waits for the pass that does that work, and the wait leaves its event to the next pass.
TEST_F(LoopTest, WorkThatFellDueGoesBeforeTheEventsThatCameAfterIt) {
    int Idles = 0;
    App.OnIdle = [&](TObject*, bool& Done) {
        Done = true;
        Log.push_back("idle " + std::to_string(++Idles));
        // The first call declares its next work due at once, the later ones a minute ahead. F1 is
        // pushed after the first call, so pass two does the due work ("idle 2") and leaves the key
        // alone; with nothing due any more, pass three takes the key and then idles.
        App.DueAt(Idles == 1 ? GetTickCount() : GetTickCount() + 60 * 1000);
        App.WakeAfter(0);
    };
    PushKey(SDLK_DELETE);
    // Opening the window may already have counted events, so the test measures the difference: two
    // keys, two events taken.
    const uint64_t Taken = App.EventsTaken();
    App.RunPasses(1, 0);
    PushKey(SDLK_F1);
    App.RunPasses(2, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"key 46", "idle 1", "idle 2", "key 112", "idle 3"}));
    EXPECT_EQ(App.EventsTaken(), Taken + 2);
}

TEST_F(LoopTest, IdleHandlerMayRemoveItselfWhileRunning) {
    int Idles = 0;
    App.OnIdle = [&](TObject*, bool& Done) {
        // The captured counter is used before the handler clears itself. After that only the
        // parameter Done is touched, so nothing depends on the lambda still existing.
        ++Idles;
        App.OnIdle = nullptr;  // what the deactivation does from inside a frame
        Done = false;
    };
    App.RunPasses(3, 0);
    EXPECT_EQ(Idles, 1);
}

TEST_F(LoopTest, FirstActivationRunsOnceAndFocusBecomesApplicationEvents) {
    TApplication Other;
    TForm Main;
    int FormActivations = 0;
    Main.OnActivate = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Main);
        ++FormActivations;
    };
    Other.CreateForm(Main);
    Other.RunPasses(2, 0);
    EXPECT_EQ(FormActivations, 1);

    // Points PushFocus at the second application's window instead of the fixture's.
    WindowId = SDL_GetWindowID(Main.Handle());
    std::vector<std::string> Events;
    Other.OnActivate = [&](TObject*) { Events.push_back("activate"); };
    Other.OnDeactivate = [&](TObject*) { Events.push_back("deactivate"); };
    PushFocus(true);  // already active: nothing new
    PushFocus(false);
    PushFocus(false);
    PushFocus(true);
    Other.RunPasses(2, 0);
    EXPECT_EQ(FormActivations, 1);
    // Four focus events give two calls, because only a change of state is reported: the first gain
    // and the second loss repeat what is already so. The form's own OnActivate belongs to the
    // first activation and stays at one.
    EXPECT_EQ(Events, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_TRUE(Other.Active());
}

TEST_F(LoopTest, ClosingTheMainFormAsksFirstThenEndsTheLoop) {
    bool Allow = false;
    int Asked = 0;
    // The answer is read from Allow at each request. The first quit is refused and the loop goes
    // on; the second is granted and RunPasses returns false, with one question asked for each.
    Form.OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++Asked;
        CanClose = Allow;
    };
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
    EXPECT_TRUE(App.RunPasses(2, 0));
    Allow = true;
    SDL_PushEvent(&Quit);
    EXPECT_FALSE(App.RunPasses(2, 0));
    EXPECT_EQ(Asked, 2);
}

TEST(Application, CreateFormRunsOnCreateAndItsExceptionReachesTheHandler) {
    TApplication App;
    TForm Form;
    std::string Error;
    App.OnException = [&](TObject*, const std::exception& E) { Error = E.what(); };
    Form.OnCreate = [](TObject* Sender) {
        ASSERT_NE(Sender, nullptr);
        throw Exception("Can not find file x!");
    };
    // The exception from OnCreate does not leave CreateForm: it goes to OnException, and the form
    // still becomes the main form.
    App.CreateForm(Form);
    EXPECT_EQ(App.MainForm(), &Form);
    EXPECT_EQ(Error, "Can not find file x!");
    EXPECT_EQ(Form.Handle(), nullptr);  // no window before the loop shows it
}

TEST(Application, DestroyRunsOnceAndClosesTheWindow) {
    TApplication App;
    TForm Form;
    int Destroyed = 0;
    Form.OnDestroy = [&](TObject*) { ++Destroyed; };
    App.CreateForm(Form);
    App.RunPasses(1, 0);
    ASSERT_NE(Form.Handle(), nullptr);
    Form.DoDestroy();
    Form.DoDestroy();
    EXPECT_EQ(Destroyed, 1);
    EXPECT_EQ(Form.Handle(), nullptr);
}

TEST(Application, OneVideoStartServesTheProgressWindowTheDesktopAndTheMainWindow) {
    int32_t Width = 0, Height = 0;
    EXPECT_FALSE(VideoRunning());
    EXPECT_FALSE(GetDesktopSize(Width, Height)) << "no video before the application";
    {
        // The inner block ends the application before the last check, and the block within it ends
        // the progress window first, to show that its end does not stop the video.
        TApplication App;
        ASSERT_TRUE(VideoRunning());
        {
            TForm2 Progress;
            Progress.Show();
            EXPECT_NE(Progress.Handle(), nullptr);
            Progress.Hide();
        }
        EXPECT_TRUE(VideoRunning()) << "the progress window took the video with it";
        EXPECT_TRUE(GetDesktopSize(Width, Height));
        EXPECT_EQ(Width, 1024);
        EXPECT_EQ(Height, 768);
        EXPECT_TRUE(VideoRunning());
        TForm Form;
        App.CreateForm(Form);
        EXPECT_TRUE(App.RunPasses(1, 0));
        EXPECT_TRUE(Form.Showing());
        EXPECT_FALSE(App.StartFailed());
    }
    EXPECT_FALSE(VideoRunning()) << "the video ends with the application";
}

// The first thing on the screen is a picture: the main window maps right after its first
// frame, and enters full screen only then; without a frame it still maps once activated.
TEST(Application, TheMainWindowMapsWithItsFirstFrame) {
    const struct Case {
        const char* Name;
        bool FullScreen;
        bool Presents;
        bool HidesFirst;
    } Cases[] = {{"windowed", false, true, false},
                 {"full screen", true, true, false},
                 {"no frame", false, false, false},
                 {"hidden before its frame", false, true, true},
                 {"full screen, hidden before its frame", true, true, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TApplication App;
        TForm Form;
        Form.SetFullScreen(C.FullScreen);
        // Kept outside the handler because its address is passed to SetCooperativeLevel; this way
        // it outlives the handler call.
        HWND_ Wnd;
        uint32_t Before = 0, After = 0;
        bool ShowingBefore = false;
        // All drawing setup happens inside the first activation, so Before and After are taken
        // while RunPasses is still in the middle of its pass.
        Form.OnActivate = [&](TObject*) {
            Wnd.Window = Form.Handle();
            ASSERT_NE(Wnd.Window, nullptr);
            ShowingBefore = Form.Showing();
            LPDIRECTDRAW7 DD;
            ASSERT_EQ(DirectDrawCreateEx(nullptr, DD), DD_OK);
            if (C.FullScreen) {
                ASSERT_EQ(DD->SetCooperativeLevel(&Wnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
                ASSERT_EQ(DD->SetDisplayMode(800, 600, 32, 0, 0), DD_OK);
            } else {
                ASSERT_EQ(DD->SetCooperativeLevel(&Wnd, DDSCL_NORMAL), DD_OK);
            }
            DDSURFACEDESC2 Desc;
            Desc.dwFlags = DDSD_CAPS;
            Desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
            LPDIRECTDRAWSURFACE7 Primary;
            ASSERT_EQ(DD->CreateSurface(&Desc, Primary, nullptr), DD_OK);
            Before = SDL_GetWindowFlags(Wnd.Window);
            // Hiding comes before the frame, so the frame that follows must not map a window that
            // was hidden on purpose.
            if (C.HidesFirst) Form.Hide();
            // Restore on the primary surface serves as the frame here: the flags read right after
            // it must already show the window.
            if (C.Presents) Primary->Restore();
            After = SDL_GetWindowFlags(Wnd.Window);
        };
        App.CreateForm(Form);
        ASSERT_TRUE(App.RunPasses(1, 0));
        EXPECT_TRUE(ShowingBefore) << "a window waiting for its frame counts as showing";
        EXPECT_EQ(Before & (SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP), 0u);
        const uint32_t Shown = C.Presents && !C.HidesFirst ? SDL_WINDOW_SHOWN : 0;
        EXPECT_EQ(After & SDL_WINDOW_SHOWN, Shown) << "mapped by the frame itself";
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one shared with
        // SDL_WINDOW_FULLSCREEN, so the masked value is compared with the whole constant. A window
        // hidden before its frame still enters full screen, but without the shown flag.
        EXPECT_EQ((After & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
                  C.FullScreen && (C.Presents || C.HidesFirst));
        // In the "no frame" case After lacks the shown flag, yet the window is on the screen by
        // now: the pass maps it once the activation handler has returned.
        EXPECT_EQ(Form.OnScreen(), !C.HidesFirst);
        EXPECT_EQ(Form.Showing(), !C.HidesFirst);
        if (C.HidesFirst) {
            Form.Show();
            EXPECT_TRUE(Form.OnScreen()) << "shown again, it maps at once";
        }
    }
}

TEST(Application, AMainWindowThatCannotOpenFailsTheStartWithTheErrorBox) {
    // Copied into a string first, since setenv may invalidate the pointer that getenv returned.
    const std::string Driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    // The bad driver name is needed only while the constructor runs, because that is where the
    // video starts. The failure itself is reported later, by RunPasses.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    TApplication App;
    setenv("SDL_VIDEODRIVER", Driver.c_str(), 1);
    TForm Form;
    int Activated = 0;
    Form.OnActivate = [&](TObject*) { ++Activated; };
    App.CreateForm(Form);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(App.RunPasses(5, 0));
    const std::string Box = testing::internal::GetCapturedStderr();
    // Only the start of the text is compared, as the rest is the reason for the failure. The
    // position 0 given to rfind makes it a prefix test.
    EXPECT_EQ(Box.rfind("Error: Cannot open the window: ", 0), 0u) << Box;
    EXPECT_TRUE(App.StartFailed());
    EXPECT_TRUE(App.Terminated());
    EXPECT_EQ(Activated, 0);
    App.Run();  // nothing more: no second box, no loop
    EXPECT_EQ(Activated, 0);
}

TEST(Application, SIGINTAndSIGTERMCloseTheMainFormAsItsCloseBoxDoes) {
    for (const int Signal : {SIGINT, SIGTERM}) {
        TApplication App;
        TForm Form;
        int Asked = 0;
        // The handler counts and leaves its flag alone, so the close goes ahead.
        Form.OnCloseQuery = [&](TObject*, bool&) { ++Asked; };
        App.CreateForm(Form);
        ASSERT_TRUE(App.RunPasses(1, 0));
        // The signal handler has run by the time raise returns, but the form is asked and closed
        // only in the passes that follow. Each signal gets a new application, so the second round
        // also shows that signals are caught again after the first one ended.
        raise(Signal);
        // Bounded: a signal that never reaches the loop fails here instead of hanging.
        EXPECT_FALSE(App.RunPasses(100, 10)) << Signal;
        EXPECT_EQ(Asked, 1) << Signal;
        EXPECT_FALSE(Form.Visible()) << Signal;
    }
}

}  // namespace
