#include "jpeg_out.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// libjpeg's errors leave by a long jump back to the call, never by an exception through C.
struct ErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

[[noreturn]] void JpegError(j_common_ptr c) {
    std::longjmp(reinterpret_cast<ErrorJump*>(c->err)->back, 1);
}

}  // namespace

void WriteJpeg(const Surface& s, const std::string& path, int quality) {
    cairo_surface_flush(s.get());
    int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    jpeg_compress_struct c{};
    ErrorJump err{};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegError;
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&c);
        throw std::runtime_error("cannot encode " + path);
    }
    jpeg_create_compress(&c);
    {
        jpeg_stdio_dest(&c, f.get());
        c.image_width = static_cast<JDIMENSION>(w);
        c.image_height = static_cast<JDIMENSION>(h);
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, quality, TRUE);
        jpeg_start_compress(&c, TRUE);
        for (int y = 0; y < h; ++y) {
            const auto* px =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<unsigned char>(px[x] >> 16);
                row[3 * x + 1] = static_cast<unsigned char>(px[x] >> 8);
                row[3 * x + 2] = static_cast<unsigned char>(px[x]);
            }
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&c, &r, 1);
        }
        jpeg_finish_compress(&c);
    }
    jpeg_destroy_compress(&c);
}
