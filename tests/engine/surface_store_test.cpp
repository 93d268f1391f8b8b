/*
 * Checks the engine's named surfaces: finding and deleting them, turning decoded image rows into
 * 16, 24 and 32-bit pixels, loading PNG and JPEG members of an archive, and copying one surface
 * onto another. An EngineAt is built for a given bit depth and brings its own archives and device.
 * The tests write small images into those archives, load or convert them, and read single pixels
 * back. Emptying the device pointer stands for a display that was never opened.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

TEST(SurfaceStore, LookupIsExactAndDeleteTakesTheFirstOfAName) {
    EngineAt e(32);
    e.Add("MemorySurface", 2, 2);
    e.Add("Twin", 1, 1);
    e.Add("Twin", 3, 3);
    // The name is compared with its case, and a name that is not found gives -1.
    EXPECT_EQ(e.Engine.IndexOfSurface("memorysurface"), -1);
    EXPECT_EQ(e.Engine.IndexOfSurface("Twin"), 1);
    e.Engine.DeleteSurface("Twin");
    // The second Twin has moved down into index 1, so the width of 3 is what tells it from the
    // deleted one.
    ASSERT_EQ(e.Engine.IndexOfSurface("Twin"), 1);
    EXPECT_EQ(e.Get("Twin").Width, 3);
    e.Engine.DeleteSurface("Twin");
    // This third call finds no Twin left and must leave MemorySurface alone.
    e.Engine.DeleteSurface("Twin");
    EXPECT_EQ(e.Engine.IndexOfSurface("Twin"), -1);
    EXPECT_EQ(e.Engine.Surfaces.size(), 1u);
}

// At 16 bits the pixel is laid out 5-6-5, but green carries five bits with its lowest bit clear:
// 12 becomes 12 / 8 = 1, stored as 2, so 8, 12, 200 gives 0x0859 and white gives 0xFFDF. The PNG
// path also lifts a channel of zero to its smallest step, so black is 0x0841 and pure red 0xF841.
// The bitmap path leaves black at 0. At 24 and 32 bits both paths keep the channels unchanged.
TEST(SurfaceStore, ConversionsGiveTheStatedPixels) {
    struct Row {
        int32_t Bits;
        bool Png;
        uint8_t R, G, B;
        uint32_t Want;
    };
    const Row rows[] = {
        {16, true, 255, 0, 0, 0xF841},      {16, true, 0, 0, 0, 0x0841},
        {16, true, 255, 255, 255, 0xFFDF},  {16, false, 0, 0, 0, 0x0000},
        {16, false, 255, 255, 255, 0xFFDF}, {16, false, 8, 12, 200, 0x0859},
        {32, true, 1, 2, 3, 0x00010203},    {32, false, 1, 2, 3, 0x00010203},
        {24, true, 1, 2, 3, 0x010203},
    };
    for (const Row& r : rows) {
        EngineAt e(r.Bits);
        TSurface& s = e.Add("s", 3, 2);
        const TImageRows img = Plain(3, 2, r.R, r.G, r.B);
        ASSERT_TRUE(r.Png ? e.Engine.PNGToSurface(s.Surface, img)
                          : e.Engine.BitmapToSurface(s.Surface, img));
        // The last pixel of the last row is read, so a wrong row length or a row left out shows
        // up.
        EXPECT_EQ(PixelAt(s, 2, 1), r.Want) << r.Bits << " bits, png " << r.Png;
        if (r.Bits == 32) {
            // Index 3 is the unused high byte of the first pixel.
            EXPECT_EQ(s.Surface->Pixels()[3], 0);
        }
    }
}

TEST(SurfaceStore, NoDeviceConvertsNothingAndALargerImageIsCutToTheSurface) {
    EngineAt e(32);
    TSurface& s = e.Add("s", 2, 2);
    // This copy of the pointer allows the same device to be put back after the reset.
    const LPDIRECTDRAW7 dd = e.Device.DDObject;
    e.Device.DDObject.reset();
    EXPECT_FALSE(e.Engine.PNGToSurface(s.Surface, Plain(2, 2, 9, 9, 9)));
    EXPECT_FALSE(e.Engine.BitmapToSurface(s.Surface, Plain(2, 2, 9, 9, 9)));
    // The refused conversions must not have touched the surface, which still holds its initial
    // zeros.
    EXPECT_EQ(PixelAt(s, 1, 1), 0u);
    e.Device.DDObject = dd;
    // A 40 by 30 image on a 2 by 2 surface succeeds, and what lies beyond the surface's edges is
    // dropped.
    EXPECT_TRUE(e.Engine.PNGToSurface(s.Surface, Plain(40, 30, 9, 9, 9)));
    EXPECT_EQ(PixelAt(s, 1, 1), 0x090909u);
}

TEST(SurfaceStore, PngMembersLoadWithTheirMaskAndGreyAsColour) {
    EngineAt e(32);
    TImageRows rgba = Plain(2, 2, 10, 20, 30, 0);
    rgba.Alpha = {0, 80, 160, 255};
    AddMember(e.Game, "rgba.png", WritePNG(rgba));
    AddMember(e.Game, "rgb.png", WritePNG(Plain(3, 1, 10, 20, 30)));
    AddMember(e.Game, "grey.png", WritePNGGrey(2, 1, {100, 200}));
    // The member was added as rgba.png: archive names match whatever their case, while FileName
    // keeps the spelling that was asked for.
    e.Engine.LoadPNGSurface(e.Game, "A", "RGBA.png");
    e.Engine.LoadPNGSurface(e.Game, "B", "rgb.png");
    e.Engine.LoadPNGSurface(e.Game, "G", "grey.png");
    const TSurface& a = e.Get("A");
    EXPECT_EQ(a.FileName, "RGBA.png");
    EXPECT_EQ(a.AlphaWidth, 2);
    EXPECT_EQ(a.Alpha, (std::vector<uint8_t>{0, 80, 160, 255}));
    EXPECT_EQ(PixelAt(a, 1, 1), 0x0A141Eu);
    // An AlphaWidth of -1 together with an empty Alpha marks a picture without a mask; with a mask
    // it is the picture's width.
    EXPECT_EQ(e.Get("B").AlphaWidth, -1);
    EXPECT_TRUE(e.Get("B").Alpha.empty());
    EXPECT_EQ(e.Get("B").Width, 3);
    // A grey value goes into all three channels: 100 is 0x64 and 200 is 0xC8.
    EXPECT_EQ(PixelAt(e.Get("G"), 0, 0), 0x646464u);
    EXPECT_EQ(PixelAt(e.Get("G"), 1, 0), 0xC8C8C8u);
}

TEST(SurfaceStore, LoadErrorsAddNothing) {
    EngineAt e(16);
    AddText(e.Game, "broken.png", "not a picture");
    AddText(e.Game, "broken.jpg", "not a picture");
    try {
        e.Engine.LoadPNGSurface(e.Game, "X", "absent.png");
        // Reached if the load returns without raising.
        FAIL();
    } catch (const Exception& ex) {
        EXPECT_STREQ(ex.what(), "Cannot load file (wrong file name)");
    }
    EXPECT_THROW(e.Engine.LoadPNGSurface(e.Game, "X", "broken.png"), Exception);
    EXPECT_THROW(e.Engine.LoadJPGSurface(e.Game, "X", "broken.jpg"), Exception);
    e.Device.DDObject.reset();
    AddMember(e.Game, "ok.png", WritePNG(Plain(1, 1, 1, 1, 1)));
    // A missing device is no error here: the call returns quietly, although the picture itself is
    // good.
    e.Engine.LoadPNGSurface(e.Game, "X", "ok.png");
    EXPECT_TRUE(e.Engine.Surfaces.empty());
}

TEST(SurfaceStore, JpegBlackStaysZeroAt16Bits) {
    EngineAt e(16);
    AddMember(e.Game, "black.jpg", WriteJPEG(Plain(16, 8, 0, 0, 0), 90));
    e.Engine.LoadJPGSurface(e.Game, "J", "black.jpg");
    const TSurface& j = e.Get("J");
    EXPECT_EQ(j.AlphaWidth, -1);
    EXPECT_EQ(j.FileName, "black.jpg");
    // PNG black would read 0x0841 at this depth, so a JPEG must not go through that lift.
    EXPECT_EQ(PixelAt(j, 5, 5), 0u);
}

TEST(SurfaceStore, SurfaceListLoadsLowerCaseEndingsFromBothArchives) {
    TDDForm form;
    EngineAt e(32);  // for its archives and device
    form.Display.DDObject = e.Device.DDObject;
    form.SurfEngine.GameFolder = &e.Game;
    form.SurfEngine.LevelFolder = &e.Level;
    AddMember(e.Game, "a.png", WritePNG(Plain(1, 1, 1, 1, 1)));
    AddMember(e.Game, "c.jpg", WriteJPEG(Plain(2, 2, 1, 1, 1), 90));
    AddMember(e.Level, "a.png", WritePNG(Plain(4, 4, 1, 1, 1)));
    // Two lines of this list load. "Big" and "D" are skipped for their upper-case endings,
    // "lonely" for having no file, and the blank line is passed over.
    AddText(e.Game, "surfaces.dat",
            "Alpha a.png\r\nBig a.PNG\r\n\r\nlonely\r\nCee c.jpg\r\nD c.JPG\r\n");
    AddText(e.Level, "surfaces.dat", "Alpha a.png\n");
    form.LoadSurfaceList("surfaces.dat");
    const std::vector<TSurface>& s = form.SurfEngine.Surfaces;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Name, "Alpha");
    EXPECT_EQ(s[0].FileName, "a.png");
    EXPECT_EQ(s[1].Name, "Cee");
    EXPECT_EQ(s[2].Name, "Alpha");
    // The game archive's a.png is 1 by 1, so a width of 4 shows that the level's list took its own
    // picture. The repeated name is added as a further entry and does not replace the first.
    EXPECT_EQ(s[2].Width, 4);
    // A list missing from the level archive ends the load with the archive's error.
    TDDForm other;
    other.Display.DDObject = e.Device.DDObject;
    TFileFolder empty = TFileFolder::CreateNew(e.Temp.File("empty.zxc"));
    other.SurfEngine.GameFolder = &e.Game;
    other.SurfEngine.LevelFolder = &empty;
    EXPECT_THROW(other.LoadSurfaceList("surfaces.dat"), Exception);
    // The game's list is read before the level's, so its two surfaces are already in the store
    // when the error comes.
    EXPECT_EQ(other.SurfEngine.Surfaces.size(), 2u);
}

TEST(SurfaceStore, BltAndColourKey) {
    EngineAt e(16);
    TSurface& src = e.Add("src", 2, 1, false);
    TSurface& dst = e.Add("dst", 3, 1, false);
    SetPixel(src, 0, 0, 0);
    SetPixel(src, 1, 0, 0x1234);
    SetPixel(dst, 1, 0, 0x7777);
    e.Engine.SetColorKey("src", 0);
    // The two source pixels land on x = 1 and x = 2. The first equals the key 0 and is skipped,
    // which leaves 0x7777 in place.
    e.Engine.BltSurface("src", "dst", 1, 0, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(PixelAt(dst, 1, 0), 0x7777u);
    EXPECT_EQ(PixelAt(dst, 2, 0), 0x1234u);
    // The key is still set on src, but without the flag it is ignored and the 0 is copied.
    e.Engine.BltSurface("src", "dst", 1, 0, DDBLTFAST_WAIT);
    EXPECT_EQ(PixelAt(dst, 1, 0), 0u);
    // Unknown names must pass without an exception in both calls.
    e.Engine.BltSurface("nothing", "dst", 0, 0, DDBLTFAST_WAIT);
    e.Engine.SetColorKey("nothing", 0);
}
