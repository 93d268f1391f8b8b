/*
 * Keeps a form's state in plain fields and mirrors it to an SDL window once one exists, so values
 * set earlier take effect when Show makes the window. A new window starts hidden and carries a
 * mark in its window data until its first picture, ShowWithoutFrame or Hide ends the wait. Input
 * runs the other way: TApplication passes SDL events to HandleEvent, which checks the window ID,
 * updates the stored mouse and position, and fires the form's handlers. Exceptions from those
 * handlers are not caught here and unwind to TApplication::Dispatch.
 */
#include "platform/vcl/form.h"

#include <SDL.h>

#include "platform/vcl/application.h"
#include "platform/vcl/fire.h"
#include "platform/vcl/key_map.h"
#include "platform/vcl/video.h"
#include "platform/winapi/code_page.h"

namespace {

TShiftState KeyShift(uint16_t Mod) {
    TShiftState Shift = 0;
    if (Mod & KMOD_SHIFT) Shift |= ssShift;
    if (Mod & KMOD_ALT) Shift |= ssAlt;
    if (Mod & KMOD_CTRL) Shift |= ssCtrl;
    return Shift;
}

TShiftState ButtonShift(uint32_t SdlButtons) {
    TShiftState Shift = 0;
    if (SdlButtons & SDL_BUTTON_LMASK) Shift |= ssLeft;
    if (SdlButtons & SDL_BUTTON_RMASK) Shift |= ssRight;
    if (SdlButtons & SDL_BUTTON_MMASK) Shift |= ssMiddle;
    return Shift;
}

}  // namespace

TForm::TForm() = default;

// Closes the window without firing OnDestroy; that event comes from DoDestroy alone.
TForm::~TForm() { DestroyWindowNow(); }

void TForm::DoDestroy() {
    if (FDestroyed) return;
    // Set before the handler runs, so a handler that calls DoDestroy again returns at once.
    FDestroyed = true;
    Fire(OnDestroy, this);
    DestroyWindowNow();
}

void TForm::CreateWindowNow() {
    // Without running video FWindow stays null and Show still sets FVisible, which is why Showing
    // tests both.
    if (FWindow || !VideoRunning()) return;
    // Full screen is entered once the window is on the screen (TFirstFrameShow).
    uint32_t Flags = SDL_WINDOW_HIDDEN;
    if (FFullScreen) Flags |= SDL_WINDOW_BORDERLESS;
    if (FBorderStyle == bsNone) Flags |= SDL_WINDOW_BORDERLESS;
    if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) Flags |= SDL_WINDOW_RESIZABLE;
    if (FFormStyle == fsStayOnTop) Flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const std::string Title = Windows1252ToUtf8(FCaption);
    FWindow = SDL_CreateWindow(Title.c_str(), FFullScreen ? 0 : FLeft, FFullScreen ? 0 : FTop,
                               FClientWidth, FClientHeight, Flags);
}

void TForm::DestroyWindowNow() {
    // Video that ended first took its windows with it.
    if (FWindow && VideoRunning()) {
        // Text input and cursor visibility belong to SDL as a whole, not to one window, so they
        // are put back before the window goes.
        SDL_StopTextInput();
        SDL_ShowCursor(SDL_ENABLE);
        SDL_DestroyWindow(FWindow);
    }
    FWindow = nullptr;
    FVisible = false;
}

