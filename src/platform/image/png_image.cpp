/*
 * Reads PNG data into B, G, R rows with optional alpha, writes such rows or plain grey ones as
 * PNG, and checks a PNG's chunks without decoding it. Reading and writing go through a
 * TPngContext, which libpng's callbacks get back as their user pointer: it carries the input
 * position or output vector, the interleaved pixels and the error text. The public functions
 * convert between that interleaved buffer and the separate colour and alpha rows of TImageRows.
 * DecodePng and EncodePng report failure as false, and their callers throw.
 */
#include "platform/image/png_image.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vcl/errors.h"

// libpng reports errors by longjmp: every call into it runs inside a function of plain
// locals whose setjmp catches the jump, and the C++ exception is thrown only after it
// returned. The buffers live in the caller's context, so nothing is skipped by the jump.

namespace {

// Reading uses Data, Size, Pos and Image; writing uses Out. Pixels holds the interleaved rows in
// both directions, and Rows points into it, so Pixels must not be resized once Rows is filled.
struct TPngContext {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    size_t Pos = 0;
    std::vector<uint8_t>* Out = nullptr;
    bool OutOfMemory = false;
    char Error[256] = "";
    TImageRows* Image = nullptr;
    std::vector<uint8_t> Pixels;
    std::vector<png_bytep> Rows;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<TPngContext*>(png_get_error_ptr(png));
    // The text is copied, cut to 255 characters if longer, because the context outlives the png
    // struct and message need not.
    std::snprintf(ctx->Error, sizeof(ctx->Error), "%s", message);
    png_longjmp(png, 1);
}

// Unlike the JPEG reader, warnings are ignored here and decoding goes on.
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep into, size_t length) {
    auto* ctx = static_cast<TPngContext*>(png_get_io_ptr(png));
    // Pos never passes Size, so the subtraction cannot wrap; comparing this way also avoids an
    // overflow in Pos + length.
    if (length > ctx->Size - ctx->Pos) png_error(png, "unexpected end of data");
    std::memcpy(into, ctx->Data + ctx->Pos, length);
    ctx->Pos += length;
}

void OnPngWrite(png_structp png, png_bytep from, size_t length) {
    auto* ctx = static_cast<TPngContext*>(png_get_io_ptr(png));
    // A C++ exception must not travel through libpng's C frames. The flag carries the failure out
    // of the handler, so that the jump in png_error starts only after the catch block has ended.
    try {
        ctx->Out->insert(ctx->Out->end(), from, from + length);
    } catch (...) {
        ctx->OutOfMemory = true;
    }
    if (ctx->OutOfMemory) png_error(png, "out of memory");
}

// Output goes to a vector, so there is nothing to flush; passing a function keeps libpng from
// using its default, which flushes a FILE.
void OnPngFlush(png_structp) {}

bool DecodePng(TPngContext& ctx) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Entered when info could not be allocated, or a second time when OnPngError jumps; both ways
    // the structs are freed here.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &ctx, OnPngRead);
    png_set_user_limits(png, MaxImageSide, MaxImageSide);
    // Caps the memory a single chunk may claim at 16 MiB.
    png_set_chunk_malloc_max(png, 16u << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    // The side limits above do not bound the area: 16384 x 16384 passes them but has 2^28 pixels,
    // over the 2^24 allowed. png_error jumps back to the setjmp above.
    if (!ImageSizeFits(width, height)) png_error(png, "image too large");
    // From here the transforms bring every colour type to 8-bit B, G, R, with a fourth byte where
    // there is alpha. Palette entries are looked up, small grey samples scaled (a 1-bit 1 becomes
    // 255), 16-bit samples cut to their high byte, and grey repeated over three channels.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8 && colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    // Applies the transforms to info, so the channel count and row size read below describe the
    // output, not the file. Transforms have to be requested before this call.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) png_error(png, "unexpected pixel layout");
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected pixel layout");

    ctx.Pixels.resize(rowBytes * height);
    ctx.Rows.resize(height);
    // All rows are needed at once, since png_read_image goes over them several times for an
    // interlaced file.
    for (png_uint_32 y = 0; y < height; ++y) ctx.Rows[y] = ctx.Pixels.data() + y * rowBytes;
    png_read_image(png, ctx.Rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is still refused.
    png_read_end(png, nullptr);

    TImageRows& image = *ctx.Image;
    image.Width = static_cast<int32_t>(width);
    image.Height = static_cast<int32_t>(height);
    // The file's own type, taken before the transforms: a palette image reports 3 and a grey one
    // 0, though both arrive as B, G, R.
    image.ColorType = static_cast<uint8_t>(colorType);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodePng(TPngContext& ctx, png_uint_32 width, png_uint_32 height, int colorType, int level) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &ctx, OnPngWrite, OnPngFlush);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Pixels is in B, G, R order while PNG stores R, G, B. Grey, type 0, lacks the colour bit and
    // has nothing to swap.
    if (colorType & PNG_COLOR_MASK_COLOR) png_set_bgr(png);
    png_write_image(png, ctx.Rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// An empty Error means libpng failed without calling OnPngError, which is taken as a failed
// allocation.
std::string Failure(const char* what, const TPngContext& ctx) {
    return std::string(what) + " (" + (ctx.Error[0] ? ctx.Error : "out of memory") + ")";
}

// Expects ctx.Pixels filled and its size checked by CheckSize, so height is not zero and the
// division is exact: 100 x 50 with alpha is 20000 bytes, 400 a row.
std::vector<uint8_t> Encode(TPngContext& ctx, int32_t width, int32_t height, int colorType,
                            int level) {
    const size_t rowBytes = ctx.Pixels.size() / static_cast<size_t>(height);
    ctx.Rows.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) ctx.Rows[y] = ctx.Pixels.data() + y * rowBytes;
    std::vector<uint8_t> out;
    ctx.Out = &out;
    if (!EncodePng(ctx, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                   colorType, level))
        throw Exception(Failure("Cannot write PNG image", ctx));
    return out;
}

// perPixel is the bytes per pixel of the buffer being checked: a 4 x 2 image needs 24 bytes of
// colour at 3 and 8 of alpha at 1.
void CheckSize(int32_t width, int32_t height, size_t have, size_t perPixel) {
    if (width <= 0 || height <= 0 || !ImageSizeFits(width, height) ||
        have != static_cast<size_t>(width) * height * perPixel)
        throw Exception("Cannot write PNG image (wrong image size)");
}

}  // namespace

