#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces.h"

// Drawing helpers shared by every picture of the level data. Pictures are cairo ARGB32 surfaces;
// nothing drawn on a board is pure black, since black is the board pictures' colour key.

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface NewSurface(int w, int h);
Context NewContext(const Surface& s);
void WritePng(const Surface& s, const std::string& path);

struct Rgb {
    double r, g, b;
};

// The three zones: light amber and plain, mid teal with stripes, dark violet with dots.
Rgb ZoneColour(int zone);
// Fills the current path (kept) with the zone's colour and pattern, scaled in brightness.
void FillZone(cairo_t* cr, int zone, double light, double patternScale = 1.0);

void PolyPath(cairo_t* cr, const Poly& p, double dx, double dy, double scale = 1.0);

enum class CellLook { Tile, Prompt };
// One board cell of one zone, drawn entirely inside its own polygon.
void DrawCell(cairo_t* cr, const Poly& p, const std::vector<int>& zones, CellLook look,
              double dx = 0.5, double dy = 0.5, double scale = 1.0);

// The fill colours of the pieces; a look index outside them wraps around.
Rgb PieceColour(int look);
int PieceColourCount();
// A piece: one fill over all its cells, faint seams between them, a dark rim with a light line
// within on its outside, and a disc in the colours of the zones it may lie on.
void DrawPiece(cairo_t* cr, const Orientation& o, const std::vector<int>& zones, Rgb fill,
               double dx, double dy, double scale);

Surface PiecePicture(const Orientation& o, const std::vector<int>& zones, Rgb fill);
Surface TilePicture(int shape, int zone, bool prompt);
Surface RuleIcon(const Orientation& o, const std::vector<int>& zones, Rgb fill);
Surface HintPicture(const std::vector<int>& zones);

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb c,
          bool bold = true, bool centre = false);
