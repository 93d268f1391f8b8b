/*
 * Checks the PNG reader and writer against each other and the reader against files assembled chunk
 * by chunk. Colours supplies rows for WritePNG, while MakePng uses Chunk and PutBig32 to build
 * files of other depths and colour types, or with sizes their data cannot back. ReadError turns a
 * refusal into its text, so the tests of bad files can compare strings. Pixel rows are in blue,
 * green, red order, with alpha kept apart.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutBig32(Bytes& out, uint32_t v) {
    // PNG numbers have the highest byte first: 0x01020304 goes out as 1, 2, 3, 4. The shift must
    // be signed, because the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the body alone, but the checksum covers the type and the body, which is why
// the two are joined before crc32 runs. The type must have at least four characters.
void Chunk(Bytes& out, const char* type, const Bytes& body) {
    PutBig32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG put together by hand, so the kinds our writer never makes can be read.
Bytes MakePng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
              const Bytes& scanlines, const Bytes& palette = {}, const Bytes& trns = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    // After depth and colour type come the compression, filter and interlace methods. Zero for the
    // last means plain rows from top to bottom, so each row in scanlines needs its leading filter
    // byte.
    header.insert(header.end(), {depth, colorType, 0, 0, 0});
    Chunk(out, "IHDR", header);
    if (!palette.empty()) Chunk(out, "PLTE", palette);
    if (!trns.empty()) Chunk(out, "tRNS", trns);
    if (!scanlines.empty()) {
        // On entry to compress, size is the room available; on return it is the length used, so
        // the buffer is cut to it before it becomes the chunk body.
        uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
        Bytes packed(size);
        compress(packed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()));
        packed.resize(size);
        Chunk(out, "IDAT", packed);
    }
    Chunk(out, "IEND", {});
    return out;
}

// An empty result means the file was read without an Exception; exceptions of other types pass
// through to the test.
std::string ReadError(const Bytes& file) {
    try {
        ReadPNG(file.data(), file.size());
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

TImageRows Colours(int32_t width, int32_t height, uint8_t colorType) {
    TImageRows image;
    image.Width = width;
    image.Height = height;
    image.ColorType = colorType;
    // Because 37 is odd, the byte values repeat only after 256 steps. The pictures here have at
    // most 108 colour bytes, so a swapped or shifted byte cannot go unnoticed.
    for (int32_t i = 0; i < width * height * 3; ++i)
        image.Bgr.push_back(static_cast<uint8_t>(i * 37 + 5));
    if (colorType == 6)
        for (int32_t i = 0; i < width * height; ++i)
            image.Alpha.push_back(static_cast<uint8_t>(255 - i * 11));
    return image;
}

}  // namespace

TEST(ImagePng, ColourAndColourWithAlphaRoundTrip) {
    for (uint8_t colorType : {uint8_t{2}, uint8_t{6}}) {
        SCOPED_TRACE(int{colorType});
        const TImageRows image = Colours(5, 3, colorType);
        const Bytes file = WritePNG(image);
        const TImageRows back = ReadPNG(file.data(), file.size());
        EXPECT_EQ(back.Width, 5);
        EXPECT_EQ(back.Height, 3);
        EXPECT_EQ(back.ColorType, colorType);
        EXPECT_EQ(back.Bgr, image.Bgr);
        EXPECT_EQ(back.Alpha, image.Alpha);
    }
}

TEST(ImagePng, GreyRoundTripComesBackAsColour) {
    const Bytes grey = {0, 10, 128, 200, 255, 7};
    const Bytes file = WritePNGGrey(3, 2, grey);
    const TImageRows back = ReadPNG(file.data(), file.size());
    // The colour type still tells what the file held, although the pixels were expanded to three
    // equal bytes each.
    EXPECT_EQ(back.ColorType, 0);
    EXPECT_FALSE(back.HasAlpha());
    EXPECT_TRUE(back.Alpha.empty());
    Bytes want;
    for (uint8_t g : grey) want.insert(want.end(), {g, g, g});
    EXPECT_EQ(back.Bgr, want);
}

// The kinds other tools write: palette, grey with alpha, 16-bit and 2-bit channels.
TEST(ImagePng, OtherKindsAreExpandedToEightBitColour) {
    struct Case {
        const char* name;
        uint8_t depth, colorType;
        Bytes scanlines, palette, trns, bgr, alpha;
    };
    // Each scanline starts with filter byte 0. The palette row picks entry 1 and then entry 0, so
    // 40, 50, 60 comes first, reversed to 60, 50, 40. Channels of 16 bits keep their high byte:
    // 0x1234 becomes 0x12, and the second pixel's 1, 3, 5, 7 give blue 5, green 3, red 1, alpha 7.
    // The 2-bit byte 0xE4 holds 3, 2, 1, 0; the two pixels take 3 and 2, scaled by 85 to 255 and
    // 170, and the rest is padding.
    const Case cases[] = {
        {"palette with tRNS gives no alpha",
         8,
         3,
         {0, 1, 0},
         {10, 20, 30, 40, 50, 60},
         {0, 0},
         {60, 50, 40, 30, 20, 10},
         {}},
        {"grey with alpha", 8, 4, {0, 90, 200, 15, 3}, {}, {}, {90, 90, 90, 15, 15, 15}, {200, 3}},
        {"16-bit colour with alpha",
         16,
         6,
         {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xEE, 1, 2, 3, 4, 5, 6, 7, 8},
         {},
         {},
         {0x9A, 0x56, 0x12, 5, 3, 1},
         {0xFF, 7}},
        {"2-bit grey", 2, 0, {0, 0xE4}, {}, {}, {255, 255, 255, 170, 170, 170}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakePng(2, 1, c.depth, c.colorType, c.scanlines, c.palette, c.trns);
        const TImageRows back = ReadPNG(file.data(), file.size());
        EXPECT_EQ(back.ColorType, c.colorType);
        EXPECT_EQ(back.Bgr, c.bgr);
        EXPECT_EQ(back.Alpha, c.alpha);
    }
}

TEST(ImagePng, DamagedFilesRaise) {
    const Bytes good = WritePNG(Colours(6, 6, 6));
    Bytes badCrc = good;
    badCrc[good.size() / 2] ^= 0x40;
    // In turn: nothing at all, the signature alone, a file whose tail is cut off, one flipped bit,
    // a signature without its first byte, and a row that ends early.
    const Bytes cases[] = {
        {},
        Bytes(good.begin(), good.begin() + 8),
        Bytes(good.begin(), good.begin() + static_cast<long>(good.size()) - 20),
        badCrc,
        Bytes(good.begin() + 1, good.end()),
        MakePng(2, 2, 8, 2, {0, 1, 2}),  // too few pixels in the data
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(ReadError(cases[i]), "") << "case " << i;
}

// The claimed size is refused from the header, before the pixel buffers are made.
TEST(ImagePng, AbsurdHeaderSizeRaisesBeforeAllocating) {
    for (auto [w, h] : {std::pair{100000u, 100000u}, {16000u, 16000u}, {0x7FFFFFFFu, 1u}}) {
        const std::string error = ReadError(MakePng(w, h, 8, 6, {0, 0, 0, 0, 0}));
        EXPECT_TRUE(error.find("too large") != std::string::npos ||
                    error.find("limit") != std::string::npos ||
                    error.find("IHDR") != std::string::npos)
            << w << "x" << h << ": " << error;
    }
}

TEST(ImagePng, WriterRefusesRowsThatDoNotMatchTheSize) {
    TImageRows image = Colours(4, 4, 6);
    image.Alpha.pop_back();
    EXPECT_THROW(WritePNG(image), Exception);
    EXPECT_THROW(WritePNGGrey(3, 3, Bytes(8)), Exception);
    image.ColorType = 4;
    EXPECT_THROW(WritePNG(image), Exception);
}
