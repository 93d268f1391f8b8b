/*
 * Draws the pictures around the board with cairo: emblems, cards, frame parts, the level map and
 * the field grounds. Each public function makes its own surface, paints it from back to front and
 * returns it, so later steps cover earlier ones and their order matters. Small helpers set a
 * colour, a gradient or a path on the context, and the caller then fills or strokes. Where a shape
 * needs both a fill and an outline, the fill preserves the path for the stroke that follows.
 */
#include "ui_pictures.h"

#include <cmath>
#include <random>

#include "rank_crown.h"

namespace {

void Src(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Leaves a closed path and paints nothing. Corners alternate between r and 0.45 r, starting at the
// top: five points make ten corners, and r = 12 puts the inner ones at 5.4.
void Star(cairo_t* cr, double cx, double cy, double r, int points = 5) {
    cairo_new_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        double a = -M_PI / 2 + i * M_PI / points, rr = i % 2 ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

const Rgb kInk{0.13, 0.11, 0.17};
const Rgb kCream{0.98, 0.94, 0.82};

// Sets a vertical gradient as the source for the next paint, from a lightened colour at y to a
// darkened one at y + h. The cap at 1 matters for bright colours: 0.93 would become about 1.26.
void Gloss(cairo_t* cr, double x, double y, double h, Rgb c) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, c.r * 1.25 + 0.1),
                                     std::min(1.0, c.g * 1.25 + 0.1),
                                     std::min(1.0, c.b * 1.25 + 0.1));
    cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.7, c.g * 0.7, c.b * 0.7);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern, so ours can go at once.
    cairo_pattern_destroy(g);
}

}  // namespace

Surface RankPicture(int rank) {
    // The crown of the results, shrunk to the 44 pixels the side panel has room for.
    Surface s = NewSurface(44, 44);
    Context c = NewContext(s);
    // The shift comes before the scale, so it is 2 pixels of the finished picture and not 2 *
    // 0.44.
    cairo_translate(c.get(), 0, 2);
    cairo_scale(c.get(), 0.44, 0.44);
    DrawRankCrown(c.get(), rank);
    return s;
}

