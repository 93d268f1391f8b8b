// PNG output that always carries alpha (colour type 6): the game's blend draws
// nothing from a picture without it, and cairo's own writer drops the alpha
// of pictures that happen to be opaque.
#pragma once

#include <cairo.h>

#include <string>

// Throws std::runtime_error when the file cannot be written.
void WritePngWithAlpha(cairo_surface_t* picture, const std::string& file);
