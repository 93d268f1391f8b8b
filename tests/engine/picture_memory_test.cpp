/*
 * Checks how loaded PNG pictures save memory: a large border of one repeated pixel is dropped and
 * equal masks are held once, neither of which may change what a picture shows. The main test loads
 * a picture from the archive, builds the same one in code as a reference, and sends identical
 * calls to both, comparing the targets after each. It reads the loaded picture first and copies or
 * draws into it later, since those calls end its reduced state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine_fixture.h"

namespace {

constexpr int32_t PictureW = 200, PictureH = 150;
// The inside covers columns 70 to 129 and rows 50 to 89, so 27600 of the 30000 pixels are border.
constexpr int32_t InsideX = 70, InsideY = 50, InsideW = 60, InsideH = 40;

// A picture with a border of one pixel around a noisy inside, as large panels have.
TImageRows Bordered(uint8_t BorderAlpha, std::mt19937& Rng) {
    TImageRows img = Plain(PictureW, PictureH, 40, 90, 200, BorderAlpha);
    for (int32_t y = InsideY; y < InsideY + InsideH; ++y)
        for (int32_t x = InsideX; x < InsideX + InsideW; ++x) {
            const size_t i = size_t(y) * PictureW + size_t(x);
            for (int k = 0; k < 3; ++k) img.Bgr[3 * i + size_t(k)] = uint8_t(Rng());
            const uint32_t a = Rng() % 4;
            // About a quarter of the mask is clear, a quarter opaque and the rest random.
            img.Alpha[i] = a == 0 ? 0 : a == 1 ? 255 : uint8_t(Rng());
        }
    return img;
}

bool SamePixels(const TSurface& A, const TSurface& B) {
    // The sizes must agree first, because the loops read B at A's coordinates. Masks are not
    // compared here.
    if (A.Width != B.Width || A.Height != B.Height) return false;
    for (int32_t y = 0; y < A.Height; ++y)
        for (int32_t x = 0; x < A.Width; ++x)
            if (PixelAt(A, x, y) != PixelAt(B, x, y)) return false;
    return true;
}

}  // namespace

// A loaded picture with a large border of one pixel keeps only its inside, and draws, copies,
// keys and takes drawing exactly as the whole picture made in code does.
TEST(PictureMemory, APictureKeptWithoutItsBorderDrawsAsTheWholeOne) {
    for (const int32_t bits : {16, 24, 32})
        for (const uint8_t borderAlpha : {uint8_t(0), uint8_t(140)}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, border alpha " << int(borderAlpha));
            std::mt19937 rng(uint32_t(bits + borderAlpha));
            const TImageRows img = Bordered(borderAlpha, rng);
            EngineAt e(bits);
            AddMember(e.Game, "panel.png", WritePNG(img));
            e.Engine.LoadPNGSurface(e.Game, "Kept", "panel.png");
            TSurface& whole = e.Add("Whole", PictureW, PictureH);
            ASSERT_TRUE(e.Engine.PNGToSurface(whole.Surface, img));
            whole.Alpha = img.Alpha;
            const TSurface& kept = e.Get("Kept");
            // Without this the draws below could compare two whole pictures and prove nothing.
            ASSERT_TRUE(kept.Border);
            EXPECT_EQ(kept.Surface->Width(), InsideW);
            EXPECT_EQ(kept.Surface->Height(), InsideH);
            EXPECT_EQ(kept.Width, PictureW);

            TSurface& onKept = e.Add("OnKept", 160, 120);
            TSurface& onWhole = e.Add("OnWhole", 160, 120);
            for (int step = 0; step < 60; ++step) {
                // Both targets start each step with the same pixels, so a difference comes from
                // that step's draw alone.
                FillRandom(onKept, rng);
                for (int32_t y = 0; y < 120; ++y)
                    for (int32_t x = 0; x < 160; ++x)
                        SetPixel(onWhole, x, y, PixelAt(onKept, x, y));
                // The ends of the range show border only: at x = -150 the target gets picture
                // columns 150 to 199, at x = 109 columns 0 to 50.
                const int32_t x = int32_t(rng() % 260) - 150, y = int32_t(rng() % 200) - 110;
                // The rectangle may start left of, above or beyond the picture, and may have no
                // width or height.
                const int32_t l = int32_t(rng() % 240) - 20, t = int32_t(rng() % 180) - 15;
                const TRect rect{l, t, l + int32_t(rng() % 120), t + int32_t(rng() % 90)};
                // The cycles of 3, 4 and 5 steps share no factor, so the 60 steps pair every case
                // of rectangle, full opacity and tint weight.
                const bool hasRect = step % 3 != 0;
                const auto opacity = uint8_t(step % 4 == 0 ? 255 : rng());
                const uint32_t tint = rng() & 0xFFFFFF;
                const auto weight = uint8_t(step % 5 == 0 ? rng() : 0);
                e.Engine.DrawAlpha("Kept", "OnKept", x, y, opacity, hasRect ? &rect : nullptr, tint,
                                   weight);
                e.Engine.DrawAlpha("Whole", "OnWhole", x, y, opacity, hasRect ? &rect : nullptr,
                                   tint, weight);
                ASSERT_TRUE(SamePixels(onKept, onWhole)) << "step " << step;
            }
            // Being drawn from 60 times must not make the picture whole.
            ASSERT_TRUE(e.Get("Kept").Border);
            const size_t bytes = size_t(bits / 8);
            for (int32_t y = 0; y < PictureH; ++y)
                for (int32_t x = 0; x < PictureW; ++x) {
                    // Both helpers take whole-picture coordinates, though the surface holds only
                    // 60 by 40 pixels.
                    ASSERT_EQ(CoverageAt(kept, x, y), img.Alpha[size_t(y) * PictureW + size_t(x)]);
                    ASSERT_EQ(
                        std::memcmp(PictureBytesAt(kept, x, y), PictureBytesAt(whole, x, y), bytes),
                        0);
                }

            // Copied or keyed, it is made whole first.
            e.Engine.BltSurface("Kept", "OnKept", -30, -20, DDBLTFAST_WAIT);
            // At this offset the target shows columns 30 to 189 and rows 20 to 139, the full
            // inside with border on every side.
            e.Engine.BltSurface("Whole", "OnWhole", -30, -20, DDBLTFAST_WAIT);
            EXPECT_TRUE(SamePixels(onKept, onWhole));
            EXPECT_FALSE(e.Get("Kept").Border);
            EXPECT_TRUE(SamePixels(e.Get("Kept"), whole));
            EXPECT_EQ(e.Get("Kept").Alpha, img.Alpha);

            // Drawn into, it is whole as well.
            e.Engine.LoadPNGSurface(e.Game, "Target", "panel.png");
            // The same member loads without its border again, although the surface loaded from it
            // earlier is whole by now.
            ASSERT_TRUE(e.Get("Target").Border);
            e.Engine.DrawAlpha("OnWhole", "Target", 20, 10, 200, nullptr, 0, 0);
            // This changes the reference picture, so it no longer matches img from here on.
            e.Engine.DrawAlpha("OnWhole", "Whole", 20, 10, 200, nullptr, 0, 0);
            EXPECT_FALSE(e.Get("Target").Border);
            EXPECT_TRUE(SamePixels(e.Get("Target"), e.Get("Whole")));
        }
}

// A small border, or none, is kept as it is.
TEST(PictureMemory, ASmallBorderIsKept) {
    EngineAt e(32);
    TImageRows img = Plain(40, 30, 1, 2, 3, 0);
    // Everything but this pixel at column 20, row 15 is border, 1199 of 1200 pixels, so the
    // border's share alone does not decide.
    img.Alpha[size_t(15 * 40 + 20)] = 255;
    AddMember(e.Game, "small.png", WritePNG(img));
    e.Engine.LoadPNGSurface(e.Game, "Small", "small.png");
    EXPECT_FALSE(e.Get("Small").Border);
    EXPECT_EQ(e.Get("Small").Surface->Width(), 40);
}

// Pictures with equal masks hold them once; a change to one copy leaves the others alone.
TEST(PictureMemory, EqualMasksAreSharedUntilOneChanges) {
    EngineAt e(32);
    TImageRows red = Plain(8, 4, 255, 0, 0, 0), blue = Plain(8, 4, 0, 0, 255, 0);
    // The values run from 0 to 217 without wrapping; the masks match while the colours differ.
    for (size_t i = 0; i < red.Alpha.size(); ++i) red.Alpha[i] = blue.Alpha[i] = uint8_t(i * 7);
    TImageRows other = red;
    // Only the last byte differs, 1 instead of 217, so a comparison that stops early would wrongly
    // share this mask.
    other.Alpha[31] = 1;
    AddMember(e.Game, "red.png", WritePNG(red));
    AddMember(e.Game, "blue.png", WritePNG(blue));
    AddMember(e.Game, "other.png", WritePNG(other));
    e.Engine.LoadPNGSurface(e.Game, "Red", "red.png");
    e.Engine.LoadPNGSurface(e.Game, "Blue", "blue.png");
    e.Engine.LoadPNGSurface(e.Game, "Other", "other.png");
    EXPECT_TRUE(e.Get("Red").Alpha.SharedWith(e.Get("Blue").Alpha));
    EXPECT_FALSE(e.Get("Red").Alpha.SharedWith(e.Get("Other").Alpha));
    EXPECT_EQ(e.Get("Other").Alpha, other.Alpha);
    // Writing through the index must first give Blue a mask of its own, or Red would change too.
    e.Get("Blue").Alpha[0] = 99;
    EXPECT_FALSE(e.Get("Red").Alpha.SharedWith(e.Get("Blue").Alpha));
    EXPECT_EQ(e.Get("Red").Alpha, red.Alpha);
    EXPECT_EQ(e.Get("Blue").Alpha[0], 99);
}
