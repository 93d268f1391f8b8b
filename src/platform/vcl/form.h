#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ddraw/window_handle.h"
#include "platform/vcl/object.h"

struct SDL_Window;
union SDL_Event;
class TApplication;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of shift-key and mouse-button states: test with (Shift & ssAlt).
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };

using TBorderIcons = uint8_t;
constexpr TBorderIcons biSystemMenu = 1 << 0;
constexpr TBorderIcons biMinimize = 1 << 1;
constexpr TBorderIcons biMaximize = 1 << 2;

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;

using TColor = uint32_t;  // red in bits 0..7, green 8..15, blue 16..23
constexpr TColor clBlack = 0x000000;
constexpr TColor clBtnFace = 0xC8D0D4;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MouseX, MouseY: the cursor in screen coordinates.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            int MouseX, int MouseY, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// A top-level window with the events of a form. The SDL window is made when the form is
// first shown, in the video the application started, so a form can be made and driven
// without a display. Mouse positions are
// frame pixels: a renderer with a logical size on the window rescales them before they
// arrive here. Texts (caption) are Windows-1252.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    // The window moved (WM_MOVE); also run at once when the program sets the position.
    TNotifyEvent OnMove;

    // Runs OnDestroy once and closes the window. A form whose handlers use the members of
    // a derived class calls it from its own destructor, while those members still live.
    void DoDestroy();

    void Show();
    void Hide();
    bool Visible() const { return FVisible; }
    // The window exists and is on the screen, or goes on it with its first frame: a new
    // window stays hidden until the display device has presented a picture into it.
    bool Showing() const;
    // The window is mapped on the screen now.
    bool OnScreen() const;
    // Puts a window still waiting for its first frame on the screen as it is.
    void ShowWithoutFrame();
    // Asks OnCloseQuery; when it agrees the form hides, and closing the application's main
    // form ends the message loop.
    void Close();

    // Null until the form is shown.
    SDL_Window* Handle() const { return FWindow; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    // The client area's top-left corner on the desktop, and its size.
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    void SetLeft(int Value) { SetBounds(Value, FTop); }
    void SetTop(int Value) { SetBounds(FLeft, Value); }
    void SetBounds(int NewLeft, int NewTop);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientWidth(int Value) { SetClientSize(Value, FClientHeight); }
    void SetClientHeight(int Value) { SetClientSize(FClientWidth, Value); }
    void SetClientSize(int Width, int Height);

    // Full screen is a borderless desktop-sized window; the display mode never changes.
    bool FullScreen() const { return FFullScreen; }
    void SetFullScreen(bool Value);

    // A client point in screen coordinates; (0, 0) is the desktop's corner in full screen.
    void ClientToScreen(int& X, int& Y) const;
    // The client rectangle in screen coordinates (edges as left, top, right, bottom).
    void ClientRectOnScreen(int& L, int& T, int& R, int& B) const;

private:
    friend class TApplication;

    void CreateWindowNow();
    void DestroyWindowNow();
    bool WaitsForFirstFrame() const;
    bool OwnsEvent(uint32_t WindowId) const;
    // Turns one SDL event for this window into the form's events.
    void HandleEvent(const SDL_Event& Event);
    void HandleKeyDown(const SDL_Event& Event);
    void HandleMouseButton(const SDL_Event& Event, bool Down);
    void HandleWheel(const SDL_Event& Event);
    TShiftState MouseShift() const;

    TApplication* FApplication = nullptr;
    SDL_Window* FWindow = nullptr;
    bool FVisible = false;
    bool FDestroyed = false;
    TFirstFrameShow FFirstShow;  // the window's mark while it waits for its first frame
    std::string FCaption;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FFormStyle = fsNormal;
    TColor FColor = clBtnFace;
    TCursor FCursor = crDefault;
    int FLeft = 0;
    int FTop = 0;
    int FClientWidth = 800;
    int FClientHeight = 600;
    bool FFullScreen = false;
    uint32_t FButtons = 0;  // mouse buttons down, as ssLeft | ssRight | ssMiddle
    int FMouseX = 0;
    int FMouseY = 0;
};
