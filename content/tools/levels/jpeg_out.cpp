/*
 * Repacks a Cairo image surface into tightly packed three-byte rows, encodes them as JPEG in
 * memory and saves the result to a path.
 */
#include "jpeg_out.h"

#include <cstdint>
#include <vector>

#include "platform/image/jpeg_image.h"
#include "platform/vcl/memory_stream.h"

void WriteJpeg(const Surface& s, const std::string& path, int quality) {
    // Cairo may still hold pending drawing, so it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(s.get());
    const int w = cairo_image_surface_get_width(s.get()),
              h = cairo_image_surface_get_height(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());

    // Cairo's words hold B, G, R in their low three bytes, the order of the game's rows.
    TImageRows image;
    image.Width = w;
    image.Height = h;
    image.Bgr.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, as Cairo may pad them. Shifting by 0, 8 and 16 bits then picks
        // out B, G and R.
        const auto* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                image.Bgr[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint8_t>(px[x] >> (8 * c));
    }

    const std::vector<uint8_t> jpeg = WriteJPEG(image, quality);
    TMemoryStream out;
    out.Write(jpeg.data(), static_cast<int64_t>(jpeg.size()));
    out.SaveToFile(path);
}
