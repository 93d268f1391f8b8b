#pragma once

#include <string>

#include "paint.h"

// Writes a picture as a baseline JPEG (its alpha is dropped).
void WriteJpeg(const Surface& s, const std::string& path, int quality = 90);
