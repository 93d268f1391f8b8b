#include <gtest/gtest.h>

#include <random>

#include "engine_fixture.h"
#include "platform/vcl/errors.h"

namespace {

// A font whose glyph for code 32 + i spans columns 10 i to 10 i + 9 (width 10), glyphs
// "A" and "B" and the blank; every glyph pixel is opaque and coloured by its column (x + 1).
void AddFixedFont(EngineAt& e, const std::string& name, int32_t height, int32_t glyphWidth) {
    TSurface& s = e.Add(name, 40 * glyphWidth, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) SetPixel(s, x, y, 1u + x);
    TSurfFont font;
    font.Name = name;
    font.Height = height;
    for (int32_t i = 0; i <= 40; ++i) font.Bounds.push_back(i * glyphWidth);
    e.Engine.Fonts.push_back(font);
}

}  // namespace

// Whatever the position or rectangle, only pixels inside both surfaces change, and those that
// do are the ones the placement puts there.
TEST(AlphaDraw, ClipsToBothSurfaces) {
    struct Row {
        int32_t X, Y;
        bool HasRect;
        TRect Rect;
    };
    const Row rows[] = {{-3, -2, false, {}},
                        {5, 4, false, {}},
                        {-100, 0, false, {}},
                        {2, 2, true, {-5, -5, 50, 50}},
                        {0, 0, true, {3, 1, 2, 0}},
                        {1, 1, true, {2, 1, 4, 2}},
                        {2147483600, 2147483600, false, {}}};
    std::mt19937 rng(3);
    for (int32_t bits : {16, 24, 32})
        for (const Row& r : rows) {
            EngineAt e(bits);
            TSurface& src = e.Add("src", 6, 4);
            TSurface& dst = e.Add("dst", 7, 5, false);
            FillRandom(src, rng);
            FillRandom(dst, rng);
            const EngineAt& ce = e;
            std::vector<uint32_t> before;
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 7; ++x)
                    before.push_back(PixelAt(ce.Engine.Surfaces[1], x, y));
            e.Engine.DrawAlpha("src", "dst", r.X, r.Y, 255, r.HasRect ? &r.Rect : nullptr, 0, 0);
            const TRect rect = r.HasRect ? r.Rect : TRect{0, 0, 5, 3};
            const uint32_t keep = bits == 16 ? 0xFFFF : 0xFFFFFF;
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 7; ++x) {
                    const int64_t sx = int64_t{x} - r.X + rect.Left,
                                  sy = int64_t{y} - r.Y + rect.Top;
                    const bool inside = sx >= rect.Left && sx <= rect.Right && sy >= rect.Top &&
                                        sy <= rect.Bottom && sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
                    const uint32_t want =
                        inside ? PixelAt(src, static_cast<int32_t>(sx), static_cast<int32_t>(sy))
                               : before[static_cast<size_t>(y * 7 + x)];
                    EXPECT_EQ(PixelAt(dst, x, y) & keep, want & keep)
                        << bits << " bits at " << x << "," << y << " placed " << r.X << "," << r.Y;
                }
        }
}

TEST(AlphaDraw, NothingWithoutMaskSourceOrDestination) {
    EngineAt e(32);
    e.Add("plain", 2, 2, false);
    TSurface& dst = e.Add("dst", 2, 2, false);
    SetPixel(e.Get("plain"), 0, 0, 0xFFFFFF);
    e.Engine.DrawAlpha("plain", "dst", 0, 0, 255, nullptr, 0, 0);
    e.Engine.DrawAlpha("absent", "dst", 0, 0, 255, nullptr, 0, 0);
    e.Engine.DrawAlpha("dst", "absent", 0, 0, 255, nullptr, 0, 0);
    EXPECT_EQ(PixelAt(dst, 0, 0), 0u);
}

TEST(AlphaDraw, TintLeavesTheSourceAndOntoItselfReadsTheOldPixels) {
    EngineAt e(24);
    TSurface& src = e.Add("src", 4, 1);
    e.Add("dst", 4, 1, false);
    e.Add("dst2", 4, 1, false);
    for (int32_t x = 0; x < 4; ++x) SetPixel(src, x, 0, 0x102030u * (x + 1));
    e.Engine.DrawAlpha("src", "dst", 0, 0, 255, nullptr, 0x0000FF, 100);
    e.Engine.DrawAlpha("src", "dst2", 0, 0, 255, nullptr, 0x0000FF, 100);
    EXPECT_EQ(PixelAt(e.Get("dst2"), 2, 0), PixelAt(e.Get("dst"), 2, 0));
    EXPECT_EQ(PixelAt(src, 2, 0), 0x102030u * 3);
    // Shifted by one onto itself: every pixel takes its left neighbour's old colour.
    e.Engine.DrawAlpha("src", "src", 1, 0, 255, nullptr, 0, 0);
    for (int32_t x = 1; x < 4; ++x) EXPECT_EQ(PixelAt(src, x, 0), 0x102030u * x);
}

