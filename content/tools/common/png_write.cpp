/*
 * Turns a cairo picture into a PNG file by way of the game's own image rows. Each pixel is split
 * into colour and alpha and its colour divided by the alpha, then the rows are encoded in memory
 * and saved in one go. The surface itself is only read.
 */
#include "png_write.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/image/png_image.h"
#include "platform/vcl/memory_stream.h"

void WritePngWithAlpha(cairo_surface_t* picture, const std::string& file) {
    // Drawing still pending in cairo must reach the memory before the pixels are read directly.
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture),
              h = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);

    // Cairo keeps premultiplied B, G, R, A words; the game's rows are straight B, G, R bytes
    // beside a row of alpha.
    TImageRows image;
    image.Width = w;
    image.Height = h;
    image.ColorType = 6;
    image.Bgr.resize(static_cast<size_t>(w) * h * 3);
    image.Alpha.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found through the stride, which may be larger than the width times four.
            const uint32_t px = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const unsigned a = px >> 24;
            const size_t i = static_cast<size_t>(y) * w + x;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (px >> (8 * c)) & 255;
                // Undoes the premultiplying, rounded to nearest: v = 64 with a = 128 gives (16320
                // + 64) / 128 = 128. Zero alpha would divide by zero, so it yields black, and the
                // cap keeps a colour above its alpha within a byte.
                image.Bgr[i * 3 + c] =
                    static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            }
            image.Alpha[i] = static_cast<uint8_t>(a);
        }

    const std::vector<uint8_t> png = WritePNG(image);
    TMemoryStream out;
    out.Write(png.data(), static_cast<int64_t>(png.size()));
    out.SaveToFile(file);
}
