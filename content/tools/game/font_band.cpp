/*
 * Renders a font's glyphs through FreeType into one wide cairo picture and keeps the column where
 * each glyph starts. Rendering takes two passes: the first stores each glyph's coverage in a cell
 * of its own and so finds the widths, the second sizes the picture from their sum and paints fill
 * and halo. The boundary table made in between serves the painting, the measuring of text and the
 * block written for the game, so all three agree on the widths.
 */
#include "font_band.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "codepage.h"

namespace {

// The pad adds one row above and one below the glyphs, which gives the halo room there.
constexpr int kFirstCode = 32, kLastCode = 255, kPad = 1;

// Owns the library handle. It is not copyable, because two owners would release the same handle
// twice.
struct FreeTypeLibrary {
    FT_Library lib = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(lib); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// Owns one face opened from the library. It must be destroyed before that library, since
// FT_Done_FreeType also releases the faces still open.
struct Face {
    FT_Face face = nullptr;
    Face(FT_Library lib, const std::string& file) {
        if (FT_New_Face(lib, file.c_str(), 0, &face))
            throw std::runtime_error("cannot read " + file);
    }
    ~Face() { FT_Done_Face(face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

// One glyph's coverage, cell-sized, before the halo is added.
struct Cell {
    int Width = 0;
    std::vector<float> Cover;
};

}  // namespace

// Adds up the cell widths. With boundaries 0, 4, 9 a space is 4 wide and "!" is 5, so " !" gives
// 9. Bytes below 32 have no cell and add nothing.
int FontBand::Width(const std::string& text) const {
    int w = 0;
    for (const char ch : text) {
        // Where char is signed, codes above 127 would be negative and be skipped as control codes
        // without this cast.
        const int c = static_cast<unsigned char>(ch);
        if (c < kFirstCode) continue;
        w += Bounds[c - 31] - Bounds[c - 32];
    }
    return w;
}

FontBand RenderFontBand(const FontStyle& style) {
    // Declared before the face: locals are destroyed in reverse order, so the face goes first,
    // also when an exception leaves the function.
    FreeTypeLibrary ft;
    Face face(ft.lib, style.FontFile);
    FT_Set_Pixel_Sizes(face.face, 0, style.PixelSize);
    // FreeType gives these metrics in 1/64 pixel, and the shift leaves whole pixels. The descender
    // is negative below the baseline, hence the sign change. An ascent of 13 and a descent of 4
    // give a band 19 rows high.
    const int ascent = static_cast<int>(face.face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face.face->size->metrics.descender >> 6));
    FontBand band;
    band.Name = style.Name;
    band.Height = ascent + descent + 2 * kPad;

    std::vector<Cell> cells;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const char32_t cp = Cp1252ToUnicode(static_cast<uint8_t>(code));
        Cell cell;
        // Codes that draw nothing load the space glyph instead, so they still get an advance to
        // size their cell.
        const bool drawable = cp >= 32 && cp != 127 && cp != 0xA0 && cp != 0xAD;
        if (FT_Load_Char(face.face, drawable ? cp : U' ', FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
            throw std::runtime_error("glyph missing in " + style.FontFile);
        const FT_GlyphSlot g = face.face->glyph;
        // A cell is the glyph's own advance with the pen at its left edge, so that text
        // drawn cell after cell keeps the font's spacing; a pad here would widen some gaps.
        const int advance = static_cast<int>(std::lround(g->advance.x / 64.0));
        const int left = g->bitmap_left, bw = static_cast<int>(g->bitmap.width);
        // At least one column, so a glyph without an advance still has a cell and the boundaries
        // keep rising.
        cell.Width = std::max(1, advance);
        if (cp == 0) cell.Width = std::max(3, advance / 2);  // unused code: a narrow gap
        cell.Cover.assign(static_cast<size_t>(cell.Width) * band.Height, 0.0f);
        if (drawable && cp != U' ')
            for (int y = 0; y < static_cast<int>(g->bitmap.rows); ++y)
                for (int x = 0; x < bw; ++x) {
                    // The baseline lies kPad + ascent rows down, and bitmap_top counts upwards
                    // from it. With ascent 13 and bitmap_top 10 the glyph's first row lands in row
                    // 4.
                    const int cx = left + x, cy = kPad + ascent - g->bitmap_top + y;
                    // Ink that reaches past its own cell is cut off; an unchecked index would
                    // write into another row or outside the vector.
                    if (cx < 0 || cx >= cell.Width || cy < 0 || cy >= band.Height) continue;
                    cell.Cover[cy * cell.Width + cx] =
                        g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
                }
        cells.push_back(std::move(cell));
    }

    int total = 0;
    band.Bounds.push_back(0);
    // Stores the running sum after each cell: widths 4 and 5 give 0, 4, 9. The 224 cells thus
    // yield 225 boundaries, the last being the picture's width.
    for (const Cell& c : cells) band.Bounds.push_back(total += c.Width);
    band.Picture = NewPicture(total, band.Height);
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty call once
    // the writing is done.
    cairo_surface_flush(band.Picture.get());
    unsigned char* data = cairo_image_surface_get_data(band.Picture.get());
    const int stride = cairo_image_surface_get_stride(band.Picture.get());
    const double fr = ((style.Fill >> 16) & 255), fg = ((style.Fill >> 8) & 255),
                 fb = (style.Fill & 255);
    // Named orr because "or" is a reserved word in C++.
    const double orr = ((style.Outline >> 16) & 255), og = ((style.Outline >> 8) & 255),
                 ob = (style.Outline & 255);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // Coverage outside the cell reads as 0, so a halo never takes anything from the
        // neighbouring glyph.
        auto at = [&](int x, int y) {
            return (x < 0 || y < 0 || x >= c.Width || y >= band.Height) ? 0.0f
                                                                        : c.Cover[y * c.Width + x];
        };
        for (int y = 0; y < band.Height; ++y)
            for (int x = 0; x < c.Width; ++x) {
                const double a = at(x, y);
                // The four direct neighbours count in full and the diagonal ones at 0.4, which
                // rounds the halo's corners.
                double halo = std::max({at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)});
                halo = std::max(halo, 0.4 * std::max({at(x - 1, y - 1), at(x + 1, y - 1),
                                                      at(x - 1, y + 1), at(x + 1, y + 1)}));
                // The halo fills only what the glyph leaves uncovered. With coverage 0.25, a full
                // halo and OutlineAlpha 0.6, h is 0.45 and alpha 0.7. An OutlineAlpha of at most 1
                // keeps the sum within 1.
                const double h = halo * style.OutlineAlpha * (1.0 - a);
                const double alpha = a + h;
                // The stride counts bytes, so the row is found on the byte pointer before the
                // cast; the column then steps in whole pixels.
                uint32_t* px = reinterpret_cast<uint32_t*>(data + y * stride) + band.Bounds[i] + x;
                // Colours are stored already multiplied by their alpha. A white fill at coverage
                // 0.25 over a black halo gives 64 per channel, not 255.
                auto ch = [&](double fill, double line) {
                    return static_cast<uint32_t>(std::lround(fill * a + line * h));
                };
                *px = (static_cast<uint32_t>(std::lround(alpha * 255)) << 24) |
                      (ch(fr, orr) << 16) | (ch(fg, og) << 8) | ch(fb, ob);
            }
    }
    cairo_surface_mark_dirty(band.Picture.get());
    return band;
}

std::string FontsDatBlock(const FontBand& band) {
    std::string out = "[font]\r\n[fontsurf] " + band.Name + "\r\n";
    // Twenty boundaries go on each "[sp]" line, so 225 of them make twelve lines, the last with
    // five.
    for (size_t i = 0; i < band.Bounds.size(); i += 20) {
        out += "[sp]";
        for (size_t k = i; k < std::min(band.Bounds.size(), i + 20); ++k)
            out += " " + std::to_string(band.Bounds[k]);
        out += "\r\n";
    }
    return out;
}