TImageRows ReadPNG(const uint8_t* data, size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        throw Exception("Cannot read PNG image (not a PNG file)");
    TImageRows image;
    TPngContext ctx;
    ctx.Data = data;
    ctx.Size = size;
    ctx.Image = &image;
    if (!DecodePng(ctx)) throw Exception(Failure("Cannot read PNG image", ctx));

    const size_t pixels = static_cast<size_t>(image.Width) * image.Height;
    // DecodePng let only 3 or 4 channels and a nonzero size through, so this gives back the
    // channel count exactly.
    const size_t channels = ctx.Pixels.size() / pixels;
    if (channels == 3) {
        // Three channels already have the layout of Bgr, so the buffer is moved, not copied.
        image.Bgr = std::move(ctx.Pixels);
        return image;
    }
    // A palette's transparency still arrives as a fourth byte: it is dropped, as alpha comes
    // from the colour type alone.
    image.Bgr.resize(pixels * 3);
    if (image.HasAlpha()) image.Alpha.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        std::memcpy(&image.Bgr[i * 3], &ctx.Pixels[i * 4], 3);
        if (image.HasAlpha()) image.Alpha[i] = ctx.Pixels[i * 4 + 3];
    }
    return image;
}

std::vector<uint8_t> WritePNG(const TImageRows& image, int level) {
    // Only types 2 and 6 are written. An image read from a grey or palette file keeps its type 0,
    // 4 or 3 and is refused, even though its Bgr rows are complete.
    const bool alpha = image.ColorType == PNG_COLOR_TYPE_RGB_ALPHA;
    if (!alpha && image.ColorType != PNG_COLOR_TYPE_RGB)
        throw Exception("Cannot write PNG image (unsupported colour type)");
    CheckSize(image.Width, image.Height, image.Bgr.size(), 3);
    if (alpha) CheckSize(image.Width, image.Height, image.Alpha.size(), 1);
    TPngContext ctx;
    if (!alpha) {
        ctx.Pixels = image.Bgr;
    } else {
        const size_t pixels = image.Alpha.size();
        // Interleaves the two buffers: pixel 5 takes Bgr bytes 15 to 17 and Alpha byte 5 into
        // bytes 20 to 23.
        ctx.Pixels.resize(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            std::memcpy(&ctx.Pixels[i * 4], &image.Bgr[i * 3], 3);
            ctx.Pixels[i * 4 + 3] = image.Alpha[i];
        }
    }
    return Encode(ctx, image.Width, image.Height, image.ColorType, level);
}

std::vector<uint8_t> WritePNGGrey(int32_t width, int32_t height, const std::vector<uint8_t>& grey,
                                  int level) {
    CheckSize(width, height, grey.size(), 1);
    TPngContext ctx;
    ctx.Pixels = grey;
    return Encode(ctx, width, height, PNG_COLOR_TYPE_GRAY, level);
}

// Checks the signature, each chunk's length and CRC, and that IEND ends the data exactly; trailing
// bytes give false. Pixel data is not inflated, nor the order of chunks checked.
bool PNGChunksIntact(const uint8_t* data, size_t size) {
    constexpr uint8_t Signature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    if (size < sizeof Signature || std::memcmp(data, Signature, sizeof Signature) != 0)
        return false;
    size_t pos = sizeof Signature;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 is the smallest. The
    // length test below keeps pos within size, so size - pos cannot wrap.
    while (size - pos >= 12) {
        const uint8_t* chunk = data + pos;
        const uint32_t length = png_get_uint_32(chunk);
        if (length > size - pos - 12) return false;
        const uint32_t crc = png_get_uint_32(chunk + 8 + length);
        // The CRC covers type and data but not the length field, hence the start at chunk + 4 and
        // the 4 extra bytes.
        if (crc32(crc32(0, nullptr, 0), chunk + 4, length + 4) != crc) return false;
        pos += 12 + size_t(length);
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return pos == size;
    }
    return false;
}
