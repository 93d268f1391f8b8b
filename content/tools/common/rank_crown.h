#pragma once

#include <cairo.h>

// The one picture of a rank, 1 to 4, wherever the game shows one: a crown of the rank's metal
// with one jewel per rank, so the rank reads without its colour too. Drawn in a frame of
// 100 x 90 from the origin; scale the context for other sizes.
void DrawRankCrown(cairo_t* cr, int rank);
