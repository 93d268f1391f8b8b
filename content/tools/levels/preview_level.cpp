/*
 * Writes one PNG with the solved level on the left, the same level with its pieces scattered on
 * the right, and a caption of its figures below. Both halves start from the same field drawing,
 * shifted sideways by an offset, and the pieces are painted over it. Records and suffixes arrive
 * as indices, so they must refer to the tables the solver used.
 */
#include "paint.h"
#include "preview.h"
#include "tables.h"
#include "ui_pictures.h"

namespace {

void Blit(cairo_t* cr, const Surface& s, double x, double y) {
    cairo_set_source_surface(cr, s.get(), x, y);
    cairo_paint(cr);
}

void DrawField(cairo_t* cr, double ox, int level, const Board& board) {
    Blit(cr, FieldBackground(level), ox + FieldLeft, FieldTop);
    // The two lists run in parallel: cells[i] is an index into FieldCells and zones[i] is the zone
    // of that same cell.
    for (size_t i = 0; i < board.cells.size(); ++i) {
        const Poly& c = FieldCells()[board.cells[i]];
        Surface t = TilePicture(c.shape, board.zones[i], false);
        Blit(cr, t, ox + c.Anchor().x, c.Anchor().y);
    }
}

}  // namespace

void LevelPreview(const std::string& path, const LevelSpec& spec, int level, const Board& board,
                  const Solution& s, const std::vector<Loose>& loose, const PieceLooks& looks) {
    // A field ends at x = 592, so the second one spans 604 to 1192 of the 1200 pixels.
    const double gap = 600;
    Surface out = NewSurface(1200, 640);
    Context c = NewContext(out);
    cairo_t* cr = c.get();
    cairo_set_source_rgb(cr, 0.55, 0.48, 0.36);
    cairo_paint(cr);
    std::vector<PieceRecord> recs = PieceRecords();
    DrawField(cr, 0, level, board);
    for (const PlacedPiece& p : s.pieces) {
        const std::string& suffix = ZoneSuffixes()[p.suffix];
        Surface pic = PiecePicture(recs[p.record].Shape(), SuffixZones(suffix),
                                   looks.Fill(Families()[recs[p.record].family].stem, suffix));
        // Drawing at pos instead could leave the piece up to 16 pixels off its cells on either
        // axis, the slack the solver allows.
        Blit(cr, pic, p.exact.x, p.exact.y);
    }
    DrawField(cr, gap, level, board);
    for (const Loose& l : loose) {
        const std::string& suffix = ZoneSuffixes()[l.suffix];
        Surface pic = PiecePicture(recs[l.record].Shape(), SuffixZones(suffix),
                                   looks.Fill(Families()[recs[l.record].family].stem, suffix));
        Blit(cr, pic, gap + l.pos.x, l.pos.y);
    }
    int weighted = 0;
    for (const PlacedPiece& p : s.pieces) weighted += p.weighted;
    std::string caption = std::to_string(level + 1) + ". " + spec.name + "   " +
                          std::to_string(board.cells.size()) + " cells, " +
                          std::to_string(s.pieces.size()) + " pieces (" + std::to_string(weighted) +
                          " weighted), rules " + std::to_string(spec.rules) + ", music " +
                          spec.music + (s.complete ? "" : "   INCOMPLETE");
    Text(cr, caption, 10, 624, 15, {0.1, 0.08, 0.06});
    WritePng(out, path);
}
