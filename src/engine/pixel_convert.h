#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/image/image_rows.h"

// One decoded row of B, G, R bytes into a locked surface row of the given format. The PNG
// and the bitmap (JPEG) conversions differ only at 16 bits: the PNG one never writes a zero
// channel and goes through the masks.
void ConvertPNGRow(uint8_t* Dst, const uint8_t* Bgr, int32_t Count, const DDPIXELFORMAT& Format);
void ConvertBitmapRow(uint8_t* Dst, const uint8_t* Bgr, int32_t Count, const DDPIXELFORMAT& Format);

// The rows of a decoded PNG into the surface as the PNG conversion writes them; false when the
// surface cannot be locked.
bool WritePNGPixels(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Png);
