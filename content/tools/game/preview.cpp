/*
 * Composes the art, the fonts and the interface model into 800 by 600 screens and writes each one
 * as a PNG. Each output gets a fresh Screen, and since everything is painted straight onto it, the
 * order of calls is the stacking order: ground first, then any effect, then the window with its
 * controls and lists. Model coordinates are relative to their window, and DrawWindow adds the
 * window's corner before handing them to Picture and Text. A picture or font that cannot be found
 * is left out without an error there, so it shows up as a gap in the preview. The contact sheet
 * bypasses the model and tiles the raw pictures.
 */
#include "preview.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "art.h"

namespace {

// Surface must stay declared before Cr: members are initialised in that order, and Cr is made from
// Surface.
struct Screen {
    SurfacePtr Surface = NewPicture(800, 600);
    ContextPtr Cr = Draw(Surface);
};

void Blend(Screen& s, cairo_surface_t* pic, int x, int y) {
    if (!pic) return;
    cairo_set_source_surface(s.Cr.get(), pic, x, y);
    cairo_paint(s.Cr.get());
}

void Picture(Screen& s, const PreviewInputs& in, const std::string& name, int x, int y) {
    Blend(s, in.Pictures.Find(name), x, y);
}

// As the game draws text: each glyph's columns of the band, tinted fully or not at all.
void Text(Screen& s, const PreviewInputs& in, const std::string& font, const std::string& text,
          int x, int y, long color) {
    // A colour holds red in its low byte, then green, then blue, so 0x0000FF is pure red. A
    // negative colour paints the band's own colours instead.
    const auto it = in.Fonts.find(font);
    if (it == in.Fonts.end()) return;
    const FontBand& band = *it->second;
    cairo_t* cr = s.Cr.get();
    int pen = x;
    for (const char ch : text) {
        // The cast keeps bytes above 127 from turning into negative indexes. Bounds starts at the
        // blank, so "A" (65) spans Bounds[33] to Bounds[34], and byte 255 reads Bounds[224].
        const int c = static_cast<unsigned char>(ch);
        if (c < 32) continue;
        const int left = band.Bounds[c - 32], adv = band.Bounds[c - 31] - left;
        // The first glyph that would pass column 799 ends the text, even if a narrower one after
        // it would fit: at pen 790 an advance of 9 is drawn, one of 10 is not.
        if (pen + adv > 799) break;
        // A cairo clip can only shrink, so without the save and restore the second glyph would be
        // clipped by the first one's box and vanish.
        cairo_save(cr);
        cairo_rectangle(cr, pen, y, adv, band.Height);
        cairo_clip(cr);
        if (color < 0) {
            // Shifting the whole band by -left brings the glyph's first column to the pen; the
            // clip hides its neighbours.
            cairo_set_source_surface(cr, band.Picture.get(), pen - left, y);
            cairo_paint(cr);
        } else {
            cairo_set_source_rgb(cr, (color & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                                 ((color >> 16) & 255) / 255.0);
            // Only the band's alpha counts here, the colour comes wholly from the source set
            // above.
            cairo_mask_surface(cr, band.Picture.get(), pen - left, y);
        }
        cairo_restore(cr);
        pen += adv;
    }
}

// The index is used unchecked, so it must be a valid window. With tab -1 only controls that belong
// to no page are drawn, plus the bookmarks.
void DrawWindow(Screen& s, const PreviewInputs& in, int index, int tab) {
    const UiModel& ui = in.Ui;
    const UiWindow& w = ui.Windows[index];
    const int ox = w.Rect.Left, oy = w.Rect.Top;
    Picture(s, in, w.SurfName, ox, oy);
    for (const UiControl& c : ui.Controls) {
        if (c.Window != index) continue;
        const bool onPage = c.Tab == -1 || c.Tab == tab;
        // For a text block Rect.Right is the step between lines, not an edge: with TextY 10 and
        // Rect.Right 18 the third line starts 46 below the window's top.
        if (c.Kind == 4) {
            if (!onPage) continue;
            const auto lines = TextBlockLines(c.Text);
            for (size_t k = 0; k < lines.size(); ++k)
                Text(s, in, c.Font, lines[k], ox + c.TextX,
                     oy + c.TextY + static_cast<int>(k) * c.Rect.Right, c.TextColor);
            continue;
        }
        // Bookmarks stay visible whichever page is open, so they are exempt from the page test.
        if (!onPage && c.Kind != 5) continue;
        // Show a few checked boxes so that both pictures appear.
        const bool checked =
            (c.Kind == 1 && c.Name != "CBFullScreen") ||
            (c.Kind == 2 && (c.Name == "Music80" || c.Name == "Sound60" || c.Name == "enu.lng"));
        Picture(s, in, c.Images[checked ? 1 : 0], ox + c.Rect.Left, oy + c.Rect.Top);
        // The bookmark of the open page has its caption in white, which marks it among the others.
        const long color = (c.Kind == 5 && c.Tab == tab) ? 0xFFFFFF : c.TextColor;
        Text(s, in, c.Font, c.Text, ox + c.TextX, oy + c.TextY, color);
    }
    for (const UiList& l : ui.Lists) {
        if (l.Window != index) continue;
        Picture(s, in, l.Image, ox + l.Rect.Left, oy + l.Rect.Top);
        Picture(s, in, l.UpImage, ox + l.UpRect.Left, oy + l.UpRect.Top);
        Picture(s, in, l.DownImage, ox + l.DownRect.Left, oy + l.DownRect.Top);
        Picture(s, in, l.TrackImage, ox + l.DownRect.Left, oy + l.UpRect.Bottom);
        const char* items[] = {"autosave", "Evening game", "Level five try", "Max"};
        // The limit of 4 keeps r inside the sample items, however many rows the list has.
        for (int r = 0; r <= l.VisibleRows && r < 4; ++r) {
            const int y = l.Rect.Top + 5 + r * l.LineSpace;
            if (r == 1) Picture(s, in, l.CursorImage, ox + l.Rect.Left, oy + y);
            Text(s, in, l.Font, items[r], ox + l.Rect.Left + 5, oy + y,
                 r == 2 ? l.CursorColor : l.TextColor);
        }
    }
}

// An effect type as it looks `tick` ticks after its start, for the blocks that
// start at a fixed point (the others need pieces or the cursor).
void DrawEffectType(Screen& s, const PreviewInputs& in, const std::string& name, int tick,
                    int atX = -1, int atY = -1) {
    // Reads a coordinate only if it is written as a literal. A missing word, or one starting with
    // "%", returns false and leaves out untouched, and the caller then skips the block.
    auto fixed = [](const EffectBlockText& b, const char* key, int& out) {
        const std::string w = b.Word(key);
        if (w.empty() || w[0] == '%') return false;
        out = b.Int(key, 0);
        return true;
    };
    // The frames of a sprite lie side by side in one picture. Frame numbers start at 1 and wrap
    // round: in a strip 96 wide with 4 frames, frame 3 moves the strip 48 to the left and shows 24
    // columns.
    auto sprite = [&](const std::string& surf, int frames, int frame, double x, double y,
                      double alpha) {
        cairo_surface_t* pic = in.Pictures.Find(surf);
        if (!pic) return;
        const int n = std::max(1, frames), fw = PictureWidth(pic) / n;
        cairo_t* cr = s.Cr.get();
        cairo_save(cr);
        // Clip and source are rounded alike, so that no column of a neighbouring frame shows at
        // the edge.
        cairo_rectangle(cr, std::lround(x), std::lround(y), fw, PictureHeight(pic));
        cairo_clip(cr);
        cairo_set_source_surface(cr, pic, std::lround(x) - fw * ((frame - 1) % n), std::lround(y));
        cairo_paint_with_alpha(cr, alpha / 255.0);
        cairo_restore(cr);
    };
    for (const EffectTypeText& t : in.Effects) {
        if (t.Name != name) continue;
        for (const EffectBlockText& b : t.Blocks) {
            int x = atX, y = atY;
            if (b.Family == "effect") {
                // A caller's point, when given, replaces the block's own; otherwise both
                // coordinates must be literals.
                if (atX < 0 && (!fixed(b, "[shiftx]", x) || !fixed(b, "[shifty]", y))) continue;
                const int frames = b.Int("[framesnumber]", 1),
                          tfc = std::max(1, b.Int("[timeframechange]", 1));
                const int tb = b.Int("[transbegin]", 0), te = b.Int("[transend]", 0);
                const int ramp = b.Int("[timetranschange]", 0);
                // Opacity runs in a straight line from tb to te and then stays at te. From 0 to
                // 255 over 250 ticks, tick 125 gives 127.5. Without a ramp it stays at tb.
                const double alpha =
                    ramp > 0 ? tb + (te - tb) * std::min(1.0, tick / double(ramp)) : tb;
                sprite(b.Word("[surfname]"), frames, 1 + (tick / tfc) % std::max(1, frames), x, y,
                       alpha);
            } else if (b.Family == "round") {
                // A ring always needs its own literal centre; atX and atY are overwritten here.
                if (!fixed(b, "[roundsx]", x) || !fixed(b, "[roundsy]", y)) continue;
                const int num = b.Int("[roundnum]", 0), ttm = std::max(1, b.Int("[roundttm]", 1));
                const int tb = b.Int("[roundtb]", 0), te = b.Int("[roundte]", 0),
                          ttc = std::max(1, b.Int("[roundttc]", 1));
                // A cosine wave that starts at tb, reaches te after half of ttc and returns: with
                // tb 50, te 250 and ttc 100 it is 50 at tick 0, 150 at 25 and 250 at 50.
                const double alpha =
                    (std::cos(2 * M_PI * tick / ttc - M_PI) * (te - tb) + tb + te) / 2;
                for (int k = 1; k <= num; ++k) {
                    // The sprites are spread evenly over an ellipse and go round once in ttm
                    // ticks, the first starting left of the centre. The direction multiplies the
                    // whole angle, so -1 mirrors the motion.
                    const double a = (2 * M_PI * tick / ttm - M_PI + 2 * M_PI * (k - 1) / num) *
                                     b.Int("[rounddir]", 1);
                    sprite(b.Word("[roundsurfname]"), b.Int("[roundframen]", 1), 1,
                           x + std::cos(a) * b.Int("[roundar]", 0),
                           y + std::sin(a) * b.Int("[roundbr]", 0), alpha);
                }
            }
        }
    }
}

void Save(const Screen& s, const std::string& file) {
    // Pending drawing has to reach the surface before its pixels are read.
    cairo_surface_flush(s.Surface.get());
    if (cairo_surface_write_to_png(s.Surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file);
}

// The map and the levels live in the level archive: windows that open over them are drawn
// here over a plain ground. The game checker draws those screens as the game shows them.
void PlainGround(Screen& s) {
    cairo_set_source_rgb(s.Cr.get(), 0.10, 0.13, 0.17);
    cairo_paint(s.Cr.get());
}

}  // namespace

void WritePreviews(const PreviewInputs& in, const std::string& folder, const std::string& tag) {
    const UiModel& ui = in.Ui;
    // Tells what lies under a window: 0 the start picture, 1 the map, 2 anything else. Only 0 is
    // told apart below, so a new window that opens over the start picture must be named here or it
    // gets the plain ground.
    const auto under = [&](const std::string& window) {
        if (window == "StartMenuWindow" || window == "HelpWindow" || window == "GameOptions" ||
            window == "SelectLanguageWindow" || window == "HighScoresWindow" ||
            window == "LoadGameWindow" || window == "ConnectErrorWindow" ||
            window == "ClearHighScoreSureDialog")
            return 0;
        if (window == "LevelMapWindow" || window == "LevelMapMenuWindow") return 1;
        return 2;
    };
    for (size_t i = 0; i < ui.Windows.size(); ++i) {
        Screen s;
        const int state = under(ui.Windows[i].Name);
        if (state == 0)
            Picture(s, in, "StartWindow", 0, 0);
        else
            PlainGround(s);
        // The page of the first bookmark in control order is shown; -1 means the window has no
        // pages.
        int firstTab = -1;
        for (const UiControl& c : ui.Controls)
            if (c.Window == static_cast<int>(i) && c.Kind == 5) {
                firstTab = c.Tab;
                break;
            }
        if (ui.Windows[i].Name == "LevelMapWindow") {
            // The keys include their brackets. A missing one makes at() throw, and the position
            // must hold at least two numbers.
            const auto& p = ui.Positions.at("[statusbarpos]");
            DrawWindow(s, in, static_cast<int>(i), firstTab);
            Text(s, in, "azbuka", ui.StatusTexts.at("[mayclick]"), p[0], p[1], ui.StatusBarColor);
        } else {
            DrawWindow(s, in, static_cast<int>(i), firstTab);
        }
        Save(s, folder + "/" + tag + "-" + ui.Windows[i].Name + ".png");
        if (firstTab >= 0) {
            Screen page;
            Picture(page, in, "StartWindow", 0, 0);
            DrawWindow(page, in, static_cast<int>(i), firstTab + 1);
            Save(page, folder + "/" + tag + "-" + ui.Windows[i].Name + "-2.png");
        }
    }
    Screen menu;
    Picture(menu, in, "StartWindow", 0, 0);
    // Drawn before the window, so that the menu covers the effect.
    DrawEffectType(menu, in, "StartMenuEffect", 125);
    DrawWindow(menu, in, ui.IndexOfWindow("StartMenuWindow"), -1);
    Save(menu, folder + "/" + tag + "-StartMenuEffect.png");

    Screen loading;
    Picture(loading, in, "StartWindow", 0, 0);
    const UiProgress& p = ui.Progress;
    Picture(loading, in, p.WindowSurf, p.PosX, p.PosY);
    Text(loading, in, p.Font, p.Text, p.PosX + p.TextX, p.PosY + p.TextY, p.Color);
    const int seg = PictureWidth(in.Pictures.Find(p.SegmentSurf));
    // Segments are laid edge to edge from the bar's left: 10 wide, the last of them starts at 230.
    for (int k = 0; k < 24; ++k)
        Picture(loading, in, p.SegmentSurf, p.PosX + p.Bar.Left + k * seg, p.PosY + p.Bar.Top);
    Save(loading, folder + "/" + tag + "-Loading.png");
}

void WriteContactSheet(const PictureSet& pictures, const std::string& file) {
    Screen sheet;
    sheet.Surface = NewPicture(1200, 2000);
    // The context must be made again after the surface is replaced, since the old one still draws
    // on the small surface and keeps its own reference to it.
    sheet.Cr = Draw(sheet.Surface);
    cairo_t* cr = sheet.Cr.get();
    // A checkerboard shows where the pictures are clear.
    for (int y = 0; y < 2000; y += 16)
        for (int x = 0; x < 1200; x += 16) {
            cairo_rectangle(cr, x, y, 16, 16);
            const double v = ((x + y) / 16) % 2 ? 0.55 : 0.45;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_fill(cr);
        }
    // Small pictures first, so that the sprites are not lost among the panels.
    std::vector<std::string> names = pictures.Names();
    // The stable sort keeps pictures of equal height in their listed order.
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return PictureHeight(pictures.Find(a)) < PictureHeight(pictures.Find(b));
    });
    int x = 4, y = 4, row = 0;
    for (const std::string& name : names) {
        cairo_surface_t* pic = pictures.Find(name);
        // Larger pictures are cropped. At 1190 wide a picture starting at 4 ends at 1194, so it
        // always fits on a fresh row.
        const int w = std::min(PictureWidth(pic), 1190), h = std::min(PictureHeight(pic), 300);
        if (name == "StartWindow") continue;
        // A new row starts below the tallest picture of the row just finished, with a gap of 6.
        if (x + w > 1196) {
            x = 4;
            y += row + 6;
            row = 0;
        }
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, pic, x, y);
        cairo_paint(cr);
        cairo_restore(cr);
        x += w + 6;
        row = std::max(row, h);
    }
    cairo_surface_flush(sheet.Surface.get());
    cairo_surface_write_to_png(sheet.Surface.get(), file.c_str());
}
