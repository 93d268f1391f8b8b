/*
 * Turns JPEG data in memory into top-down B, G, R rows and back. ReadJPEG and WriteJPEG check
 * their arguments, set up a context that holds the libjpeg struct beside its error state, and hand
 * it to a bool worker that makes the libjpeg calls. The worker destroys the libjpeg struct before
 * it returns; on false the context's Message holds the reason, which the public function throws as
 * Exception. Each call has a context of its own, so calls share no state.
 */
#include "platform/image/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/vcl/errors.h"

// libjpeg's own error exit ends the process; ours jumps back to the frame that called into
// the library, which cleans up and returns, and the exception is thrown from plain C++.
// Warnings (corrupt or truncated data) count as errors: a damaged picture is reported, not
// shown half grey.

namespace {

// Manager has to stay the first member: libjpeg only knows the jpeg_error_mgr, and OnJpegError
// casts that pointer back to the whole struct.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

// libjpeg passes level -1 for a warning and 0 or more for trace messages, so only warnings abort
// and traces are dropped.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) OnJpegError(info);
}

void InstallHandlers(TJpegError& error) {
    // Fills in the whole handler table, so the two replacements must follow it; format_message
    // stays the library's own.
    jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    error.Manager.emit_message = OnJpegMessage;
}

struct TJpegDecode {
    jpeg_decompress_struct Info;
    TJpegError Error;
    TImageRows* Image = nullptr;
};

bool DecodeJpeg(TJpegDecode& ctx, const uint8_t* data, size_t size) {
    InstallHandlers(ctx.Error);
    ctx.Info.err = &ctx.Error.Manager;
    // Set before the struct is created, as creating it can already fail. A later error comes back
    // here with a nonzero value and Message filled in.
    if (setjmp(ctx.Error.Jump)) {
        jpeg_destroy_decompress(&ctx.Info);
        return false;
    }
    jpeg_create_decompress(&ctx.Info);
    jpeg_mem_src(&ctx.Info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&ctx.Info, TRUE);
    // The header gives the size, and checking it here keeps a huge claimed size from reaching
    // jpeg_start_decompress or the resize below.
    if (!ImageSizeFits(ctx.Info.image_width, ctx.Info.image_height)) {
        std::snprintf(ctx.Error.Message, sizeof(ctx.Error.Message), "image too large");
        jpeg_destroy_decompress(&ctx.Info);
        return false;
    }
    // Must lie between reading the header, which sets a default output colour space, and starting.
    // JCS_EXT_BGR is a libjpeg-turbo extension.
    ctx.Info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&ctx.Info);
    if (ctx.Info.output_components != 3) {
        std::snprintf(ctx.Error.Message, sizeof(ctx.Error.Message), "unexpected pixel layout");
        jpeg_destroy_decompress(&ctx.Info);
        return false;
    }
    TImageRows& image = *ctx.Image;
    image.Width = static_cast<int32_t>(ctx.Info.output_width);
    image.Height = static_cast<int32_t>(ctx.Info.output_height);
    image.ColorType = 2;
    image.Bgr.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    // The library advances output_scanline itself. At width 100, scanline 2 is written at byte 2 *
    // 100 * 3 = 600.
    while (ctx.Info.output_scanline < ctx.Info.output_height) {
        JSAMPROW row =
            image.Bgr.data() + static_cast<size_t>(ctx.Info.output_scanline) * image.Width * 3;
        jpeg_read_scanlines(&ctx.Info, &row, 1);
    }
    jpeg_finish_decompress(&ctx.Info);
    jpeg_destroy_decompress(&ctx.Info);
    return true;
}

struct TJpegEncode {
    jpeg_compress_struct Info;
    TJpegError Error;
    // Allocated by the library with malloc, hence std::free in WriteJPEG; Size is final only after
    // jpeg_finish_compress.
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
};

bool EncodeJpeg(TJpegEncode& ctx, const TImageRows& image, int quality) {
    InstallHandlers(ctx.Error);
    ctx.Info.err = &ctx.Error.Manager;
    if (setjmp(ctx.Error.Jump)) {
        jpeg_destroy_compress(&ctx.Info);
        return false;
    }
    jpeg_create_compress(&ctx.Info);
    jpeg_mem_dest(&ctx.Info, &ctx.Buffer, &ctx.Size);
    ctx.Info.image_width = static_cast<JDIMENSION>(image.Width);
    ctx.Info.image_height = static_cast<JDIMENSION>(image.Height);
    ctx.Info.input_components = 3;
    ctx.Info.in_color_space = JCS_EXT_BGR;
    // Derives its settings from in_color_space, so that comes first, and resets the quality, so
    // jpeg_set_quality comes after.
    jpeg_set_defaults(&ctx.Info);
    jpeg_set_quality(&ctx.Info, quality, TRUE);
    jpeg_start_compress(&ctx.Info, TRUE);
    while (ctx.Info.next_scanline < ctx.Info.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row =
            const_cast<JSAMPROW>(image.BgrRow(static_cast<int32_t>(ctx.Info.next_scanline)));
        jpeg_write_scanlines(&ctx.Info, &row, 1);
    }
    jpeg_finish_compress(&ctx.Info);
    jpeg_destroy_compress(&ctx.Info);
    return true;
}

}  // namespace

TImageRows ReadJPEG(const uint8_t* data, size_t size) {
    if (!data || size == 0) throw Exception("Cannot read JPEG image (no data)");
    TImageRows image;
    TJpegDecode ctx;
    ctx.Image = &image;
    if (!DecodeJpeg(ctx, data, size))
        throw Exception(std::string("Cannot read JPEG image (") + ctx.Error.Message + ")");
    return image;
}

std::vector<uint8_t> WriteJPEG(const TImageRows& image, int quality) {
    // A negative side becomes 0, which ImageSizeFits refuses, instead of wrapping to a huge
    // unsigned value. A 10 x 4 image must bring exactly 120 bytes.
    if (!ImageSizeFits(static_cast<uint64_t>(std::max(image.Width, 0)),
                       static_cast<uint64_t>(std::max(image.Height, 0))) ||
        image.Bgr.size() != static_cast<size_t>(image.Width) * image.Height * 3)
        throw Exception("Cannot write JPEG image (wrong image size)");
    TJpegEncode ctx;
    const bool done = EncodeJpeg(ctx, image, std::clamp(quality, 0, 100));
    std::vector<uint8_t> out;
    if (done) out.assign(ctx.Buffer, ctx.Buffer + ctx.Size);
    std::free(ctx.Buffer);
    if (!done) throw Exception(std::string("Cannot write JPEG image (") + ctx.Error.Message + ")");
    return out;
}
