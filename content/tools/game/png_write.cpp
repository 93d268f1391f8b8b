/*
 * Writes a cairo picture as an 8-bit RGBA PNG through libpng. All pixels are converted into one
 * tightly packed buffer before the file is opened, and the rows are then handed over from top to
 * bottom. A file that will not open and an error inside libpng both end as a runtime_error.
 */
#include "png_write.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePngWithAlpha(cairo_surface_t* picture, const std::string& file) {
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture),
              h = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);

    // Cairo keeps premultiplied B, G, R, A words; PNG wants straight R, G, B, A bytes.
    std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found by stride, since cairo may pad them; the output buffer has no
            // padding.
            const uint32_t px = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            const unsigned a = px >> 24;
            unsigned char* out = &rows[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (px >> (16 - 8 * c)) & 255;
                // Adding a / 2 rounds to the nearest value: v = 64 with a = 128 gives (16320 + 64)
                // / 128 = 128. Clear pixels become 0, which avoids dividing by zero, and min()
                // keeps the result within a byte.
                out[c] =
                    static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            }
            out[3] = static_cast<unsigned char>(a);
        }

    std::unique_ptr<FILE, FileClose> f(std::fopen(file.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot start libpng for " + file);
    }
    // libpng reports errors by jumping back to this point. rows and f are made before it, so the
    // throw still frees the buffer and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + file);
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}
