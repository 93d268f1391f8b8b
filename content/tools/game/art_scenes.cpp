/*
 * Builds the larger pictures: panels, the loading window, the start picture, the cursor and the
 * crowns. MakePanel gives a bare panel, and OverScreen sets one into a veiled frame of 800 x 600
 * at a given place. SnubSquarePatch lays the tiling both on panels and behind the title.
 * MakePanelArt and MakeSceneArt are the entry points that add the results to the PictureSet by
 * name. MakeSceneArt also needs a font file and throws before adding anything if it cannot be
 * read.
 */
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "rank_crown.h"

namespace {

using namespace palette;

// A patch of the snub-square tiling, edge `a`, the motif of the whole game.
void SnubSquarePatch(cairo_t* cr, double x0, double y0, double w, double h, double a,
                     unsigned squareColor, double squareAlpha, unsigned lineColor,
                     double lineAlpha) {
    // L is the side of the square cell that repeats. The cell holds two squares and four
    // triangles, so L * L equals a * a * (2 + sqrt(3)). For a = 48, L is about 92.7 and r, from a
    // square's centre to its corner, about 33.9.
    const double L = a * (1 + std::sqrt(3.0)) / std::sqrt(2.0);
    const double r = a / std::sqrt(2.0);
    std::vector<std::pair<double, double>> vertices;
    // Starts one cell before the area and ends up to one cell after it, so that squares cut by its
    // edge are there too. The overrun is left for the caller's clip or the picture's edge to cut.
    for (double cy = y0 - L; cy < y0 + h + L; cy += L)
        for (double cx = x0 - L; cx < x0 + w + L; cx += L)
            for (int k = 0; k < 2; ++k) {
                // The second square of a cell sits half a cell further both ways and leans 15
                // degrees the other way; the gaps this leaves are the equilateral triangles.
                const double sx = cx + k * L / 2, sy = cy + k * L / 2;
                const double tilt = (k == 0 ? 15.0 : -15.0) * M_PI / 180.0;
                for (int v = 0; v < 4; ++v) {
                    const double ang = tilt + M_PI / 4 + v * M_PI / 2;
                    const double px = sx + r * std::cos(ang), py = sy + r * std::sin(ang);
                    if (v == 0)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                    vertices.push_back({px, py});
                }
                cairo_close_path(cr);
            }
    SetColor(cr, squareColor, squareAlpha);
    cairo_fill_preserve(cr);
    SetColor(cr, lineColor, lineAlpha);
    cairo_set_line_width(cr, 1.0);
    // This stroke also clears the path, so the edges below start a new one.
    cairo_stroke(cr);
    // The triangles' own edges join vertices of neighbouring squares.
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j) {
            // Tests each pair of vertices, so the cost grows with the square of their number: 800
            // x 600 at a = 48 gives 99 cells, 792 vertices and about 313,000 pairs.
            const double dx = vertices[i].first - vertices[j].first,
                         dy = vertices[i].second - vertices[j].second;
            // Vertices one edge apart, within 1 percent, are joined; this finds the squares' sides
            // as well. A corner shared by two squares is in the list twice, but its distance to
            // itself is about 0 and fails the test. Edges found more than once do not darken,
            // because one stroke paints them all.
            if (std::abs(std::hypot(dx, dy) - a) < 0.01 * a) {
                cairo_move_to(cr, vertices[i].first, vertices[i].second);
                cairo_line_to(cr, vertices[j].first, vertices[j].second);
            }
        }
    cairo_stroke(cr);
}

