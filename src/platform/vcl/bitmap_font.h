#pragma once

#include <cstdint>

// A tiny built-in font for the progress window: glyphs of 3 x 5 dots, drawn at Scale.
// Lower-case letters show as capitals; a character without a glyph shows as a box.

// Bits 14..0 hold the rows top to bottom, three dots each, the leftmost dot highest.
uint16_t GlyphOf(char C);
// The advance of one character at Scale, spacing included.
inline int GlyphAdvance(int Scale) { return 4 * Scale; }
inline int GlyphHeight(int Scale) { return 5 * Scale; }
