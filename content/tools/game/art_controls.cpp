/*
 * Draws the small interface pictures and adds each to the PictureSet under a fixed name. The shape
 * helpers mostly work alike: make a picture, lay a path, fill it with the path preserved, then
 * stroke the same path as a border, so the border lies over the edge of the fill. MakeControlArt
 * chooses sizes, states and colours, and draws the caret, the list grip, the hint bubble and the
 * rule mark itself. A state from 1 to 3 becomes the last character of the picture's name, so the
 * numbering in the helpers and the names must stay in step.
 */
#include <cmath>
#include <string>

#include "art.h"

namespace {

using namespace palette;

// Only sets the source; the caller fills afterwards. Colours are packed as 0xRRGGBB, so 0x285d69
// splits into 40, 93 and 105, each divided by 255 for cairo.
void Gradient(cairo_t* cr, double y0, double y1, unsigned top, unsigned bottom,
              double alpha = 1.0) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, ((top >> 16) & 255) / 255.0, ((top >> 8) & 255) / 255.0,
                                      (top & 255) / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, ((bottom >> 16) & 255) / 255.0,
                                      ((bottom >> 8) & 255) / 255.0, (bottom & 255) / 255.0, alpha);
    cairo_set_source(cr, p);
    // The context took its own reference in cairo_set_source, so dropping ours here leaves the
    // gradient usable for the caller's fill.
    cairo_pattern_destroy(p);
}

// state 1 normal, 2 hover, 3 pressed
SurfacePtr Button(int w, int h, int state) {
    SurfacePtr s = NewPicture(w, h);
    auto cr = Draw(s);
    // The radius stays at 8 down to a height of 20 and shrinks below that: a button 15 high would
    // get 6. The sheen uses r - 2, so the height must stay above 5.
    const double r = std::min(8.0, h / 2.5);
    // Dark enough that the light captions, plain or hovered, read at 4.5:1 or better.
    const unsigned top = state == 1 ? 0x285d69 : state == 2 ? 0x2f6b77 : 0x123640;
    // A pressed button is darker at the top than at the bottom, the reverse of the other two
    // states, which makes it look sunken.
    const unsigned bottom = state == 1 ? 0x153844 : state == 2 ? 0x1d4a55 : 0x22545e;
    RoundedRect(cr.get(), 1, 1, w - 2, h - 2, r);
    Gradient(cr.get(), 0, h, top, bottom);
    cairo_fill_preserve(cr.get());
    SetColor(cr.get(), state == 2 ? 0xffe49a : Gold);
    cairo_set_line_width(cr.get(), state == 2 ? 2.0 : 1.5);
    cairo_stroke(cr.get());
    // A soft sheen on the upper half; pressed buttons lose it.
    if (state != 3) {
        // The sheen runs from y = 3 to exactly half the height: for a button 38 high, 16 rows
        // ending at 19.
        RoundedRect(cr.get(), 4, 3, w - 8, h / 2.0 - 3, r - 2);
        SetColor(cr.get(), 0xffffff, state == 2 ? 0.08 : 0.06);
        cairo_fill(cr.get());
    }
    return s;
}

// Draws a triangle over a finished square Button, so the arrow takes its state colours from there.
// For size 28 the centre is 14 and d is 6.16: an upward arrow has its tip at about y = 9.1 and its
// base at about 17.7.
SurfacePtr Arrow(int size, int state, bool up) {
    SurfacePtr s = Button(size, size, state);
    auto cr = Draw(s);
    const double c = size / 2.0, d = size * 0.22;
    if (up) {
        cairo_move_to(cr.get(), c - d, c + d * 0.6);
        cairo_line_to(cr.get(), c, c - d * 0.8);
        cairo_line_to(cr.get(), c + d, c + d * 0.6);
    } else {
        cairo_move_to(cr.get(), c - d, c - d * 0.6);
        cairo_line_to(cr.get(), c, c + d * 0.8);
        cairo_line_to(cr.get(), c + d, c - d * 0.6);
    }
    cairo_close_path(cr.get());
    SetColor(cr.get(), Cream);
    cairo_fill(cr.get());
    return s;
}

