#pragma once

#include <string>

#include "platform/vcl/object.h"

struct SDL_Window;

struct TLabel {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 13;
    bool Centred = false;
    bool AutoSize = false;  // the width follows the text at each repaint
    std::string Caption;
};

// A horizontal bar from Min to Max; the position is held inside that range.
class TProgressGauge {
public:
    int Left = 16;
    int Top = 72;
    int Width = 289;
    int Height = 19;
    int Min() const { return 0; }
    int Max() const { return 100; }
    int Position() const { return FPosition; }
    void SetPosition(int Value) { FPosition = Value < 0 ? 0 : (Value > 100 ? 100 : Value); }

private:
    int FPosition = 0;
};

// The small window shown while the shipped archives are converted: a caption, a centred
// label, the path being converted and a bar. Painting happens at once on Repaint, because
// the conversion runs without the message loop. The window needs the video the application
// started: without it (or without a display) the window is never made, but the fields keep
// their values.
class TForm2 : public TObject {
public:
    TForm2();
    ~TForm2() override;
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    std::string Caption = "Quillora";
    int ClientWidth = 318;
    int ClientHeight = 142;
    TLabel Label1;
    TLabel Label2;
    TProgressGauge ProgressBar1;

    void Show();
    void Hide();
    bool Visible() const { return FVisible; }
    // Draws the window and puts it on the screen now.
    void Repaint();
    SDL_Window* Handle() const { return FWindow; }

private:
    void DestroyWindowNow();

    SDL_Window* FWindow = nullptr;
    bool FVisible = false;
};
