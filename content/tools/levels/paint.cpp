/*
 * Draws the cells, pieces, icons and hint panels of the level data with cairo and hands them back
 * as pictures. The picture functions share one path: NewSurface makes the image, NewContext opens
 * a context on it, a drawing helper fills it, and the owning Surface goes back to the caller, who
 * may pass it to WritePng. FillZone and DrawCell lean on the context's current path and clip, so
 * the order of building, clipping and filling matters. DrawPiece needs only the cells, a fill
 * colour and the zones for its mark.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "png_write.h"

// Cairo reports failure through the surface's status, not through a null pointer, so the status is
// what must be tested. The Surface already owns the handle, so the throw releases it too. A new
// picture starts fully transparent, and what nobody paints stays so.
Surface NewSurface(int w, int h) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(w) + "x" +
                                 std::to_string(h));
    return s;
}

// The context holds its own reference to the surface, so the two may be released in either order.
Context NewContext(const Surface& s) {
    Context c(cairo_create(s.get()));
    cairo_set_antialias(c.get(), CAIRO_ANTIALIAS_GOOD);
    return c;
}

void WritePng(const Surface& s, const std::string& path) { WritePngWithAlpha(s.get(), path); }

// Any number other than 1 and 2 gets the third colour, while FillZone draws dots only for exactly
// 3.
Rgb ZoneColour(int zone) {
    switch (zone) {
        case 1:
            return {0.97, 0.78, 0.36};
        case 2:
            return {0.16, 0.60, 0.56};
        default:
            return {0.42, 0.26, 0.62};
    }
}

namespace {

// Below 1, k multiplies the channel; from 1 up it moves the channel towards white by the part k -
// 1, so 0.36 at 1.15 gives 0.36 + 0.64 * 0.15 = 0.456. The floor of 0.08 keeps every channel above
// zero, so no fill turns pure black: teal's red, 0.16 at 0.5, lands right on it.
Rgb Scale(Rgb c, double k) {
    auto f = [k](double v) {
        return std::clamp(k >= 1 ? v + (1 - v) * (k - 1) : v * k, 0.08, 1.0);
    };
    return {f(c.r), f(c.g), f(c.b)};
}

void Source(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

}  // namespace

// The pattern colour is lightened from the base that light has already scaled, so stripes and dots
// dim along with their zone. patternScale changes line width, dot size and spacing, not the shape
// being filled.
void FillZone(cairo_t* cr, int zone, double light, double patternScale) {
    Rgb base = Scale(ZoneColour(zone), light);
    cairo_save(cr);
    Source(cr, base);
    cairo_fill_preserve(cr);
    // The clip keeps the pattern inside the shape, and its extents give the box the pattern has to
    // cover.
    cairo_clip_preserve(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    if (zone == 2) {
        // Thin light stripes falling to the right.
        Source(cr, Scale(base, 1.45), 0.55);
        cairo_set_line_width(cr, 2.2 * patternScale);
        double step = 8 * patternScale;
        // The lines run at 45 degrees, so the first must start a full box height left of the box
        // to reach its lower left corner. For a box from 0 to 40 both ways at scale 1, t starts at
        // -48 and goes up by 8.
        for (double t = x0 - (y1 - y0) - step; t < x1 + step; t += step) {
            cairo_move_to(cr, t, y0 - 1);
            cairo_line_to(cr, t + (y1 - y0) + 2, y1 + 1);
        }
        cairo_stroke(cr);
    } else if (zone == 3) {
        // Light dots on a staggered grid.
        Source(cr, Scale(base, 1.6), 0.6);
        double step = 9 * patternScale;
        int row = 0;
        // Rows and columns start at a multiple of step at or before the box edge, and odd rows
        // shift by half a step. Parity is counted from the first row drawn, not from the picture's
        // origin.
        for (double y = std::floor(y0 / step) * step; y < y1 + step; y += step, ++row)
            for (double x = std::floor(x0 / step) * step + (row % 2) * step / 2; x < x1 + step;
                 x += step) {
                cairo_arc(cr, x, y, 1.7 * patternScale, 0, 2 * M_PI);
                cairo_fill(cr);
            }
    }
    cairo_restore(cr);
}

// Drops whatever path was there before. The shift is added after scaling, so it is in output
// pixels: a vertex at 40 with scale 0.5 and dx 3 lands at 23.
void PolyPath(cairo_t* cr, const Poly& p, double dx, double dy, double scale) {
    cairo_new_path(cr);
    for (int i = 0; i < p.n; ++i) {
        double x = p.v[i].x * scale + dx, y = p.v[i].y * scale + dy;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Only the first zone is drawn, and an empty list makes at() throw. A Tile is darkened and veiled,
// a Prompt is lightened and gets a wide pale outline.
void DrawCell(cairo_t* cr, const Poly& p, const std::vector<int>& zones, CellLook look, double dx,
              double dy, double scale) {
    // Empty board cells stay dark, so a piece laid on them stands apart in every zone.
    double light = look == CellLook::Tile ? 0.5 : 1.15;
    double ps = std::max(0.6, scale);
    cairo_save(cr);
    PolyPath(cr, p, dx, dy, scale);
    // The clip stays on for the outline below. A stroke is centred on the edge, so only its inner
    // half shows: 1.5 of 3 pixels for a Tile, 3.5 of 7 for a Prompt. Without it the line would
    // spill onto neighbouring cells.
    cairo_clip_preserve(cr);
    FillZone(cr, zones.at(0), light, ps);
    if (look == CellLook::Tile) {
        // Board cells sit back behind the pieces: a slate veil over the zone colours.
        PolyPath(cr, p, dx, dy, scale);
        cairo_set_source_rgba(cr, 0.20, 0.22, 0.30, 0.34);
        cairo_fill(cr);
    }
    PolyPath(cr, p, dx, dy, scale);
    if (look == CellLook::Prompt)
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.95);
    else
        cairo_set_source_rgb(cr, 0.14, 0.13, 0.17);
    cairo_set_line_width(cr, look == CellLook::Prompt ? 7 : 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

namespace {

// Mid to light fills, each far from every other: the dark rim of a piece stands at least 3:1
// against every one.
const Rgb PieceColours[] = {
    {0.95, 0.45, 0.40}, {0.00, 0.90, 0.60}, {0.00, 0.55, 1.00}, {0.70, 0.65, 0.05},
    {0.45, 0.55, 0.55}, {1.00, 0.50, 0.90}, {0.90, 0.75, 0.55}, {0.80, 0.75, 1.00},
    {0.00, 0.85, 1.00}, {0.35, 0.55, 0.25}, {0.85, 0.50, 0.10}, {0.70, 0.40, 0.55},
    {0.60, 0.85, 0.70}, {0.60, 0.85, 0.35}, {0.95, 0.30, 0.55}, {0.60, 0.40, 0.85},
    {0.15, 0.55, 0.75}, {0.00, 0.55, 0.45},
};

}  // namespace

Rgb PieceColour(int look) {
    const int n = PieceColourCount();
    // The remainder of a negative number is negative in C++, hence the added n: with 18 colours,
    // -1 becomes 17, and 20 becomes 2.
    return PieceColours[((look % n) + n) % n];
}

int PieceColourCount() { return static_cast<int>(std::size(PieceColours)); }

namespace {

// Cells wound the same way run along a common side in opposite directions, so the ends are
// compared crosswise. Cells of mixed winding would not match, and their seam would be taken for a
// rim.
bool SameSide(Pt a, Pt b, Pt c, Pt d) { return a == d && b == c; }

// Edges where a piece meets what is not itself: the rim is drawn only there.
std::vector<std::pair<Pt, Pt>> OuterEdges(const Orientation& o) {
    std::vector<std::pair<Pt, Pt>> out;
    for (size_t i = 0; i < o.cells.size(); ++i) {
        const Poly& p = o.cells[i];
        for (int k = 0; k < p.n; ++k) {
            // The modulo joins the last vertex back to the first, so the closing side is tested as
            // well.
            Pt a = p.v[k], b = p.v[(k + 1) % p.n];
            bool shared = false;
            for (size_t j = 0; j < o.cells.size() && !shared; ++j) {
                if (j == i) continue;
                const Poly& q = o.cells[j];
                for (int m = 0; m < q.n && !shared; ++m)
                    shared = SameSide(a, b, q.v[m], q.v[(m + 1) % q.n]);
            }
            if (!shared) out.push_back({a, b});
        }
    }
    return out;
}

// The zones a piece may lie on: a small disc in the zones' colours, split in equal parts.
void ZoneDisc(cairo_t* cr, double x, double y, double r, const std::vector<int>& zones) {
    const double n = static_cast<double>(zones.size());
    for (size_t k = 0; k < zones.size(); ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        // Angles grow clockwise on screen and start at the top: with two zones the first fills the
        // right half, with three it runs from -90 to 30 degrees. An empty list skips the loop, so
        // nothing is divided by zero and only the ring is drawn.
        cairo_arc(cr, x, y, r, -M_PI / 2 + 2 * M_PI * k / n, -M_PI / 2 + 2 * M_PI * (k + 1) / n);
        cairo_close_path(cr);
        // A single zone takes the whole disc, so a plain circle replaces the wedge and its line to
        // the centre.
        if (zones.size() == 1) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
        Source(cr, ZoneColour(zones[k]));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.10, 0.14);
    cairo_set_line_width(cr, std::max(1.0, r / 4));
    cairo_stroke(cr);
}

}  // namespace

// The piece must have at least one cell, since the zone mark falls back on the first. Layers go
// from fill to light, seams, rim and mark, each over the last.
void DrawPiece(cairo_t* cr, const Orientation& o, const std::vector<int>& zones, Rgb fill,
               double dx, double dy, double scale) {
    const double ps = std::max(0.5, scale);
    cairo_save(cr);
    cairo_new_path(cr);
    // PolyPath would start a new path for each cell and leave only the last one, so the outlines
    // are gathered here by hand into one path for the clip.
    for (const Poly& p : o.cells) {
        for (int i = 0; i < p.n; ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, p.v[i].x * scale + dx,
                                                     p.v[i].y * scale + dy);
        cairo_close_path(cr);
    }
    cairo_clip(cr);
    double top = 1e9, bottom = -1e9;
    for (const Poly& p : o.cells)
        for (int i = 0; i < p.n; ++i) {
            top = std::min(top, p.v[i].y * scale + dy);
            bottom = std::max(bottom, p.v[i].y * scale + dy);
        }
    // The family's own colour with a soft light from above, one piece of one surface.
    Source(cr, fill);
    cairo_paint(cr);
    // The light runs over the height of the whole piece, not cell by cell, so no step in shade
    // shows at the seams.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.08, 0.12, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context keeps its own reference to the pattern, so this one has to be given back or it
    // leaks.
    cairo_pattern_destroy(g);
    // Faint seams between its own cells, so the cells can still be counted.
    for (const Poly& p : o.cells) {
        PolyPath(cr, p, dx, dy, scale);
        cairo_set_source_rgba(cr, 0.10, 0.08, 0.12, 0.30);
        cairo_set_line_width(cr, 1.2 * ps);
        cairo_stroke(cr);
    }
    // The rim on the outside only: dark at the very edge, a light line within, so the piece
    // stands apart over light and dark alike, and two pieces side by side show their border.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const auto edges = OuterEdges(o);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        // Each edge is a separate line with no joins, so the round caps are what close the
        // corners.
        for (const auto& [a, b] : edges) {
            cairo_move_to(cr, a.x * scale + dx, a.y * scale + dy);
            cairo_line_to(cr, b.x * scale + dx, b.y * scale + dy);
        }
        if (pass == 0)
            cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.95);
        else
            cairo_set_source_rgb(cr, 0.10, 0.08, 0.12);
        // The clip cuts off the outer half of both strokes. At ps 1 the light one reaches 4 pixels
        // inwards and the dark one then covers the outer 2.3, leaving a light line of 1.7.
        cairo_set_line_width(cr, (pass == 0 ? 8.0 : 4.6) * ps);
        cairo_stroke(cr);
    }
    // The zone mark on the roomiest cell: a square if there is one.
    const Poly* room = &o.cells[0];
    for (const Poly& p : o.cells)
        if (p.n == 4) {
            room = &p;
            break;
        }
    Pt c = room->Centroid();
    ZoneDisc(cr, c.x * scale + dx, c.y * scale + dy, (room->n == 4 ? 7.5 : 5.5) * ps, zones);
    cairo_restore(cr);
}

Surface PiecePicture(const Orientation& o, const std::vector<int>& zones, Rgb fill) {
    Surface s = NewSurface(o.w, o.h);
    Context c = NewContext(s);
    // Vertices have whole coordinates and the picture is one pixel larger than their span, so the
    // half pixel puts them on pixel centres and keeps the outermost ones inside.
    DrawPiece(c.get(), o, zones, fill, 0.5, 0.5, 1.0);
    return s;
}

Surface TilePicture(int shape, int zone, bool prompt) {
    // Shapes are numbered from 1 and the prototypes from 0.
    Orientation o = Normalise({ShapePrototypes().at(shape - 1)});
    Surface s = NewSurface(o.w, o.h);
    Context c = NewContext(s);
    DrawCell(c.get(), o.cells[0], {zone}, prompt ? CellLook::Prompt : CellLook::Tile);
    return s;
}

Surface RuleIcon(const Orientation& o, const std::vector<int>& zones, Rgb fill) {
    constexpr int W = 60, H = 44;
    Surface s = NewSurface(W, H);
    Context c = NewContext(s);
    // The smaller ratio makes the piece fit both ways with a pixel to spare on each side. A piece
    // of 80x60 gets min(0.725, 0.7) = 0.7, so it is 56x42 and sits at 2, 1. Small pieces are
    // enlarged.
    double k = std::min((W - 2.0) / o.w, (H - 2.0) / o.h);
    double dx = (W - o.w * k) / 2, dy = (H - o.h * k) / 2;
    DrawPiece(c.get(), o, zones, fill, dx, dy, k);
    return s;
}

// Adds to the current path instead of replacing it. Cairo joins each arc to the one before with a
// straight line, which makes the sides; r should be at most half of w and of h.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

Surface HintPicture(const std::vector<int>& zones) {
    int n = static_cast<int>(zones.size());
    // Swatches are 22 wide and 26 apart, with 7 free at both ends: two zones give a width of 62,
    // with swatches at 7 to 29 and 33 to 55.
    int w = 10 + 26 * n, h = 34;
    Surface s = NewSurface(w, h);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    RoundRect(cr, 1, 1, w - 2, h - 2, 7);
    cairo_set_source_rgba(cr, 0.14, 0.15, 0.22, 0.88);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.95, 0.92, 0.80, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < n; ++i) {
        RoundRect(cr, 7 + 26 * i, 7, 22, 20, 3);
        FillZone(cr, zones[i], 1.0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return s;
}

// y is the baseline, not the top of the letters.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb c, bool bold,
          bool centre) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the visible ink, not the pen advance: with width 40 and bearing 2 the pen starts at
    // x - 22, and the ink spans x - 20 to x + 20.
    if (centre) x -= e.width / 2 + e.x_bearing;
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_show_text(cr, s.c_str());
}