void TForm::Show() {
    // Read before CreateWindowNow, which fills FWindow; afterwards a new window could not be told
    // from an old one.
    const bool Made = !FWindow;
    CreateWindowNow();
    FVisible = true;
    if (!FWindow) return;
    SDL_ShowCursor(FCursor == crNone ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    // A new window goes on the screen with its first frame, never black before it.
    if (Made) {
        FFirstShow.FullScreen = FFullScreen;
        // The window keeps a bare pointer into this form, so the form must stay at its address
        // while marked; copying is deleted.
        SDL_SetWindowData(FWindow, ShowWithFirstFrameKey, &FFirstShow);
    } else if (!ShowMarkedWindow(FWindow)) {
        SDL_ShowWindow(FWindow);
        SDL_RaiseWindow(FWindow);
    }
}

void TForm::ShowWithoutFrame() {
    if (FWindow && FVisible) ShowMarkedWindow(FWindow);
}

bool TForm::WaitsForFirstFrame() const {
    return FWindow && SDL_GetWindowData(FWindow, ShowWithFirstFrameKey) != nullptr;
}

bool TForm::Showing() const {
    if (!FWindow || !FVisible) return false;
    return OnScreen() || WaitsForFirstFrame();
}

bool TForm::OnScreen() const {
    return FWindow && FVisible && (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_SHOWN) != 0;
}

void TForm::Hide() {
    FVisible = false;
    if (!FWindow) return;
    // Shown again later, the window maps at once, as full screen as it was asked to be.
    if (WaitsForFirstFrame()) {
        // With the mark gone, SetFullScreen acts on the window itself again instead of on
        // FFirstShow.
        SDL_SetWindowData(FWindow, ShowWithFirstFrameKey, nullptr);
        if (FFirstShow.FullScreen) SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_HideWindow(FWindow);
}

void TForm::Close() {
    // Starts true, so a form without an OnCloseQuery handler closes.
    bool CanClose = true;
    Fire(OnCloseQuery, this, CanClose);
    if (!CanClose) return;
    Hide();
    // The window is hidden but not destroyed; Terminate sets a flag, and the loop ends when it
    // next tests it.
    if (FApplication && FApplication->MainForm() == this) FApplication->Terminate();
}

void TForm::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (FWindow) SDL_SetWindowTitle(FWindow, Windows1252ToUtf8(Value).c_str());
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value;
    // In full screen the style is just stored; SetFullScreen(false) applies the border from it.
    if (!FWindow || FFullScreen) return;
    SDL_SetWindowBordered(FWindow, Value == bsNone ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(FWindow,
                           Value == bsSizeable || Value == bsSizeToolWin ? SDL_TRUE : SDL_FALSE);
}

void TForm::SetFormStyle(TFormStyle Value) {
    FFormStyle = Value;
    if (FWindow) SDL_SetWindowAlwaysOnTop(FWindow, Value == fsStayOnTop ? SDL_TRUE : SDL_FALSE);
}

void TForm::SetCursor(TCursor Value) {
    FCursor = Value;
    // A hidden form must not change the cursor, which the whole program shares; Show applies the
    // stored value later.
    if (FWindow && FVisible) SDL_ShowCursor(Value == crNone ? SDL_DISABLE : SDL_ENABLE);
}

void TForm::SetBounds(int NewLeft, int NewTop) {
    FLeft = NewLeft;
    FTop = NewTop;
    // In full screen the new position waits in FLeft and FTop until SetFullScreen(false) moves the
    // window there.
    if (FWindow && !FFullScreen) SDL_SetWindowPosition(FWindow, NewLeft, NewTop);
    // Windows reports the move at once; a position saved right after must be the new one.
    Fire(OnMove, this);
}

void TForm::SetClientSize(int Width, int Height) {
    FClientWidth = Width;
    FClientHeight = Height;
    if (FWindow && !FFullScreen) SDL_SetWindowSize(FWindow, Width, Height);
}

void TForm::SetFullScreen(bool Value) {
    FFullScreen = Value;
    if (!FWindow) return;
    if (WaitsForFirstFrame())
        FFirstShow.FullScreen = Value;
    else
        SDL_SetWindowFullscreen(FWindow, Value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The stored border, size and place are put back, including any changed during full screen.
    if (!Value) {
        SDL_SetWindowBordered(FWindow, FBorderStyle == bsNone ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(FWindow, FClientWidth, FClientHeight);
        SDL_SetWindowPosition(FWindow, FLeft, FTop);
    }
}

void TForm::ClientToScreen(int& X, int& Y) const {
    int OriginX = FFullScreen ? 0 : FLeft;
    int OriginY = FFullScreen ? 0 : FTop;
    // SDL's position wins over the stored one, which serves while no window exists. With the
    // origin at (100, 50), point (10, 20) becomes (110, 70).
    if (FWindow) SDL_GetWindowPosition(FWindow, &OriginX, &OriginY);
    X += OriginX;
    Y += OriginY;
}

void TForm::ClientRectOnScreen(int& L, int& T, int& R, int& B) const {
    int Width = FClientWidth;
    int Height = FClientHeight;
    if (FWindow) SDL_GetWindowSize(FWindow, &Width, &Height);
    L = 0;
    T = 0;
    ClientToScreen(L, T);
    // Right and bottom lie one past the last pixel: 800 x 600 at (100, 50) gives 100, 50, 900,
    // 650.
    R = L + Width;
    B = T + Height;
}

bool TForm::OwnsEvent(uint32_t WindowId) const {
    // Events pushed without a window belong to the main form.
    return WindowId == 0 || (FWindow && WindowId == SDL_GetWindowID(FWindow));
}

TShiftState TForm::MouseShift() const {
    // FButtons follows the button events already handled, so the state matches the event being
    // delivered, not later ones still queued.
    return KeyShift(static_cast<uint16_t>(SDL_GetModState())) | static_cast<TShiftState>(FButtons);
}

void TForm::HandleEvent(const SDL_Event& Event) {
    switch (Event.type) {
        case SDL_KEYDOWN:
            if (OwnsEvent(Event.key.windowID)) HandleKeyDown(Event);
            break;
        case SDL_TEXTINPUT:
            if (OwnsEvent(Event.text.windowID)) {
                // One event can carry several characters; each gets its own OnKeyPress, and what a
                // handler writes to C is dropped.
                for (char C : Utf8ToWindows1252(Event.text.text)) Fire(OnKeyPress, this, C);
            }
            break;
        case SDL_MOUSEMOTION:
            if (OwnsEvent(Event.motion.windowID)) {
                // Kept for HandleWheel, which reports the last known mouse position.
                FMouseX = Event.motion.x;
                FMouseY = Event.motion.y;
                const TShiftState Shift = KeyShift(static_cast<uint16_t>(SDL_GetModState())) |
                                          ButtonShift(Event.motion.state);
                Fire(OnMouseMove, this, Shift, FMouseX, FMouseY);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (OwnsEvent(Event.button.windowID))
                HandleMouseButton(Event, Event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (OwnsEvent(Event.wheel.windowID)) HandleWheel(Event);
            break;
        case SDL_WINDOWEVENT:
            if (!OwnsEvent(Event.window.windowID)) break;
            if (Event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Fire(OnPaint, this);
            } else if (Event.window.event == SDL_WINDOWEVENT_MOVED && !FFullScreen) {
                // Moves in full screen are skipped above, so the windowed position survives for
                // the return from it.
                FLeft = Event.window.data1;
                FTop = Event.window.data2;
                Fire(OnMove, this);
            } else if (Event.window.event == SDL_WINDOWEVENT_CLOSE) {
                Close();
            }
            break;
        default:
            break;
    }
}

void TForm::HandleKeyDown(const SDL_Event& Event) {
    uint16_t Key = VirtualKeyOf(Event.key.keysym.sym);
    if (Key == 0) return;
    // OnKeyDown takes Key by reference and may change it; the copy keeps OnKeyPress tied to the
    // key really pressed.
    const uint16_t Pressed = Key;
    Fire(OnKeyDown, this, Key, KeyShift(Event.key.keysym.mod));
    // These keys type a control character as well; text input never sends those.
    if (Pressed == 8 || Pressed == 9 || Pressed == 13 || Pressed == 27) {
        char C = static_cast<char>(Pressed);
        Fire(OnKeyPress, this, C);
    }
}

void TForm::HandleMouseButton(const SDL_Event& Event, bool Down) {
    TMouseButton Button;
    TShiftState Flag;
    switch (Event.button.button) {
        case SDL_BUTTON_LEFT:
            Button = mbLeft;
            Flag = ssLeft;
            break;
        case SDL_BUTTON_RIGHT:
            Button = mbRight;
            Flag = ssRight;
            break;
        case SDL_BUTTON_MIDDLE:
            Button = mbMiddle;
            Flag = ssMiddle;
            break;
        default:
            return;
    }
    FMouseX = Event.button.x;
    FMouseY = Event.button.y;
    if (Down) {
        // Set before MouseShift, so a press includes its own button: left with Ctrl gives 4 | 8 =
        // 12, and a double click adds 64, making 76.
        FButtons |= Flag;
        TShiftState Shift = MouseShift();
        if (Event.button.clicks == 2) Shift |= ssDouble;
        Fire(OnMouseDown, this, Button, Shift, FMouseX, FMouseY);
    } else {
        // Cleared first, so OnMouseUp no longer lists the released button; others still held
        // remain.
        FButtons &= ~static_cast<uint32_t>(Flag);
        Fire(OnMouseUp, this, Button, MouseShift(), FMouseX, FMouseY);
    }
}

void TForm::HandleWheel(const SDL_Event& Event) {
    // Sideways scrolling has no meaning here, and a delta of 0 would turn a piece.
    int Steps = Event.wheel.y;
    if (Steps == 0) return;
    // SDL marks wheels whose direction the system reverses; negating gives back the unreversed
    // sign.
    if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) Steps = -Steps;
    int X = FMouseX;
    int Y = FMouseY;
    ClientToScreen(X, Y);
    bool Handled = false;
    // Each step counts 120, so two steps up give 240 and one down gives -120. Handled is not read
    // afterwards.
    Fire(OnMouseWheel, this, MouseShift(), Steps * 120, X, Y, Handled);
}