// Only the top corners are round. The sides run down to y = h, the very edge of the picture, so
// the lower half of the bottom stroke falls outside it. Cairo joins the two arcs and the corners
// with straight lines by itself.
SurfacePtr Tab(int w, int h, int state) {
    SurfacePtr s = NewPicture(w, h);
    auto cr = Draw(s);
    const double r = 9;
    cairo_new_sub_path(cr.get());
    cairo_move_to(cr.get(), 1, h);
    cairo_arc(cr.get(), 1 + r, 1 + r, r, M_PI, 3 * M_PI / 2);
    cairo_arc(cr.get(), w - 1 - r, 1 + r, r, -M_PI / 2, 0);
    cairo_line_to(cr.get(), w - 1, h);
    cairo_close_path(cr.get());
    Gradient(cr.get(), 0, h, state == 2 ? 0x4a96a2 : state == 3 ? 0x1a4a55 : 0x2f6d7a, 0x1d3b4f);
    cairo_fill_preserve(cr.get());
    SetColor(cr.get(), Gold);
    cairo_set_line_width(cr.get(), 1.5);
    cairo_stroke(cr.get());
    return s;
}

SurfacePtr Box(int size, bool round, bool checked) {
    SurfacePtr s = NewPicture(size, size);
    auto cr = Draw(s);
    const double c = size / 2.0;
    if (round)
        cairo_arc(cr.get(), c, c, c - 1.5, 0, 2 * M_PI);
    else
        RoundedRect(cr.get(), 1.5, 1.5, size - 3, size - 3, 4);
    Gradient(cr.get(), 0, size, 0x0e1f2b, 0x24495c);
    cairo_fill_preserve(cr.get());
    SetColor(cr.get(), Gold);
    cairo_set_line_width(cr.get(), 1.5);
    cairo_stroke(cr.get());
    if (checked) {
        if (round) {
            // The dot's radius is c - 6, so the box must be larger than 12; at size 20 it is 4,
            // inside a ring of 8.5.
            cairo_arc(cr.get(), c, c, c - 6, 0, 2 * M_PI);
            SetColor(cr.get(), 0xffd97a);
            cairo_fill(cr.get());
        } else {
            // The tick mixes fixed offsets with ones taken from the size; at 20 it goes from (5,
            // 10) through (9, 14.5) to (15.5, 4.5).
            cairo_move_to(cr.get(), 5, c);
            cairo_line_to(cr.get(), c - 1, size - 5.5);
            cairo_line_to(cr.get(), size - 4.5, 4.5);
            SetColor(cr.get(), 0xffd97a);
            cairo_set_line_width(cr.get(), 3);
            cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr.get());
        }
    }
    return s;
}

SurfacePtr Field(int w, int h, unsigned fill, double alpha, unsigned line) {
    SurfacePtr s = NewPicture(w, h);
    auto cr = Draw(s);
    // The inset of 1 leaves room for the border, which reaches 0.6 to each side of the path.
    RoundedRect(cr.get(), 1, 1, w - 2, h - 2, 5);
    SetColor(cr.get(), fill, alpha);
    cairo_fill_preserve(cr.get());
    SetColor(cr.get(), line);
    cairo_set_line_width(cr.get(), 1.2);
    cairo_stroke(cr.get());
    return s;
}

// Fades from left to right: full alpha at the left edge, half at 70 percent of the width, none at
// the right. All three stops share one colour, so only the opacity changes; at width 190 and alpha
// 0.85 it is 0.425 at x = 133.
SurfacePtr Glow(int w, int h, unsigned color, double alpha) {
    SurfacePtr s = NewPicture(w, h);
    auto cr = Draw(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const double r = ((color >> 16) & 255) / 255.0, g = ((color >> 8) & 255) / 255.0,
                 b = (color & 255) / 255.0;
    cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, r, g, b, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
    RoundedRect(cr.get(), 0, 0, w, h, h / 2.0);
    cairo_set_source(cr.get(), p);
    cairo_fill(cr.get());
    cairo_pattern_destroy(p);
    return s;
}

}  // namespace

