#include "platform/vcl/application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/vcl/event_wait.h"
#include "platform/vcl/fire.h"
#include "platform/vcl/message_box.h"
#include "platform/winapi/tick_count.h"

bool PostMessage(TForm* Wnd, uint32_t Msg, WPARAM wParam, LPARAM lParam) {
    SDL_Event Event{};
    Event.type = SDL_USEREVENT;
    Event.user.windowID = (Wnd && Wnd->Handle()) ? SDL_GetWindowID(Wnd->Handle()) : 0;
    Event.user.code = static_cast<Sint32>(Msg);
    // The two parameters travel as pointer-sized integers and are never dereferenced;
    // DispatchMessage casts them back.
    Event.user.data1 = reinterpret_cast<void*>(wParam);
    Event.user.data2 = reinterpret_cast<void*>(lParam);
    return SDL_PushEvent(&Event) == 1;
}

TApplication::TApplication() {
    // Window surfaces stay plain memory sent to the window system: a texture SDL draws them
    // with would cost a whole software redraw per update where there is no GPU. SDL decides
    // this once, at the first window surface of the program.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    FEvents = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

TApplication::~TApplication() {
    if (FEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void TApplication::CreateForm(TForm& Form) {
    Form.FApplication = this;
    // Set before OnCreate runs, so the handler can already reach its form through MainForm.
    if (!FMainForm) FMainForm = &Form;
    try {
        Fire(Form.OnCreate, &Form);
    } catch (...) {
        HandleException(&Form);
    }
}

void TApplication::HandleException(TObject* Sender) {
    try {
        try {
            throw;
        } catch (const EAbort&) {
        } catch (const std::exception& E) {
            if (OnException) {
                Fire(OnException, Sender, E);
            } else {
                MessageBox(E.what(), "Error", MB_OK | MB_ICONERROR);
            }
        } catch (...) {
            const std::runtime_error Unknown("Unknown exception");
            if (OnException) {
                Fire(OnException, Sender, Unknown);
            } else {
                MessageBox(Unknown.what(), "Error", MB_OK | MB_ICONERROR);
            }
        }
    } catch (const std::exception& E) {
        // The handler itself failed: nothing is left to show it, so say it and go on.
        std::fprintf(stderr, "%s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "Unknown exception in the exception handler\n");
    }
}

bool TApplication::Start() {
    if (FStarted) return true;
    if (FStartFailed) return false;
    if (!FMainForm || !FEvents) return false;
    FMainForm->Show();
    if (!FMainForm->Showing()) {
        // Running on without a window on the screen would leave the player nothing to close.
        const std::string Why = FVideo.Started() ? SDL_GetError() : FVideo.Error();
        FMainForm->Hide();
        MessageBox("Cannot open the window: " + Why, "Error", MB_OK | MB_ICONERROR);
        FStartFailed = true;
        FTerminated = true;
        return false;
    }
    FStarted = true;
    FActive = true;
    // Some video drivers never report the focus: the first activation is ours to run.
    try {
        Fire(FMainForm->OnActivate, FMainForm);
    } catch (...) {
        HandleException(FMainForm);
    }
    // A form that presented no frame while it activated must not run on unseen.
    if (!FTerminated) FMainForm->ShowWithoutFrame();
    return true;
}

void TApplication::Run() {
    if (!Start()) return;
    while (!FTerminated) Pass(-1);
}

bool TApplication::RunPasses(int Passes, int WaitMs) {
    if (!Start()) return false;
    for (int i = 0; i < Passes && !FTerminated; ++i) Pass(WaitMs);
    return !FTerminated;
}

void TApplication::ProcessMessages() {
    SDL_Event Event;
    while (!FTerminated && SDL_PollEvent(&Event)) Dispatch(Event);
}

bool TApplication::QuitRequested() {
    if (!FEvents) return false;
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) return true;
    SDL_Event Events[32];
    const int Got = SDL_PeepEvents(Events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < Got; ++i)
        if (Events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

bool TApplication::WorkDue() const {
    return OnIdle && FDueSet && static_cast<int32_t>(GetTickCount() - FDueAtMs) >= 0;
}

void TApplication::Pass(int WaitMs) {
    // The idle handler's work that fell due goes before the events that came after it.
    const bool Held = WorkDue();
    FDueSet = false;
    if (!Held) ProcessMessages();
    if (FTerminated) return;
    bool Done = true;
    FWakeAfterMs = -1;
    try {
        Fire(OnIdle, this, Done);
    } catch (...) {
        HandleException(this);
    }
    if (!Done || FTerminated || WorkDue()) return;
    if (OnIdle && FWakeAfterMs >= 0) WaitMs = FWakeAfterMs;
    Wait(WaitMs);
}

void TApplication::Wait(int WaitMs) {
    // The event that ends the wait stays queued: the next pass takes it, after due work.
    const uint32_t Now = GetTickCount();
    // Whatever SDL does when it pumps (the screen saver kept off among it) is not left
    // undone for long while the loop keeps waking.
    if ((FPumpAgain && static_cast<int32_t>(Now - FPumpAgainAt) >= 0) || Now - FPumpedAt >= 1000)
        Pump(Now);
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    int TimeoutMs = WaitMs;
    if (FPumpAgain) {
        const int Left = std::max(0, static_cast<int32_t>(FPumpAgainAt - Now));
        TimeoutMs = WaitMs < 0 ? Left : std::min(WaitMs, Left);
    }
    switch (WaitForWindowSystem(FMainForm ? FMainForm->Handle() : nullptr, TimeoutMs)) {
        case TWindowWait::NotHere:
            if (WaitMs < 0)
                SDL_WaitEvent(nullptr);
            else
                SDL_WaitEventTimeout(nullptr, WaitMs);
            break;
        case TWindowWait::TimedOut:
            break;
        case TWindowWait::Woken:
            Pump(GetTickCount());
            FPumpAgain = true;
            FPumpAgainAt = FPumpedAt + 250;
            break;
    }
}

void TApplication::Pump(uint32_t Now) {
    SDL_PumpEvents();
    FPumpedAt = Now;
    FPumpAgain = false;
}

void TApplication::Dispatch(const SDL_Event& Event) {
    ++FEventsTaken;
    try {
        if (Event.type == SDL_USEREVENT) {
            DispatchMessage(Event);
        } else if (Event.type == SDL_QUIT) {
            if (FMainForm) FMainForm->Close();
        } else if (Event.type == SDL_WINDOWEVENT && FMainForm &&
                   FMainForm->OwnsEvent(Event.window.windowID) &&
                   (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
            const bool Gained = Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (Gained == FActive) return;
            FActive = Gained;
            Fire(Gained ? OnActivate : OnDeactivate, this);
        } else if (FMainForm) {
            FMainForm->HandleEvent(Event);
        }
    } catch (...) {
        HandleException(FMainForm ? static_cast<TObject*>(FMainForm) : this);
    }
}

void TApplication::DispatchMessage(const SDL_Event& Event) {
    TMsg Msg;
    Msg.Wnd = FMainForm;
    Msg.Message = static_cast<uint32_t>(Event.user.code);
    Msg.wParam = reinterpret_cast<WPARAM>(Event.user.data1);
    Msg.lParam = reinterpret_cast<LPARAM>(Event.user.data2);
    // The quit message ends the loop here and never reaches OnMessage.
    if (Msg.Message == WM_QUIT) {
        FTerminated = true;
        return;
    }
    bool Handled = false;
    Fire(OnMessage, Msg, Handled);
}