TEST(DrawText, LaysOutGlyphsAndStopsAtTheRightEdge) {
    EngineAt e(32);
    AddFixedFont(e, "mono", 4, 10);
    TSurface& dst = e.Add("dst", 800, 6, false);
    // "A" is code 65: columns 330-339 of the font. A tab and code 200 have no glyph.
    e.Engine.DrawText(
        "A\t\xC8"
        "B",
        "mono", "dst", 5, 1, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 5, 1), 331);
    EXPECT_EQ(PixelAt(dst, 14, 4), 340);
    EXPECT_EQ(PixelAt(dst, 15, 1), 341);  // "B" right after "A"
    EXPECT_EQ(PixelAt(dst, 5, 0), 0u);
    EXPECT_EQ(PixelAt(dst, 5, 5), 0u);
    // Pen at 790: a glyph 10 wide would reach the last column and is not drawn.
    e.Engine.DrawText("AB", "mono", "dst", 790, 0, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 790, 0), 0u);
    AddFixedFont(e, "narrow", 4, 9);
    e.Engine.DrawText("A", "narrow", "dst", 790, 0, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 798, 0), (33 * 9 + 9));
    EXPECT_EQ(PixelAt(dst, 799, 0), 0u);
    // Rows below the destination and glyphs left of it are cut, never written.
    e.Engine.DrawText("AAAA", "mono", "dst", -15, 4, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 0, 5), 336);
    e.Engine.DrawText("A", "mono", "dst", 20, -3, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 20, 0), 331u);
}

TEST(DrawText, UsesTheLastFontOfANameAndTintsIntoTheColour) {
    EngineAt e(32);
    AddFixedFont(e, "f", 2, 10);
    AddFixedFont(e, "f", 2, 5);  // a second font record and surface of the same name
    e.Engine.Fonts.front().Bounds.assign(100, 0);
    TSurface& dst = e.Add("dst", 100, 2, false);
    e.Engine.DrawText("!", "f", "dst", 0, 0, 255, 0x0000FF, 1);
    // The first surface "f", glyph "!" of the later font: columns 5 to 9.
    const uint32_t red = PixelAt(dst, 4, 0);
    EXPECT_EQ(red & 0xFF0000, 0xFC0000u);
    EXPECT_EQ(PixelAt(dst, 5, 0), 0u);
    e.Engine.DrawText("!", "nofont", "dst", 50, 0, 255, 0, 0);
    EXPECT_EQ(PixelAt(dst, 50, 0), 0u);
}

TEST(Fonts, ReadsFontsDat) {
    EngineAt e(32);
    e.Add("azbuka", 20, 13);
    AddText(e.Game, "fonts.dat",
            "[sp] 1 2\r\n[fontsurf] azbuka\r\n[FONT]\r\n[fontsurf] azbuka\r\n[sp] 0 5\r\n"
            "[sp] 9\r\nother 7\r\n[font]\r\n[fontsurf] missing\r\n[sp] 3 4z 5\r\n[font]\r\n");
    try {
        e.Engine.LoadFonts("fonts.dat");
        FAIL();
    } catch (const EConvertError& ex) {
        EXPECT_STREQ(ex.what(), "'4z' is not a valid integer value");
    }
    ASSERT_EQ(e.Engine.Fonts.size(), 2u);
    EXPECT_EQ(e.Engine.Fonts[0].Name, "azbuka");
    EXPECT_EQ(e.Engine.Fonts[0].Height, 13);
    EXPECT_EQ(e.Engine.Fonts[0].Bounds, (TIntegers{0, 5, 9}));
    EXPECT_EQ(e.Engine.Fonts[1].Height, 0);
    EXPECT_EQ(e.Engine.Fonts[1].Bounds, (TIntegers{3}));
    EXPECT_THROW(e.Engine.LoadFonts("nofonts.dat"), Exception);
}
