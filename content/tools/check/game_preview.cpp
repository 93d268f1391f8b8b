// A picture of a level solved by the game's own generator: the background, every piece's
// own picture at its place, and the pieces' outlines, so a person can see what a player
// is asked to rebuild.
#include <cairo.h>

#include <memory>

#include "check.h"

namespace {

// Width and height of the picture. Pieces are drawn at their own coordinates with no shift or
// scale, so what lies beyond this is cut off.
constexpr int Side = 600;

struct TCairoSurface {
    void operator()(cairo_surface_t* S) const { cairo_surface_destroy(S); }
};
struct TCairo {
    void operator()(cairo_t* Cr) const { cairo_destroy(Cr); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TCairoSurface>;

// Decoded rows as a premultiplied cairo image.
TSurfacePtr ToCairo(const TImageRows& Image) {
    TSurfacePtr S(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Image.Width, Image.Height));
    // Cairo wants a flush before its pixels are written directly and mark_dirty afterwards;
    // otherwise it may work from stale contents.
    cairo_surface_flush(S.get());
    uint8_t* Data = cairo_image_surface_get_data(S.get());
    const int Stride = cairo_image_surface_get_stride(S.get());
    for (int32_t y = 0; y < Image.Height; ++y) {
        const uint8_t* Bgr = Image.BgrRow(y);
        // Rows are found through the stride, in bytes, as cairo may pad them beyond 4 x Width.
        uint32_t* Row = reinterpret_cast<uint32_t*>(Data + size_t(y) * size_t(Stride));
        for (int32_t x = 0; x < Image.Width; ++x) {
            const uint32_t A = Image.HasAlpha() ? Image.AlphaRow(y)[x] : 255;
            // Scales a colour by alpha, rounded to nearest: 200 at alpha 128 gives (25600 + 127) /
            // 255 = 100. The result never exceeds A, as premultiplied pixels require, and alpha
            // 255 leaves V unchanged.
            auto Pre = [&](uint8_t V) { return (uint32_t(V) * A + 127) / 255; };
            // ARGB32 is a 32-bit word in native byte order, so shifts place the channels right on
            // any machine. The source bytes run blue, green, red.
            Row[x] = (A << 24) | (Pre(Bgr[3 * x + 2]) << 16) | (Pre(Bgr[3 * x + 1]) << 8) |
                     Pre(Bgr[3 * x]);
        }
    }
    cairo_surface_mark_dirty(S.get());
    return S;
}

// Only adds a closed path; the caller strokes it. Vertices are relative to the piece, so its
// position is added to each.
void Polygon(cairo_t* Cr, const TFishka& P, const TFishkaPolygon& Poly) {
    for (int k = 0; k < Poly.VertexCount; ++k) {
        const double X = P.X + Poly.Vertices[size_t(k)].X, Y = P.Y + Poly.Vertices[size_t(k)].Y;
        k == 0 ? cairo_move_to(Cr, X, Y) : cairo_line_to(Cr, X, Y);
    }
    cairo_close_path(Cr);
}

}  // namespace

// Background, types, name and rules come from the level loaded in C.Form, so Solution must belong
// to that level. Later drawing covers earlier: background, piece pictures, edges, title.
void DrawGamePreview(const TChecker& C, const TFishkaArray& Solution, const std::string& Path) {
    const TDDForm& F = C.Form;
    TSurfacePtr Target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side));
    std::unique_ptr<cairo_t, TCairo> Owner(cairo_create(Target.get()));
    cairo_t* Cr = Owner.get();
    cairo_set_source_rgb(Cr, 0.12, 0.13, 0.16);
    cairo_paint(Cr);
    if (const TImageRows* Back = C.Picture(F.Level.Background)) {
        TSurfacePtr B = ToCairo(*Back);
        // Cairo holds its own reference to the source surface, so B may be released at the end of
        // the block.
        cairo_set_source_surface(Cr, B.get(), 4, 4);
        cairo_paint(Cr);
    }
    for (const TFishka& P : Solution)
        if (const TImageRows* Image = C.Picture(F.FishkaTypeOf(P.Type).Image)) {
            TSurfacePtr S = ToCairo(*Image);
            cairo_set_source_surface(Cr, S.get(), P.X, P.Y);
            cairo_paint(Cr);
        }
    // Cell edges faintly, then each piece's outline: where two of its own cells meet the
    // faint line stays, so the pieces stand out.
    cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
    // A separate pass after all pictures, so that no neighbour's picture covers an outline already
    // drawn.
    for (const TFishka& P : Solution) {
        const TFishkaType& T = F.FishkaTypeOf(P.Type);
        cairo_set_source_rgba(Cr, 0, 0, 0, 0.3);
        cairo_set_line_width(Cr, 1);
        for (int p = 0; p < T.Count; ++p) {
            Polygon(Cr, P, T.Polygons[size_t(p)]);
            cairo_stroke(Cr);
        }
        cairo_set_source_rgba(Cr, 0.05, 0.05, 0.08, 0.9);
        cairo_set_line_width(Cr, 2.5);
        for (int p = 0; p < T.Count; ++p) {
            const TFishkaPolygon& A = T.Polygons[size_t(p)];
            for (int k = 0; k < A.VertexCount; ++k) {
                const TVertex U = A.Vertices[size_t(k)];
                // The remainder joins the last vertex to the first: with 4 vertices, edge 3 runs
                // from vertex 3 to vertex 0.
                const TVertex V = A.Vertices[size_t((k + 1) % A.VertexCount)];
                bool Inner = false;  // the same edge, the other way round, in another polygon
                for (int q = 0; q < T.Count && !Inner; ++q) {
                    const TFishkaPolygon& B = T.Polygons[size_t(q)];
                    for (int m = 0; m < B.VertexCount && q != p; ++m) {
                        const TVertex X = B.Vertices[size_t(m)];
                        const TVertex Y = B.Vertices[size_t((m + 1) % B.VertexCount)];
                        // Polygons that turn the same way run along a shared edge in opposite
                        // directions: (0,0) to (40,0) in one is (40,0) to (0,0) in the other. Both
                        // ends must match exactly; an edge shared only in part is still drawn.
                        Inner = Inner || (X.X == V.X && X.Y == V.Y && Y.X == U.X && Y.Y == U.Y);
                    }
                }
                if (Inner) continue;
                cairo_move_to(Cr, P.X + U.X, P.Y + U.Y);
                cairo_line_to(Cr, P.X + V.X, P.Y + V.Y);
                cairo_stroke(Cr);
            }
        }
    }
    const std::string Title = F.Level.Name + ": " + std::to_string(Solution.size()) + " pieces, " +
                              std::to_string(F.Level.Rules.size()) + " rules";
    cairo_select_font_face(Cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(Cr, 16);
    cairo_set_source_rgb(Cr, 1, 1, 1);
    // For text this point is the left end of the baseline, not the top corner.
    cairo_move_to(Cr, 12, 24);
    cairo_show_text(Cr, Title.c_str());
    cairo_surface_flush(Target.get());
    // Cairo makes no folders; CheckLevels creates the preview folder before any level is drawn.
    cairo_surface_write_to_png(Target.get(), Path.c_str());
}
