/*
 * Checks surfaces as plain memory, with no window or display: creation, clipped copies, colour
 * keys and overlapping copies. Surfaces are filled with values computed from each pixel's
 * position, so a test can work out what every target pixel must hold and compare it. Most checks
 * run at all three depths, since pixel size and masks differ between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"

namespace {

const int32_t Depths[] = {16, 24, 32};

// The device has no window and merely supplies the depth. It ends with this function, so the
// surface returned must live on without it.
LPDIRECTDRAWSURFACE7 MakeSurface(int32_t width, int32_t height, int32_t bits) {
    IDirectDraw7 device(nullptr, bits);
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    LPDIRECTDRAWSURFACE7 surface;
    EXPECT_EQ(device.CreateSurface(&desc, surface, nullptr), DD_OK);
    return surface;
}

uint32_t GetPixel(const IDirectDrawSurface7& s, int32_t x, int32_t y) {
    const uint8_t* p = s.Pixels() + y * s.Pitch() + x * (s.BitCount() / 8);
    // Starts at 0 because 2, 3 or 4 bytes are copied into the low end, and the rest must not hold
    // leftovers. Copying bytes also avoids an unaligned read, as 24-bit pixels start at any
    // address.
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(s.BitCount() / 8));
    return v;
}

void PutPixel(IDirectDrawSurface7& s, int32_t x, int32_t y, uint32_t v) {
    // Only the pixel's own bytes are written; the higher bits of v are dropped, so a 24-bit write
    // leaves its neighbour alone.
    std::memcpy(s.Pixels() + y * s.Pitch() + x * (s.BitCount() / 8), &v,
                static_cast<size_t>(s.BitCount() / 8));
}

// Distinct colour bits for every pixel, so a misplaced or swapped copy shows.
uint32_t Pattern(int32_t x, int32_t y, int32_t bits, uint32_t salt) {
    // Odd multipliers spread neighbouring positions over the whole word, and the salt sets two
    // surfaces apart. The lowest bit is forced on below, so no pattern value equals the 0 of a
    // fresh surface, and at 32 bits the fourth byte stays 0.
    const uint32_t v =
        (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u) ^ salt;
    return bits == 16 ? (v & 0xFFFF) | 1 : (v & 0xFFFFFF) | 1;
}

void Fill(IDirectDrawSurface7& s, uint32_t salt) {
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x)
            PutPixel(s, x, y, Pattern(x, y, s.BitCount(), salt));
}

}  // namespace

TEST(DDrawSurface, CreatedZeroFilledInTheDisplayFormat) {
    for (int32_t bits : Depths) {
        LPDIRECTDRAWSURFACE7 s = MakeSurface(7, 5, bits);
        ASSERT_TRUE(s);
        DDSURFACEDESC2 desc;
        ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_EQ(desc.dwWidth, 7u);
        EXPECT_EQ(desc.dwHeight, 5u);
        // The pitch may be larger than the row, so the comparison below covers any padding bytes
        // at the row ends too.
        EXPECT_GE(desc.lPitch, 7 * bits / 8);
        const uint8_t* bytes = static_cast<const uint8_t*>(desc.lpSurface);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + desc.lPitch * 5),
                  std::vector<uint8_t>(static_cast<size_t>(desc.lPitch) * 5, 0));
        EXPECT_EQ(s->Unlock(nullptr), DD_OK);

        DDPIXELFORMAT format;
        ASSERT_EQ(s->GetPixelFormat(&format), DD_OK);
        EXPECT_EQ(format.dwRGBBitCount, static_cast<uint32_t>(bits));
        // 16 bits are split 5-6-5; at 24 and 32 bits red is in bits 16 to 23, green in 8 to 15 and
        // blue in 0 to 7.
        EXPECT_EQ(format.dwRBitMask, bits == 16 ? 0xF800u : 0xFF0000u);
        EXPECT_EQ(format.dwGBitMask, bits == 16 ? 0x07E0u : 0x00FF00u);
        EXPECT_EQ(format.dwBBitMask, bits == 16 ? 0x001Fu : 0x0000FFu);
    }
}

TEST(DDrawSurface, OffscreenOfBadSizeOrDepthIsRefused) {
    IDirectDraw7 device(nullptr, 16);
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = 0;
    desc.dwHeight = 10;
    // Starts out holding a valid surface, so the check after the failed call shows that the
    // failure clears it.
    LPDIRECTDRAWSURFACE7 s = MakeSurface(2, 2, 16);
    EXPECT_NE(device.CreateSurface(&desc, s, nullptr), DD_OK);
    EXPECT_FALSE(s);
    // Computed in 32 bits, the byte count 0x7FFFFFFF * 0x7FFFFFFF * 2 would wrap round to just 2
    // and look harmless, so the refusal depends on a wider check.
    desc.dwWidth = 0x7FFFFFFF;
    desc.dwHeight = 0x7FFFFFFF;
    EXPECT_NE(device.CreateSurface(&desc, s, nullptr), DD_OK);
    EXPECT_FALSE(IDirectDrawSurface7::CreateOffscreen(4, 4, 8));
    // No window: the screen surface cannot be made.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    desc.dwFlags = DDSD_CAPS;
    EXPECT_NE(device.CreateSurface(&desc, s, nullptr), DD_OK);
}

// Every destination pixel is checked against where the source pixel should have landed.
TEST(DDrawSurface, BltFastClipsAtEveryEdgeOfBothSurfaces) {
    struct Case {
        int32_t x, y;
        TDDRect src;
    };
    // The first five cross each corner or fit inside; the next two miss the target entirely; then
    // come a source rectangle larger than its surface, a part of the source, and a rectangle with
    // right below left, which copies nothing.
    const Case cases[] = {
        {-3, -2, {0, 0, 6, 4}}, {7, 5, {0, 0, 6, 4}},   {-3, 5, {0, 0, 6, 4}},
        {7, -2, {0, 0, 6, 4}},  {2, 1, {0, 0, 6, 4}},   {-10, 0, {0, 0, 6, 4}},
        {0, 20, {0, 0, 6, 4}},  {1, 1, {-2, -1, 9, 7}}, {3, 2, {4, 2, 6, 4}},
        {0, 0, {3, 3, 1, 1}},
    };
    for (int32_t bits : Depths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits at " << c.x << "," << c.y);
            LPDIRECTDRAWSURFACE7 src = MakeSurface(6, 4, bits);
            LPDIRECTDRAWSURFACE7 dst = MakeSurface(10, 7, bits);
            Fill(*src, 0x1234);
            Fill(*dst, 0xABCDEF);
            // A copy that is clipped away completely still reports success.
            EXPECT_EQ(dst->BltFast(c.x, c.y, src, &c.src, DDBLTFAST_WAIT), DD_OK);
            for (int32_t y = 0; y < 7; ++y) {
                for (int32_t x = 0; x < 10; ++x) {
                    // Goes back from target to source. A cut edge must not shift the picture: for
                    // the copy to -3, -2 the target pixel 0, 0 shows source pixel 3, 2, and for
                    // the source rectangle starting at -2, -1 placed at 1, 1, source pixel 0, 0
                    // lands at 3, 2.
                    const int32_t sx = x - c.x + c.src.left, sy = y - c.y + c.src.top;
                    const bool copied =
                        sx >= std::max(0, c.src.left) && sx < std::min(6, c.src.right) &&
                        sy >= std::max(0, c.src.top) && sy < std::min(4, c.src.bottom);
                    const uint32_t want =
                        copied ? Pattern(sx, sy, bits, 0x1234) : Pattern(x, y, bits, 0xABCDEF);
                    ASSERT_EQ(GetPixel(*dst, x, y), want) << "at " << x << "," << y;
                }
            }
        }
    }
}

// Rows wide enough for the whole-vector path and its tail, with a key range, so both sides of
// each edge of the range are seen in every lane.
TEST(DDrawSurface, ColourKeySkipsExactlyTheKeyRange) {
    for (int32_t bits : Depths) {
        for (const bool range : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << (range ? " range" : " single"));
            // The range runs from 0x0841 to 0x0862 at 16 bits and from 0x102030 to 0x102051 at the
            // others, with the values just outside both ends among the candidates.
            const uint32_t low = bits == 16 ? 0x0841 : 0x102030;
            const uint32_t high = range ? low + 0x21 : low;
            const uint32_t candidates[] = {low, low - 1, high + 1, 0, low ^ 0x800, high, low + 1,
                                           bits == 16 ? 0xFFFFu : 0xFFFFFFu,
                                           // the unused fourth byte takes no part in the key
                                           bits == 32 ? high | 0xAB000000u : high};
            // 37 is no multiple of 4, 8 or 16, so steps of any of these sizes leave a tail of
            // pixels.
            const int32_t W = 37;
            std::vector<uint32_t> values;
            // As 5 and 9 share no factor, each run of nine pixels holds every candidate once. The
            // x / 9 term shifts the order by one per run, which moves a candidate to other places
            // within a vector.
            for (int32_t x = 0; x < W; ++x) values.push_back(candidates[(x * 5 + x / 9) % 9]);
            LPDIRECTDRAWSURFACE7 src = MakeSurface(W, 1, bits);
            for (int32_t x = 0; x < W; ++x) PutPixel(*src, x, 0, values[x]);
            DDCOLORKEY ck;
            ck.dwColorSpaceLowValue = low;
            ck.dwColorSpaceHighValue = high;
            ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
            // Lies outside the key range at every depth and equals none of the candidates, so
            // skipped and copied pixels can be told apart.
            const uint32_t back = 0x5555;

            LPDIRECTDRAWSURFACE7 keyed = MakeSurface(W, 1, bits);
            LPDIRECTDRAWSURFACE7 plain = MakeSurface(W, 1, bits);
            LPDIRECTDRAWSURFACE7 general = MakeSurface(W, 1, bits);
            for (int32_t x = 0; x < W; ++x) {
                PutPixel(*keyed, x, 0, back);
                PutPixel(*plain, x, 0, back);
                PutPixel(*general, x, 0, back);
            }
            keyed->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
            // The source has a key set, but without the flag every pixel must be copied, the key
            // colours included.
            plain->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT);
            general->Blt(nullptr, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
            for (int32_t x = 0; x < W; ++x) {
                const uint32_t colour = values[x] & (bits == 16 ? 0xFFFFu : 0xFFFFFFu);
                // The colour is compared as one whole number, not channel by channel. At 16 bits
                // low ^ 0x800 is 0x0041, which is below the range and therefore copied.
                const bool isKey = colour >= low && colour <= high;
                const uint32_t want = isKey ? back : values[x];
                EXPECT_EQ(GetPixel(*keyed, x, 0), want) << x;
                EXPECT_EQ(GetPixel(*general, x, 0), want) << x;
                // Compared with the unmasked value, so at 32 bits a plain copy must carry the
                // fourth byte 0xAB along.
                EXPECT_EQ(GetPixel(*plain, x, 0), values[x]) << x;
            }
        }
    }
}

TEST(DDrawSurface, BltIsCutToTheTargetRectangle) {
    LPDIRECTDRAWSURFACE7 src = MakeSurface(6, 4, 24);
    LPDIRECTDRAWSURFACE7 dst = MakeSurface(10, 7, 24);
    Fill(*src, 7);
    const TDDRect target{8, 2, 9, 20};  // one column wide, running past the bottom
    EXPECT_EQ(dst->Blt(&target, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // The target is 18 rows high but the source has 4, and nothing is stretched: source
            // column 0 fills rows 2 to 5 and row 6 keeps its 0.
            const bool copied = x == 8 && y >= 2 && y < 6;
            EXPECT_EQ(GetPixel(*dst, x, y), copied ? Pattern(0, y - 2, 24, 7) : 0u)
                << x << "," << y;
        }
}

TEST(DDrawSurface, CopyOntoItselfKeepsOverlappingRows) {
    LPDIRECTDRAWSURFACE7 s = MakeSurface(5, 5, 32);
    Fill(*s, 3);
    // Every row moves one down onto a row that is itself still to be copied. Going from the top,
    // row 0 would overwrite row 1 before it was read and then spread to all rows below, so the
    // copy has to run from the bottom up or through a buffer.
    s->BltFast(1, 1, s, nullptr, DDBLTFAST_WAIT);
    for (int32_t y = 1; y < 5; ++y)
        for (int32_t x = 1; x < 5; ++x) EXPECT_EQ(GetPixel(*s, x, y), Pattern(x - 1, y - 1, 32, 3));
}
