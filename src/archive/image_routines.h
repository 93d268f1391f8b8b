#pragma once

// The picture conversions of packed image pairs. Each routine reads its input from the start,
// replaces the contents of its output and returns true; when any step fails it returns false
// with the output empty.

#include "platform/image/png_image.h"
#include "platform/vcl/memory_stream.h"

// The PNG's colours as a JPEG at Quality (0..100).
bool PNGToJPEG(const TMemoryStream& Input, int Quality, TMemoryStream& Output);
// The JPEG as a colour PNG without alpha.
bool JPEGToPNG(const TMemoryStream& Input, TMemoryStream& Output);
// An 8-bit grey PNG of the PNG's alpha; a PNG without alpha is opaque, so every grey is 255.
bool PNGAlphaToPNG(const TMemoryStream& Input, TMemoryStream& Output,
                   int PngLevel = PngDefaultCompression);
// Color with an alpha channel taken from the grey image Alpha of the same size.
bool JoinPNGAlpha(const TMemoryStream& Color, const TMemoryStream& Alpha, TMemoryStream& Output);
// PNGToJPEG into Jpeg, then PNGAlphaToPNG into Alpha, from one decoding of Input; Alpha is
// not made when the JPEG fails.
bool SplitPNG(const TMemoryStream& Input, int Quality, TMemoryStream& Jpeg, TMemoryStream& Alpha,
              int PngLevel = PngDefaultCompression);

// JPEGToPNG then JoinPNGAlpha in one step, each input decoded once. Tells which input was at
// fault, so the caller can name it. Joined, when given, receives the joined picture as the
// output PNG decodes.
enum class TJoinResult { Joined, BadColor, BadAlpha };
TJoinResult JoinJPEGAlpha(const TMemoryStream& Jpeg, const TMemoryStream& Alpha,
                          TMemoryStream& Output, int PngLevel = PngDefaultCompression,
                          TImageRows* Joined = nullptr);
