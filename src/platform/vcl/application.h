#pragma once

#include <exception>
#include <functional>

#include "platform/vcl/form.h"
#include "platform/vcl/object.h"
#include "platform/vcl/video.h"
#include "platform/winapi/messages.h"

// A message posted to a form, as the application's message hook sees it.
struct TMsg {
    TForm* Wnd = nullptr;
    uint32_t Message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// The silent exception: it unwinds what runs, and the application's handler lets it pass
// without a box.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Queues a message behind every event already waiting; false when no queue runs.
bool PostMessage(TForm* Wnd, uint32_t Msg, WPARAM wParam, LPARAM lParam);

// The application object and its message loop. Each pass takes every waiting event to the
// main form (posted messages through OnMessage first), then runs the idle handler; while
// none is installed, or it leaves Done set, the loop sleeps until the next event comes, or
// until the time the idle handler gave with WakeAfter. Work the idle handler said falls due
// at a time (DueAt) goes before the events that came from then on: a pass that starts later
// than that runs the handler first and leaves the events to the next one.
// An exception out of any handler goes to OnException, and the loop goes on. The
// application holds the program's one start of SDL's video, and SIGINT and SIGTERM reach
// the loop as SDL's quit event, which closes the main form as its close box does.
class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;

    // The first form made becomes the main form; its OnCreate runs here.
    void CreateForm(TForm& Form);
    TForm* MainForm() const { return FMainForm; }

    // Shows the main form, runs its activation once, and loops until Terminate. A main
    // window that cannot be made or shown gets the error box, and the loop never starts.
    void Run();
    // The same for at most Passes passes, each waiting at most WaitMs for an event; the
    // loop can be resumed by another call. False once the loop has ended.
    bool RunPasses(int Passes, int WaitMs);
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Takes every waiting event now, outside the idle pass.
    void ProcessMessages();
    // A quit is waiting: SIGINT, SIGTERM or a window's close box. The events stay queued.
    bool QuitRequested();
    // Passes the exception being handled to OnException (or to the error box without one),
    // all but EAbort; call it from inside a catch block.
    void HandleException(TObject* Sender);
    // False between losing and regaining the focus.
    bool Active() const { return FActive; }
    // Called from the idle handler: the wait after it ends after Ms at the latest, even in a
    // pass that would not wait or would wait longer.
    void WakeAfter(int Ms) { FWakeAfterMs = Ms; }
    // Called from the idle handler: it has work falling due at TickCountMs (GetTickCount's
    // clock), to be done before any event that comes from then on.
    void DueAt(uint32_t TickCountMs) {
        FDueAtMs = TickCountMs;
        FDueSet = true;
    }
    // Events taken to the handlers so far, posted messages included.
    uint64_t EventsTaken() const { return FEventsTaken; }
    // The main window could not be opened: the program ends with a failure.
    bool StartFailed() const { return FStartFailed; }

private:
    bool Start();
    void Pass(int WaitMs);
    void Dispatch(const SDL_Event& Event);
    void DispatchMessage(const SDL_Event& Event);
    bool WorkDue() const;
    // Sleeps until an event comes or WaitMs pass (-1: no limit).
    void Wait(int WaitMs);
    void Pump(uint32_t Now);

    // Started before any form can make a window, and ended after the forms' windows.
    TVideoOwner FVideo;
    TForm* FMainForm = nullptr;
    bool FEvents = false;
    bool FStarted = false;
    bool FStartFailed = false;
    bool FTerminated = false;
    bool FActive = false;
    int FWakeAfterMs = -1;
    bool FDueSet = false;
    uint32_t FDueAtMs = 0;
    uint64_t FEventsTaken = 0;
    uint32_t FPumpedAt = 0;
    // SDL holds back some of what it reads (a focus change settles for 200 ms): after
    // anything came, it is pumped once more when that has passed.
    bool FPumpAgain = false;
    uint32_t FPumpAgainAt = 0;
};
