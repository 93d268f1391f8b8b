/*
 * Paints a crown outline, a base band and a row of jewels from fixed coordinates, with cairo's
 * save and restore around them so that the caller's colour and line settings come back, though its
 * current path does not.
 */
#include "rank_crown.h"

#include <algorithm>
#include <cmath>

namespace {

void Colour(cairo_t* c, unsigned rgb) {
    cairo_set_source_rgb(c, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                         (rgb & 255) / 255.0);
}

constexpr unsigned Ink = 0x2a1a0c;

}  // namespace

void DrawRankCrown(cairo_t* c, int rank) {
    static const unsigned metal[5] = {0, 0xb0743c, 0xc8ccd4, 0xf0c850, 0xe8f4ff};
    // A rank outside 1 to 4 is drawn as the nearest one, which also keeps the index inside metal;
    // entry 0 only fills the unused place.
    rank = std::clamp(rank, 1, 4);
    cairo_save(c);
    cairo_new_path(c);
    cairo_move_to(c, 12, 72);
    cairo_line_to(c, 6, 24);
    cairo_line_to(c, 30, 46);
    cairo_line_to(c, 50, 12);
    cairo_line_to(c, 70, 46);
    cairo_line_to(c, 94, 24);
    cairo_line_to(c, 88, 72);
    cairo_close_path(c);
    Colour(c, metal[rank]);
    cairo_fill_preserve(c);
    Colour(c, Ink);
    cairo_set_line_width(c, 2.5);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c);
    cairo_new_sub_path(c);
    const double x = 10, y = 70, w = 80, h = 12, r = 3;
    cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(c, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(c);
    Colour(c, metal[rank]);
    cairo_fill_preserve(c);
    Colour(c, Ink);
    cairo_stroke(c);
    for (int j = 0; j < rank; ++j) {
        cairo_new_path(c);
        // Centres the row on x = 50 with 16 between jewels: rank 4 gives 26, 42, 58 and 74.
        cairo_arc(c, 50 + (j - (rank - 1) / 2.0) * 16, 58, 5, 0, 2 * M_PI);
        Colour(c, j % 2 ? 0x3aa0d8 : 0xd83a4a);
        cairo_fill_preserve(c);
        Colour(c, Ink);
        cairo_set_line_width(c, 1.2);
        cairo_stroke(c);
    }
    cairo_restore(c);
}
