#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/geometry.h"
#include "archive/helpers.h"
#include "engine/progress_bar.h"

// Kinds of control.
enum : uint8_t {
    bkButton = 0,
    bkCheckBox = 1,
    bkRadioButton = 2,
    bkEdit = 3,
    bkTextBlock = 4,
    bkBookmark = 5
};

// One control of the main screen or of a window.
struct TGButton {
    std::string Name;
    uint8_t Kind = bkButton;
    uint8_t GameState = 0;              // kept from the file; nothing acts on it
    std::array<std::string, 5> Images;  // Images[State - 1] is drawn
    std::string Text;                   // a text block: lines each ended by "~"
    std::string Font;
    TRect Rect;         // a text block's Right is its line pitch
    int32_t State = 1;  // -1 hidden, 1 normal, 2 hovered/checked/selected, 3 pressed
    int32_t TextX = 0;
    int32_t TextY = 0;
    int32_t TextShiftX = 0;
    int32_t TextShiftY = 0;
    int32_t Window = -1;  // -1 the main screen, -2 never shown
    int32_t RadioGroup = -1;
    int32_t Tab = -1;        // -1 on every page
    int32_t CursorPos = -1;  // -1 while an edit field has no focus
    uint8_t MaxLength = 0;
    uint8_t Editable = 0;
    uint32_t TextColor = 0;
    uint32_t MouseOnTextColor = 0;
    uint32_t CurTextColor = 0;
    std::string Sound;
    int32_t HighlightLine = -1;
    uint32_t HighlightColor = 0;
    uint8_t Opacity = 0;  // used on the main screen only
    std::string Hint;
};

struct TWindow {
    std::string Name;
    std::string SurfName;
    TRect Rect;  // Left, Top: the origin of its controls and lists
    int32_t ActiveTab = 0;
    int32_t BackWindows = 0;  // how many stacked windows show behind it
};

// A scrolling list of rows.
struct TList {
    std::string Name;
    uint8_t GameState = 0;
    std::string Image;
    std::string Font;
    TRect Rect;
    std::string UpImage;
    TRect UpRect;
    std::string DownImage;
    TRect DownRect;
    std::vector<std::string> Items;
    int32_t LineSpace = 0;
    int32_t Window = -1;
    int32_t TopRow = 0;
    uint32_t CursorColor = 0;
    uint32_t TextColor = 0;
    std::string CursorImage;
    int32_t VisibleRows = 0;  // rows TopRow to TopRow + VisibleRows are shown
    int32_t HoverRow = -1;
    std::string EditName;
    int32_t SelectedRow = 0;
    uint8_t MouseOver = 0;
    std::string TrackImage;
    int32_t TrackHeight = 0;

    // Row R of the shown rows (0 the top one), from the list's left edge to its scroll
    // buttons; a row's bottom edge is the next row's top.
    TRect RowRect(int32_t R) const;
};

struct TInterface {
    std::vector<TGButton> Buttons;
    std::vector<TWindow> Windows;
    std::vector<TList> Lists;
    int32_t CurrentWindow = -1;
    TProgressBar ProgressBar;
    std::string EditCursorSurf;
    int32_t CurrentTab = -1;
    TIntegers WindowStack;  // the windows below the current one, the most recent last

    // First exact match (letter case counts); -1 for none.
    int IndexOfButton(const std::string& Name) const;
    int IndexOfList(const std::string& Name) const;
    int IndexOfWindow(const std::string& Name) const;
};

struct TPosRules {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t DX = 0;  // from a rule's first piece picture to its second
    int32_t Step = 0;
};

// Colour from r g b, each taken modulo 256.
inline uint32_t RGBColor(int32_t R, int32_t G, int32_t B) {
    return uint32_t(R & 255) | uint32_t(G & 255) << 8 | uint32_t(B & 255) << 16;
}

// A live hint bubble as the hint code sees it: its effect index, name, whether it still waits
// to show, and its opacity now.
struct THintBubbleView {
    int Effect = -1;
    std::string Name;
    bool Waiting = false;
    double Trans = 0;
};
