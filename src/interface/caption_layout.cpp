/*
 * Measures text in the engine's first font and places a button's caption by the button's kind.
 * Widths are sums of glyph advances, and all of them are 0 when no font is loaded.
 */
#include "interface/caption_layout.h"

#include <algorithm>

#include "engine/surf_engine.h"

namespace {

// Characters outside the font's table take no room.
int32_t Advance(const TSurfFont& Font, unsigned char C) {
    const size_t i = size_t(C) - 32;
    // A glyph needs both its own bound and the next one: code 65 gives i = 33 and reads entries 33
    // and 34, so the table must have at least 35.
    if (C < 32 || i + 1 >= Font.Bounds.size()) return 0;
    return Font.Bounds[i + 1] - Font.Bounds[i];
}

}  // namespace

int32_t CaptionWidth(const TSurfEngine& Engine, const std::string& Text) {
    if (Engine.Fonts.empty()) return 0;
    // Only the first 255 characters count here, whereas PrefixWidth is limited just by Count and
    // the text's length.
    const size_t n = std::min<size_t>(Text.size(), 255);
    uint16_t w = 0;
    for (size_t i = 0; i < n; ++i)
        w = uint16_t(w + uint16_t(Advance(Engine.Fonts.front(), (unsigned char)Text[i])));
    return w;
}

int32_t PrefixWidth(const TSurfEngine& Engine, const std::string& Text, int32_t Count) {
    if (Engine.Fonts.empty() || Count <= 0) return 0;
    const size_t n = std::min<size_t>(Text.size(), size_t(Count));
    uint32_t w = 0;
    for (size_t i = 0; i < n; ++i)
        w += uint32_t(Advance(Engine.Fonts.front(), (unsigned char)Text[i]));
    return int32_t(w);
}

int32_t FirstFontHeight(const TSurfEngine& Engine) {
    return Engine.Fonts.empty() ? 0 : Engine.Fonts.front().Height;
}

void LayOutCaption(const TSurfEngine& Engine, TGButton& B) {
    const int32_t w = CaptionWidth(Engine, B.Text);
    const int32_t h = FirstFontHeight(Engine);
    const TRect& R = B.Rect;
    // Centres the font's height in the rectangle: Top 100, Bottom 130 and height 20 give 105.
    const int32_t middleY = R.Top + (R.Bottom - R.Top - h) / 2;
    switch (B.Kind) {
        case bkButton:
        case bkBookmark:
            B.TextX = R.Left + (R.Right - R.Left - w) / 2;
            B.TextY = middleY;
            break;
        case bkCheckBox:
        case bkRadioButton:
            // R refers to B.Rect itself, so TextX has to be taken before Right is moved. The
            // rectangle then grows by the caption's width, and a second call would widen it again.
            B.TextX = R.Right + 5;
            B.TextY = middleY;
            B.Rect.Right = R.Right + w;
            break;
        case bkEdit:
            B.TextX = R.Left + 5;
            B.TextY = middleY;
            break;
        default:
            B.TextX = R.Left;
            B.TextY = R.Top;
            break;
    }
}