struct TitleFont {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    explicit TitleFont(const char* file) {
        // FreeType returns 0 on success, and the || stops at the first failure, so FT_New_Face is
        // not called with a library that did not open.
        if (FT_Init_FreeType(&lib) || FT_New_Face(lib, file, 0, &face))
            throw std::runtime_error(std::string("cannot read ") + file);
        cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    ~TitleFont() {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // The struct owns its handles; a copy would release them a second time.
    TitleFont(const TitleFont&) = delete;
    TitleFont& operator=(const TitleFont&) = delete;
};

void CentredTitle(cairo_t* cr, const TitleFont& font, const char* text, double cx, double baseline,
                  double size) {
    cairo_set_font_face(cr, font.cairoFace);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centres the ink rather than the advance, since x_bearing is the gap between the origin and
    // the first ink. With width 400, bearing 5 and cx = 400, x is 195 and the ink runs from 200 to
    // 600. The font and size must be set before measuring.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Ink, 0.9);
    cairo_set_line_width(cr, 6);
    // The dark stroke goes first and keeps the path; the gradient fill then covers its inner half,
    // which leaves a rim 3 wide outside the letters.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.75);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.62, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

SurfacePtr Crown(int rank) {
    SurfacePtr s = NewPicture(100, 90);
    // The picture has the size of DrawRankCrown's own frame, so no scaling is needed. The
    // temporary context lives until the call has ended.
    DrawRankCrown(Draw(s).get(), rank);
    return s;
}

}  // namespace

SurfacePtr MakePanel(int w, int h, bool titled) {
    SurfacePtr s = NewPicture(w, h);
    auto cr = Draw(s);
    cairo_t* c = cr.get();
    RoundedRect(c, 3, 3, w - 6, h - 6, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    // Opaque, so that nothing behind a window reads through its text.
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.30, 0.40);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.07, 0.14, 0.20);
    cairo_set_source(c, p);
    cairo_fill_preserve(c);
    cairo_pattern_destroy(p);
    cairo_save(c);
    cairo_clip_preserve(c);
    SnubSquarePatch(c, 0, 0, w, h, 34, 0x6fb7c2, 0.04, 0x9fd7e2, 0.07);
    cairo_restore(c);
    SetColor(c, Gold);
    cairo_set_line_width(c, 2.5);
    cairo_stroke(c);
    RoundedRect(c, 8, 8, w - 16, h - 16, 10);
    SetColor(c, Gold, 0.45);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    // The line at y = 46 sets off a strip at the top for the title.
    if (titled) {
        cairo_move_to(c, 24, 46);
        cairo_line_to(c, w - 24, 46);
        SetColor(c, Gold, 0.6);
        cairo_stroke(c);
    }
    return s;
}

namespace {

// A window that opens over a screen fills the whole frame: the screen under it sits behind a
// dark veil, so nothing of it shows cut by the panel's edge, and the panel stands at (x, y).
SurfacePtr OverScreen(SurfacePtr panel, int x, int y) {
    SurfacePtr s = NewPicture(800, 600);
    auto cr = Draw(s);
    SetColor(cr.get(), 0x05080c, 0.66);
    cairo_paint(cr.get());
    // The shadow must be painted before the panel, which covers most of it. A panel's shape starts
    // 3 inside its picture, so about 6 of shadow shows at the right and 9 below.
    RoundedRect(cr.get(), x + 3, y + 6, PictureWidth(panel.get()), PictureHeight(panel.get()), 16);
    SetColor(cr.get(), 0x000000, 0.35);
    cairo_fill(cr.get());
    cairo_set_source_surface(cr.get(), panel.get(), x, y);
    cairo_paint(cr.get());
    return s;
}

}  // namespace

void MakePanelArt(PictureSet& set) {
    // The start menu leaves its picture visible: only a translucent column behind the buttons,
    // and clear room above it for the tagline.
    {
        SurfacePtr s = NewPicture(400, 364);
        auto cr = Draw(s);
        RoundedRect(cr.get(), 82, 48, 236, 314, 16);
        SetColor(cr.get(), Night, 0.55);
        cairo_fill_preserve(cr.get());
        SetColor(cr.get(), Gold, 0.5);
        cairo_set_line_width(cr.get(), 1.5);
        cairo_stroke(cr.get());
        set.Add("PanelStartMenu", std::move(s));
    }
    // The level map keeps its picture too: a slim bar for the status line and the menu button.
    {
        SurfacePtr s = NewPicture(800, 40);
        auto cr = Draw(s);
        RoundedRect(cr.get(), 6, 4, 788, 32, 10);
        SetColor(cr.get(), Night, 0.94);
        cairo_fill_preserve(cr.get());
        SetColor(cr.get(), Gold, 0.6);
        cairo_set_line_width(cr.get(), 1.2);
        cairo_stroke(cr.get());
        set.Add("PanelLevelMap", std::move(s));
    }
    // Each panel has one place on the screen, whichever window wears it.
    set.Add("PanelMenu", OverScreen(MakePanel(300, 380, true), 250, 110));
    // The place is half of what the panel leaves free: (800 - 700) / 2 = 50 and (600 - 540) / 2 =
    // 30. A new size therefore needs a new place.
    set.Add("PanelHelp", OverScreen(MakePanel(700, 540, true), 50, 30));
    set.Add("PanelOptions", OverScreen(MakePanel(600, 470, true), 100, 65));
    set.Add("PanelLanguage", OverScreen(MakePanel(320, 180, true), 240, 200));
    set.Add("PanelDialog", OverScreen(MakePanel(460, 170, false), 170, 215));
    set.Add("PanelComplete", OverScreen(MakePanel(480, 360, true), 160, 120));
    set.Add("PanelSaveLoad", OverScreen(MakePanel(520, 420, true), 140, 90));
    set.Add("PanelHighScores", OverScreen(MakePanel(600, 460, true), 100, 70));

    // The loading window and its bar segment.
    {
        SurfacePtr s = MakePanel(420, 130, false);
        auto cr = Draw(s);
        // The trough holds the 23 segments a full bar shows.
        RoundedRect(cr.get(), 34, 78, 351, 20, 6);
        SetColor(cr.get(), 0x0b1822, 0.95);
        cairo_fill_preserve(cr.get());
        SetColor(cr.get(), Gold, 0.7);
        cairo_set_line_width(cr.get(), 1);
        cairo_stroke(cr.get());
        set.Add("LoadingWindow", std::move(s));
    }
    {
        // Laid edge to edge, 23 segments take 23 * 15 = 345 of the trough's 351, and 14 of its
        // height of 20, which leaves 3 on every side. The visible part is 13 wide, so neighbours
        // stand 2 apart.
        SurfacePtr s = NewPicture(15, 14);
        auto cr = Draw(s);
        RoundedRect(cr.get(), 1, 0, 13, 14, 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 14);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.92, 0.62);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.80, 0.55, 0.18);
        cairo_set_source(cr.get(), p);
        cairo_fill(cr.get());
        cairo_pattern_destroy(p);
        set.Add("OneTimeProgress", std::move(s));
    }
}

