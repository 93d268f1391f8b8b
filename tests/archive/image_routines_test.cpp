/*
 * Tests the conversions between PNG, JPEG and a separate grey alpha picture. The main test splits
 * a picture, turns the JPEG back into a PNG and joins the alpha to it, then compares the result
 * with the picture it began with. The others cover a picture without alpha and failing input,
 * where the result must be false and the output empty.
 */
#include "archive/image_routines.h"

#include <gtest/gtest.h>

#include <functional>

#include "morf_fixture.h"

namespace {

TImageRows Decode(const TMemoryStream& s) { return ReadPNG(s.Memory(), s.Size()); }

}  // namespace

TEST(ImageRoutines, SplitThenJoinGivesTheColoursBackAndTheAlphaExactly) {
    const TImageRows picture = Picture();
    TMemoryStream input = StreamOf(PngOf(picture));
    input.SetPosition(input.Size());  // the routines read from the start whatever the position
    TMemoryStream jpeg, grey, colours, joined;
    ASSERT_TRUE(SplitPNG(input, 95, jpeg, grey));

    const TImageRows greyImage = Decode(grey);
    EXPECT_EQ(greyImage.ColorType, 0);
    ASSERT_TRUE(JPEGToPNG(jpeg, colours));
    EXPECT_EQ(Decode(colours).ColorType, 2);
    ASSERT_TRUE(JoinPNGAlpha(colours, grey, joined));

    const TImageRows back = Decode(joined);
    EXPECT_EQ(back.ColorType, 6);
    EXPECT_EQ(back.Width, picture.Width);
    EXPECT_EQ(back.Height, picture.Height);
    // The alpha travels in a lossless grey PNG and must match exactly, while the colours pass
    // through JPEG and may drift by up to 8 per channel.
    EXPECT_EQ(back.Alpha, picture.Alpha);
    EXPECT_LE(WorstColour(back, picture), 8);
}

TEST(ImageRoutines, AlphaOfAPictureWithoutAlphaIsOpaque) {
    TImageRows opaque = Picture(5, 3);
    // Colour type 2 has no alpha channel, so the alpha bytes are dropped along with it.
    opaque.ColorType = 2;
    opaque.Alpha.clear();
    TMemoryStream grey;
    ASSERT_TRUE(PNGAlphaToPNG(StreamOf(PngOf(opaque)), grey));
    const TImageRows image = Decode(grey);
    EXPECT_EQ(image.ColorType, 0);
    EXPECT_EQ(image.Width, 5);
    EXPECT_EQ(image.Height, 3);
    // Grey is decoded to three equal bytes per pixel, so 5 by 3 pixels give 45 bytes of 255.
    EXPECT_EQ(image.Bgr, Bytes(5 * 3 * 3, 255));
}

TEST(ImageRoutines, FailuresGiveFalseAndAnEmptyOutput) {
    const TImageRows picture = Picture();
    const TMemoryStream png = StreamOf(PngOf(picture));
    const TMemoryStream jpeg = StreamOf(JpegOf(picture));
    const TMemoryStream junk = StreamOf(BytesOf(std::string("not a picture")));
    // A valid picture, but 4 by 4 against the 16 by 12 of the colours, so only the size can make
    // the join fail.
    const TMemoryStream smallGrey = StreamOf(GreyOf(Picture(4, 4)));
    struct Case {
        const char* What;
        std::function<bool(TMemoryStream&)> Run;
    };
    const Case cases[] = {
        {"jpeg of junk", [&](TMemoryStream& o) { return PNGToJPEG(junk, 90, o); }},
        {"jpeg of a jpeg", [&](TMemoryStream& o) { return PNGToJPEG(jpeg, 90, o); }},
        {"png of junk", [&](TMemoryStream& o) { return JPEGToPNG(junk, o); }},
        {"png of a png", [&](TMemoryStream& o) { return JPEGToPNG(png, o); }},
        {"alpha of junk", [&](TMemoryStream& o) { return PNGAlphaToPNG(junk, o); }},
        {"join junk colours", [&](TMemoryStream& o) { return JoinPNGAlpha(junk, smallGrey, o); }},
        {"join junk alpha", [&](TMemoryStream& o) { return JoinPNGAlpha(png, junk, o); }},
        {"join other size", [&](TMemoryStream& o) { return JoinPNGAlpha(png, smallGrey, o); }},
    };
    for (const Case& c : cases) {
        // Old content is put in first, so an empty output proves that the failure cleared it.
        TMemoryStream out = StreamOf(BytesOf(std::string("old")));
        EXPECT_FALSE(c.Run(out)) << c.What;
        EXPECT_EQ(out.Size(), 0) << c.What;
    }
}

TEST(ImageRoutines, SplitStopsAtTheFirstFailure) {
    // The split fails on its input, yet the grey output must lose its old content too.
    TMemoryStream jpeg, grey = StreamOf(BytesOf(std::string("old")));
    EXPECT_FALSE(SplitPNG(StreamOf(BytesOf(std::string("junk"))), 90, jpeg, grey));
    EXPECT_EQ(jpeg.Size(), 0);
    EXPECT_EQ(grey.Size(), 0);
}