void MakeControlArt(PictureSet& set) {
    for (int st = 1; st <= 3; ++st) {
        const std::string n = std::to_string(st);
        set.Add("Button" + n, Button(200, 38, st));
        set.Add("SmallButton" + n, Button(120, 32, st));
        set.Add("PanelButton" + n, Button(188, 22, st));
        set.Add("ArrowUp" + n, Arrow(28, st, true));
        set.Add("ArrowDown" + n, Arrow(28, st, false));
        set.Add("Tab" + n, Tab(170, 30, st));
    }
    set.Add("CheckBoxOff", Box(20, false, false));
    set.Add("CheckBoxOn", Box(20, false, true));
    set.Add("RadioButton", Box(20, true, false));
    set.Add("RadioButtonChecked", Box(20, true, true));
    set.Add("EditField", Field(260, 28, 0x0b1822, 0.92, Gold));

    // The caret stands three pixels right of the picture's corner, where the game puts it.
    SurfacePtr caret = NewPicture(7, 18);
    {
        auto cr = Draw(caret);
        // At 1.6 wide the bar covers pixel column 3 fully and column 4 by 60 percent.
        cairo_rectangle(cr.get(), 3, 1, 1.6, 16);
        SetColor(cr.get(), 0xffe49a);
        cairo_fill(cr.get());
    }
    set.Add("EditCursor", std::move(caret));

    set.Add("ListBack", Field(340, 225, 0x0b1822, 0.9, Gold));
    // The list arrows exist in the normal state only, so their names carry no number.
    set.Add("ListUp", Arrow(20, 1, true));
    set.Add("ListDown", Arrow(20, 1, false));
    {
        // This is the grip that stands between the list arrows, not a long track; its picture is
        // 20 wide like theirs.
        SurfacePtr thumb = NewPicture(20, 28);
        auto cr = Draw(thumb);
        RoundedRect(cr.get(), 3, 1, 14, 26, 6);
        Gradient(cr.get(), 0, 28, 0xe7c77f, 0x9a7a3a);
        cairo_fill(cr.get());
        set.Add("ListTrack", std::move(thumb));
    }
    set.Add("ListCursor", Field(316, 22, 0x2f6d7a, 0.85, 0x6fb7c2));

    // The hint bubble: light, so that its black text reads; wide enough for a line that
    // says what a rule gives.
    {
        SurfacePtr hint = NewPicture(300, 22);
        auto cr = Draw(hint);
        // The half-pixel inset puts the border, 1 wide, on whole pixels: the path runs from 0.5 to
        // 299.5, so its sides fill columns 0 and 299.
        RoundedRect(cr.get(), 0.5, 0.5, 299, 21, 6);
        Gradient(cr.get(), 0, 22, 0xfff6dc, 0xf0dcaa, 0.96);
        cairo_fill_preserve(cr.get());
        SetColor(cr.get(), 0x7a5a22);
        cairo_set_line_width(cr.get(), 1);
        cairo_stroke(cr.get());
        set.Add("HintWindow", std::move(hint));
    }

    // Rule panel: the line under an adjacency rule and under the others, and the count mark.
    set.Add("UnderRule", Glow(190, 19, 0x2f6d7a, 0.85));
    set.Add("UnderRuleEx", Glow(190, 19, 0x6a3f7a, 0.85));
    {
        SurfacePtr mark = NewPicture(16, 16);
        auto cr = Draw(mark);
        cairo_arc(cr.get(), 8, 8, 6.5, 0, 2 * M_PI);
        // The inner circle lies up and to the left of the centre, which puts the highlight there;
        // the outer radius of 7 reaches past the disc's 6.5, so the gradient spans all of it.
        cairo_pattern_t* p = cairo_pattern_create_radial(6, 6, 1, 8, 8, 7);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.97, 0.75);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.6, 0.15);
        cairo_set_source(cr.get(), p);
        cairo_fill_preserve(cr.get());
        cairo_pattern_destroy(p);
        SetColor(cr.get(), Ink, 0.8);
        cairo_set_line_width(cr.get(), 1);
        cairo_stroke(cr.get());
        set.Add("RuleMark", std::move(mark));
    }
}