void MakeSceneArt(PictureSet& set) {
    // Declared outside the blocks so that the font outlives the context that draws with it.
    const TitleFont title("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    {
        SurfacePtr s = NewPicture(800, 600);
        auto cr = Draw(s);
        cairo_t* c = cr.get();
        // The outer circle reaches 520 from the middle of the picture while the corners are 500
        // away, so the gradient runs on to the very corners.
        cairo_pattern_t* p = cairo_pattern_create_radial(400, 170, 40, 400, 300, 520);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.18, 0.36, 0.46);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.08, 0.13);
        cairo_set_source(c, p);
        cairo_paint(c);
        cairo_pattern_destroy(p);
        SnubSquarePatch(c, 0, 0, 800, 600, 48, 0x6fb7c2, 0.06, 0xa8dce6, 0.14);
        // A few tiles lit, as if pieces were already laid.
        const struct {
            double x, y, rot;
            unsigned color;
        } tiles[] = {{96, 470, 15, 0xd8b36a},  {150, 520, -15, 0x6fb7c2},
                     {660, 120, 15, 0xc86a5a}, {712, 470, -15, 0xd8b36a},
                     {60, 140, -15, 0x6fb7c2}, {740, 250, 15, 0x8fc26a}};
        for (const auto& t : tiles) {
            // Each tile moves the origin to its own centre and then turns, so the square from -22
            // to 22 rotates in place. Without the save and restore the moves would add up from
            // tile to tile. The turns of 15 degrees match the squares of the tiling.
            cairo_save(c);
            cairo_translate(c, t.x, t.y);
            cairo_rotate(c, t.rot * M_PI / 180);
            RoundedRect(c, -22, -22, 44, 44, 4);
            SetColor(c, t.color, 0.55);
            cairo_fill_preserve(c);
            SetColor(c, 0xffffff, 0.5);
            cairo_set_line_width(c, 1.5);
            cairo_stroke(c);
            cairo_restore(c);
        }
        // The name is the logo; every other word on screen comes from the language files.
        CentredTitle(c, title, "Quillora", 400, 150, 92);
        set.Add("StartWindow", std::move(s));
    }
    // The mouse cursor: its tip is the hot spot at the top-left pixel.
    {
        SurfacePtr s = NewPicture(20, 26);
        auto cr = Draw(s);
        cairo_t* c = cr.get();
        cairo_move_to(c, 0.5, 0.5);
        cairo_line_to(c, 0.5, 20);
        cairo_line_to(c, 5.5, 15.5);
        cairo_line_to(c, 9.5, 24.5);
        cairo_line_to(c, 13, 23);
        cairo_line_to(c, 9, 14.5);
        cairo_line_to(c, 16, 14.5);
        cairo_close_path(c);
        SetColor(c, 0xfff8e6);
        cairo_fill_preserve(c);
        SetColor(c, Ink);
        cairo_set_line_width(c, 1.2);
        // Mitred joins keep the tip pointed, where round ones would blunt it.
        cairo_set_line_join(c, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(c);
        set.Add("arrow", std::move(s), false);
    }
    for (int rank = 1; rank <= 4; ++rank) set.Add("CrownBig" + std::to_string(rank), Crown(rank));
}