Surface CardPicture(CardKind kind) {
    Surface s = NewSurface(CardWidth, CardHeight);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    // Gold is the last branch, so a new kind would take its colour unless it gets a case here.
    Rgb face = kind == CardKind::Locked   ? Rgb{0.42, 0.43, 0.48}
               : kind == CardKind::Open   ? Rgb{0.22, 0.58, 0.66}
               : kind == CardKind::Passed ? Rgb{0.36, 0.64, 0.30}
                                          : Rgb{0.93, 0.72, 0.22};
    RoundRect(cr, 2, 2, CardWidth - 4, CardHeight - 4, 9);
    Gloss(cr, 0, 2, CardHeight - 4, face);
    cairo_fill_preserve(cr);
    Src(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    RoundRect(cr, 7, 7, CardWidth - 14, CardHeight - 14, 6);
    Src(cr, {1, 1, 1}, 0.3);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A small tiling motif at the bottom; the top stays free for the marks and the rank.
    if (kind == CardKind::Open || kind == CardKind::Passed) {
        Orientation motif = Families().at(2).rots[0];
        // Scales the motif to 44 pixels whatever its own width, which leaves 13 on each side of a
        // 70 pixel card.
        double k = 44.0 / motif.w;
        DrawPiece(cr, motif, {kind == CardKind::Passed ? 1 : 2},
                  PieceColour(kind == CardKind::Passed ? 3 : 1), (CardWidth - motif.w * k) / 2, 44,
                  k);
    }
    if (kind == CardKind::Locked || kind == CardKind::Gold) {
        // A padlock over the motif.
        Src(cr, kind == CardKind::Gold ? Rgb{0.55, 0.35, 0.08} : Rgb{0.2, 0.2, 0.24});
        cairo_set_line_width(cr, 3.5);
        // With y growing downward, the angles from pi to 2 pi run over the top, so this is the
        // shackle, its ends meeting the body at y = 52.
        cairo_arc(cr, 35, 52, 7, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        RoundRect(cr, 24, 52, 22, 17, 3);
        cairo_fill(cr);
        cairo_arc(cr, 35, 59, 2.5, 0, 2 * M_PI);
        Src(cr, kCream);
        cairo_fill(cr);
    }
    if (kind == CardKind::Gold) {
        // The star reaches from y = 12 to about 34, clear of the shackle, which begins near y =
        // 43.
        Star(cr, 35, 24, 12);
        Src(cr, kCream);
        cairo_fill_preserve(cr);
        Src(cr, {0.55, 0.35, 0.08});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    if (kind == CardKind::Passed) {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 24);
        cairo_line_to(cr, 20, 33);
        cairo_line_to(cr, 34, 14);
        Src(cr, kCream);
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    return s;
}

Surface ComplexityMark() {
    Surface s = NewSurface(24, 22);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 21, 11);
    cairo_line_to(cr, 12, 20);
    cairo_line_to(cr, 3, 11);
    cairo_close_path(cr);
    // The gradient covers exactly the height of the diamond, from y = 2 to 20.
    Gloss(cr, 0, 2, 18, {0.98, 0.55, 0.25});
    cairo_fill_preserve(cr);
    Src(cr, kInk);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    return s;
}

Surface SidePanel() {
    Surface s = NewSurface(208, 600);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 208, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.17, 0.19, 0.26);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.22, 0.24, 0.33);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A faint tiling texture, kept dark so the light panel texts read on it.
    std::vector<Poly> cells = TileRect(0, 0, -60, -60, 268, 660);
    cairo_set_line_width(cr, 1);
    for (const Poly& p : cells) {
        PolyPath(cr, p, 0.5, 0.5);
        Src(cr, {1, 1, 1}, 0.04);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, 0, 4, 600);
    Src(cr, {0.55, 0.48, 0.36});
    cairo_fill(cr);
    cairo_rectangle(cr, 4, 0, 1, 600);
    Src(cr, {0.85, 0.78, 0.60});
    cairo_fill(cr);
    cairo_rectangle(cr, 204, 0, 4, 600);
    Src(cr, {0.55, 0.48, 0.36});
    cairo_fill(cr);
    return s;
}

Surface FrameStrip(int w, int h) {
    Surface s = NewSurface(w, h);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_set_source_rgb(cr, 0.55, 0.48, 0.36);
    cairo_paint(cr);
    // The dark line takes the last row of a wide strip and the last column of any other, a square
    // included: 800 by 4 gives a row at y = 3, 4 by 592 a column at x = 3.
    cairo_rectangle(cr, w > h ? 0 : w - 1, w > h ? h - 1 : 0, w > h ? w : 1, w > h ? 1 : h);
    cairo_set_source_rgb(cr, 0.30, 0.26, 0.20);
    cairo_fill(cr);
    return s;
}

