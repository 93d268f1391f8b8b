/*
 * Draws the sprites of the effects and adds them to the PictureSet. Single sprites are one soft
 * dot each, while animated ones are strips with their frames side by side in one picture, each
 * frame drawn round its own centre. SoftDot paints straight away; Star only lays a path, which the
 * caller then fills or strokes.
 */
#include <cmath>

#include "art.h"

namespace {

// Runs from white in the middle through the colour at 35% of the radius to nothing at the rim, so
// the circle's edge does not show. The last stop keeps the colour and drops only the alpha.
void SoftDot(cairo_t* c, double x, double y, double radius, double r, double g, double b,
             double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, r, g, b, a * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
    cairo_set_source(c, p);
    cairo_arc(c, x, y, radius, 0, 2 * M_PI);
    cairo_fill(c);
    cairo_pattern_destroy(p);
}

// Eight corners, 45 degrees apart, alternate between the outer and inner radius and give four
// points. The star therefore looks the same after a quarter turn.
void Star(cairo_t* c, double x, double y, double outer, double inner, double turn) {
    for (int k = 0; k < 8; ++k) {
        const double ang = turn + k * M_PI / 4, rad = k % 2 ? inner : outer;
        const double px = x + rad * std::cos(ang), py = y + rad * std::sin(ang);
        if (k == 0)
            cairo_move_to(c, px, py);
        else
            cairo_line_to(c, px, py);
    }
    cairo_close_path(c);
}

}  // namespace

void MakeEffectArt(PictureSet& set) {
    // A twinkle in four frames: grows, shines, fades.
    {
        SurfacePtr s = NewPicture(96, 24);
        auto cr = Draw(s);
        const double scale[4] = {0.45, 0.8, 1.0, 0.65};
        for (int f = 0; f < 4; ++f) {
            // Frames are 24 wide, with centres at 12, 36, 60 and 84. The largest radius is 11,
            // below the half frame of 12, so no frame spills into its neighbour.
            const double cx = 12 + 24 * f;
            SoftDot(cr.get(), cx, 12, 11 * scale[f], 1.0, 0.85, 0.45, 0.9);
            Star(cr.get(), cx, 12, 11 * scale[f], 2.2 * scale[f], f * M_PI / 16);
            cairo_set_source_rgba(cr.get(), 1, 0.98, 0.85, 0.95);
            cairo_fill(cr.get());
        }
        set.Add("FxSparkle", std::move(s));
    }
    {
        SurfacePtr s = NewPicture(16, 16);
        auto cr = Draw(s);
        SoftDot(cr.get(), 8, 8, 8, 1.0, 0.82, 0.4, 1.0);
        set.Add("FxGlowDot", std::move(s));
    }
    {
        SurfacePtr s = NewPicture(16, 16);
        auto cr = Draw(s);
        SoftDot(cr.get(), 8, 8, 8, 0.55, 0.9, 1.0, 1.0);
        set.Add("FxBlueDot", std::move(s));
    }
    {
        SurfacePtr s = NewPicture(10, 10);
        auto cr = Draw(s);
        SoftDot(cr.get(), 5, 5, 5, 1.0, 0.95, 0.7, 1.0);
        set.Add("FxSpark", std::move(s));
    }
    // The cursor on an open level card: a corner star that turns and pulses, six frames.
    {
        SurfacePtr s = NewPicture(240, 40);
        auto cr = Draw(s);
        for (int f = 0; f < 6; ++f) {
            // The pulse takes the values 0.75, 0.97, 0.97, 0.75, 0.53 and 0.53, and a seventh
            // frame would equal the first. The largest dot has radius 18.4, within the half frame
            // of 20.
            const double cx = 20 + 40 * f, pulse = 0.75 + 0.25 * std::sin(f * M_PI / 3);
            SoftDot(cr.get(), cx, 20, 19 * pulse, 1.0, 0.8, 0.3, 0.8);
            // The star turns 15 degrees a frame, so six frames make the quarter turn after which
            // it repeats and the loop has no jump. Only the outer radius pulses; at its smallest,
            // about 8, it is still beyond the inner 5.
            Star(cr.get(), cx, 20, 15 * pulse, 5, f * M_PI / 12);
            cairo_set_source_rgba(cr.get(), 1, 0.97, 0.8, 1);
            cairo_fill_preserve(cr.get());
            cairo_set_source_rgba(cr.get(), 0.45, 0.28, 0.05, 0.9);
            cairo_set_line_width(cr.get(), 1);
            cairo_stroke(cr.get());
        }
        set.Add("FxCardCursor", std::move(s));
    }
    // The flash along a rule line that has just been met. It is drawn over the rule's
    // caption, so it lights the rim and only tints the inside: the caption stays legible.
    {
        // The size equals that of the UnderRule pictures, over which this flash is meant to lie;
        // change them together.
        SurfacePtr s = NewPicture(190, 19);
        auto cr = Draw(s);
        cairo_pattern_t* inside = cairo_pattern_create_linear(0, 0, 190, 0);
        cairo_pattern_add_color_stop_rgba(inside, 0, 1, 0.8, 0.35, 0.2);
        cairo_pattern_add_color_stop_rgba(inside, 1, 1, 0.8, 0.35, 0);
        RoundedRect(cr.get(), 1, 1, 188, 17, 8.5);
        cairo_set_source(cr.get(), inside);
        // The path is kept because the rim is stroked along it.
        cairo_fill_preserve(cr.get());
        cairo_pattern_destroy(inside);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 190, 0);
        cairo_pattern_add_color_stop_rgba(rim, 0, 1, 0.9, 0.5, 0.95);
        cairo_pattern_add_color_stop_rgba(rim, 0.7, 1, 0.8, 0.35, 0.6);
        cairo_pattern_add_color_stop_rgba(rim, 1, 1, 0.8, 0.35, 0.1);
        cairo_set_source(cr.get(), rim);
        cairo_set_line_width(cr.get(), 2);
        cairo_stroke(cr.get());
        cairo_pattern_destroy(rim);
        set.Add("FxRuleLight", std::move(s));
    }
    // The glow round the finish button.
    {
        SurfacePtr s = NewPicture(204, 38);
        auto cr = Draw(s);
        // Six outlines, each one pixel further in, with alpha rising from 0.12 to 0.42. The lines
        // are 2 wide and so overlap, which blends them into one glow. The radius shrinks by the
        // same pixel each time, keeping the corners parallel.
        for (int k = 0; k < 6; ++k) {
            RoundedRect(cr.get(), 1 + k, 1 + k, 202 - 2 * k, 36 - 2 * k, 12 - k);
            cairo_set_source_rgba(cr.get(), 1, 0.85, 0.35, 0.12 + 0.06 * k);
            cairo_set_line_width(cr.get(), 2);
            cairo_stroke(cr.get());
        }
        set.Add("FxFinishGlow", std::move(s));
    }
}
