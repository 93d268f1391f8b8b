#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/dd_form.h"
#include "support/picture_surfaces.h"

// A form whose engine draws at 32 bits with no window, and a layout font whose glyphs are all
// GlyphWidth pixels wide and FontHeight high, opaque white.
constexpr int32_t GlyphWidth = 4;
constexpr int32_t FontHeight = 8;

struct TInterfaceForm {
    TDDForm Form;

    TInterfaceForm() {
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        // References handed out by AddSurface stay valid for a test's few surfaces.
        Form.SurfEngine.Surfaces.reserve(64);
        AddSurface("azbuka", 96 * GlyphWidth, FontHeight, 0xFFFFFF);
        TSurfFont font;
        font.Name = "azbuka";
        font.Height = FontHeight;
        for (int32_t i = 0; i <= 96; ++i) font.Bounds.push_back(i * GlyphWidth);
        Form.SurfEngine.Fonts.push_back(font);
    }

    // A w x h picture of one colour (0xRRGGBB as the engine stores it), fully opaque.
    TSurface& AddSurface(const std::string& Name, int32_t W, int32_t H, uint32_t Color,
                         bool Mask = true) {
        TSurface& s = AddPicture(Form.SurfEngine, Form.Display.DDObject, Name, W, H, Mask);
        Fill(s, Color);
        return s;
    }

    // The colour bytes of a pixel of a surface, as 0xRRGGBB.
    uint32_t Pixel(const std::string& Name, int32_t X, int32_t Y) {
        return PixelAt(PictureNamed(Form.SurfEngine, Name), X, Y) & 0xFFFFFF;
    }

    void Read(const std::string& Text) {
        std::vector<std::string> lines;
        std::istringstream in(Text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        Form.ReadInterfaceLines("interface.dat", lines);
    }

    TGButton& Button(const std::string& Name) {
        return Form.Interface.Buttons.at(size_t(Form.Interface.IndexOfButton(Name)));
    }
    TList& List(const std::string& Name) {
        return Form.Interface.Lists.at(size_t(Form.Interface.IndexOfList(Name)));
    }
};

// Two windows, the second tabbed over two bookmarks, with a list; main-screen controls first.
inline const char* const TwoWindowInterface = R"([button] FillUpButton
[images] fill1 fill2 fill3
[text] Fill
[rect] 600 500 640 520
[checkbox] CBShowHintHelp
[text] Hints
[rect] 600 530 620 550
[window] StartMenuWindow
[windowsurfname] StartWindow
[windowrect] 100 50 700 550
[button] StartGame
[text] Start  new	game
[hint] Begin   a game
[rect] 10 10 90 30
[textshift] 3 -2
[radiogroup]
[radiobutton] Music80
[radiobutton] Music60
[window] HelpWindow
[windowsurfname] HelpSurf
[windowrect] 0 0 600 400
[backwindow] 1
[bookmark] TabIntroduction
[text] Intro
[rect] 0 0 40 20
[textblock] IntroText
[line] First line
[line] Second line
[rect] 20 40 8 0
[/bookmark]
[bookmark] TabHowToPlay
[edit] PlayerName
[text] Ann
[rect] 20 100 200 120
[length] 300
[editavailable] NO
[/bookmark]
[list] SavesList
[listrect] 0 0 100 110
[listlinespace] 20
[listtrackimage] Thumb
[listuprect] 110 0 120 10
[listdownrect] 110 100 120 110
)";