// Paints the ground of the map: tiling, title, paths, and a dark plate with a number for each
// card. The cards themselves are not drawn here, only the room for them, which comes from
// CardRect.
Surface LevelMapPicture(const MapSpec& map) {
    Surface s = NewSurface(800, 600);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_pattern_t* g = cairo_pattern_create_radial(400, 280, 60, 400, 300, 560);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.24, 0.30, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.12, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    std::vector<Poly> cells = TileRect(400, 300, -60, -60, 860, 660);
    for (const Poly& p : cells) {
        PolyPath(cr, p, 0.5, 0.5);
        Rgb z = ZoneColour(1 + static_cast<int>((p.Centroid().x / 3 + p.Centroid().y / 5)) % 3);
        Src(cr, z, 0.05);
        cairo_fill_preserve(cr);
        Src(cr, {1, 1, 1}, 0.06);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    Text(cr, "Quillora", 400, 58, 38, kCream, true, true);
    int n = map.width * map.height;
    std::vector<int> levels = CardLevels(map);
    // Paths between grid neighbours: the way passed cards open the map.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < n; ++i) {
        CardPlace a = CardRect(i, map.width);
        double ax = (a.left + a.right) / 2.0, ay = (a.top + a.bottom) / 2.0;
        // Looking only right and down meets each pair of neighbours once. In a grid 4 wide, card 3
        // skips 4, which begins the next row, and still joins 7 below it.
        for (int j : {i + 1, i + map.width}) {
            if (j >= n || (j == i + 1 && j % map.width == 0)) continue;
            CardPlace b = CardRect(j, map.width);
            // The lines only gather in the path here. One stroke for the whole net keeps the
            // half-transparent colour even where lines meet; separate strokes would darken the
            // joints.
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, (b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0);
        }
    }
    Src(cr, {0.85, 0.75, 0.50}, 0.35);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    Src(cr, {0.98, 0.92, 0.70}, 0.5);
    // Round caps add 1.25 at both ends, so each dash of 2 shows as a dot about 4.5 long.
    const double dash[] = {2, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The dash pattern stays on the context until it is cleared, and would break up any later
    // stroke.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < n; ++i) {
        CardPlace a = CardRect(i, map.width);
        // Plates come after the paths so that they dim the lines running under the cards.
        RoundRect(cr, a.left - 4, a.top - 4, CardWidth + 8, CardHeight + 8, 12);
        Src(cr, {0.07, 0.08, 0.12}, 0.8);
        cairo_fill(cr);
        // Only the number: a name in the picture could not follow the player's language. It
        // sits on a badge at the card's lower left corner, clear of the path below the card.
        RoundRect(cr, a.left - 3, a.bottom + 5, 26, 17, 5);
        Src(cr, {0.07, 0.08, 0.12}, 0.85);
        cairo_fill(cr);
        // Levels count from 0 inside the program and from 1 for the player.
        Text(cr, std::to_string(levels[i] + 1), a.left + 10, a.bottom + 18, 11, kCream, false,
             true);
    }
    return s;
}

// The variant picks the hue, the spots and the place of the tiling, and must not be negative
// because its remainder indexes the hue list. Variants 0 and 6 share a hue but differ in the rest.
Surface FieldBackground(int variant) {
    Surface s = NewSurface(588, 592);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    // Dark, low-contrast grounds in a hue of their own, so pieces and board stay in front.
    static const Rgb hues[] = {{0.16, 0.22, 0.30}, {0.20, 0.17, 0.27}, {0.14, 0.24, 0.22},
                               {0.26, 0.19, 0.17}, {0.17, 0.20, 0.30}, {0.22, 0.22, 0.18}};
    Rgb h = hues[variant % 6];
    cairo_pattern_t* g = cairo_pattern_create_radial(294, 296, 40, 294, 296, 460);
    cairo_pattern_add_color_stop_rgb(g, 0, h.r * 1.35, h.g * 1.35, h.b * 1.35);
    cairo_pattern_add_color_stop_rgb(g, 1, h.r * 0.6, h.g * 0.6, h.b * 0.6);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Seeding from the variant gives a level the same spots each time its picture is made.
    std::mt19937 rng(static_cast<unsigned>(variant) * 7919u + 13u);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 70; ++i) {
        // Separate declarators are evaluated in order, so x, y and r take their draws in a fixed
        // sequence; reordering them would change every background.
        double x = u(rng) * 588, y = u(rng) * 592, r = 10 + u(rng) * 60;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        Src(cr, {1, 1, 1}, 0.015 + 0.02 * u(rng));
        cairo_fill(cr);
    }
    // Moves the tiling along with the variant. The pattern repeats every 94 pixels, so variant 6,
    // shifted by (102, 174), looks like a shift of (8, 80).
    std::vector<Poly> cells = TileRect(variant * 17, variant * 29, -100, -100, 700, 700);
    cairo_set_line_width(cr, 1);
    for (const Poly& p : cells) {
        PolyPath(cr, p, 0.5, 0.5);
        Src(cr, {1, 1, 1}, 0.035);
        cairo_stroke(cr);
    }
    return s;
}
