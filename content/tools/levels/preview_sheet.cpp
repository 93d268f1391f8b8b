/*
 * Paints a reference sheet of the piece families into a single PNG, with a 200 by 200 slot for
 * each orientation and the family's texts in the left margin. The anchored form of an orientation
 * goes both to the picture and to the corner test, so the mark belongs to the shape on view.
 */
#include "fit.h"
#include "paint.h"
#include "preview.h"

// One row per family: every orientation with its record name; a ring marks the corner where
// the generator can try it, a cross one it never places.
void PieceSheet(const std::string& path, const PieceLooks& looks) {
    const auto& fams = Families();
    const int rowH = 200, colW = 200, left = 190;
    // Four columns make the width 190 + 4 * 200 = 990; each family adds 200 to the height.
    Surface s = NewSurface(left + 4 * colW, 20 + rowH * static_cast<int>(fams.size()));
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_set_source_rgb(cr, 0.20, 0.22, 0.28);
    cairo_paint(cr);
    int zoneCycle = 0;
    for (size_t f = 0; f < fams.size(); ++f) {
        double y = 20 + rowH * static_cast<double>(f);
        Text(cr, fams[f].stem, 16, y + 40, 22, {0.98, 0.93, 0.78});
        Text(cr, fams[f].title, 16, y + 64, 12, {0.85, 0.85, 0.90}, false);
        size_t n = fams[f].rots[0].cells.size();
        Text(cr, std::to_string(n) + (n == 1 ? " cell" : " cells"), 16, y + 84, 12,
             {0.85, 0.85, 0.90}, false);
        for (size_t r = 0; r < fams[f].rots.size(); ++r) {
            const Orientation& o = OnAnchor(fams[f].rots[r]);  // as shipped
            // The counter runs on across families, so the suffixes vary down the sheet: 0, 1 and 2
            // give "1", "2" and "3", 3 gives "123", and 4 goes on with "2".
            std::string suffix = std::to_string(1 + zoneCycle % 3);
            if (zoneCycle % 4 == 3) suffix = "123";
            ++zoneCycle;
            Surface pic = PiecePicture(o, SuffixZones(suffix), looks.Fill(fams[f].stem, suffix));
            double x = left + colW * static_cast<double>(r) + 10;
            cairo_set_source_surface(cr, pic.get(), x, y + 26);
            cairo_paint(cr);
            CornerFit fit = FitCorner(o);
            cairo_set_line_width(cr, 2);
            cairo_set_source_rgb(cr, fit.Placeable() ? 0.5 : 1.0, fit.Placeable() ? 1.0 : 0.4, 0.5);
            // cairo_arc draws a line from any current point to the start of the arc, so an old
            // path must be dropped first.
            cairo_new_path(cr);
            if (fit.Placeable()) {
                cairo_arc(cr, x, y + 26, 6, 0, 6.3);
            } else {
                cairo_move_to(cr, x - 6, y + 20);
                cairo_line_to(cr, x + 6, y + 32);
                cairo_move_to(cr, x + 6, y + 20);
                cairo_line_to(cr, x - 6, y + 32);
            }
            cairo_stroke(cr);
            Text(cr, fams[f].stem + std::to_string(r + 1), x + 14, y + 14, 12, {0.9, 0.9, 0.95},
                 false);
        }
    }
    WritePng(s, path);
}
