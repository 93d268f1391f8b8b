/*
 * Round-trips generated pictures through WriteJPEG and ReadJPEG, then feeds both of them input
 * they must refuse with an Exception. Smooth builds the source rows, and most damaged files are
 * made by changing or cutting bytes of a freshly written good one, so the tests need no picture
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/image/jpeg_image.h"
#include "platform/vcl/errors.h"

namespace {

// A smooth picture with different red, green and blue ramps, which JPEG keeps closely.
TImageRows Smooth(int32_t width, int32_t height) {
    // Blue fits a byte up to x = 53 (40 + 212 = 252) and wraps to 0 at x = 54, so the 64 wide
    // picture has a sharp edge; that test compares only files, not pixels.
    TImageRows image;
    image.Width = width;
    image.Height = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.Bgr.insert(image.Bgr.end(),
                             {static_cast<uint8_t>(40 + x * 4), static_cast<uint8_t>(200 - y * 3),
                              static_cast<uint8_t>(120 + x + y)});
    return image;
}

}  // namespace

TEST(ImageJpeg, RoundTripKeepsSizeAndColoursInOrder) {
    const TImageRows image = Smooth(40, 30);
    const std::vector<uint8_t> file = WriteJPEG(image, 95);
    const TImageRows back = ReadJPEG(file.data(), file.size());
    EXPECT_EQ(back.Width, 40);
    EXPECT_EQ(back.Height, 30);
    EXPECT_EQ(back.ColorType, 2);
    EXPECT_TRUE(back.Alpha.empty());
    ASSERT_EQ(back.Bgr.size(), image.Bgr.size());
    // JPEG loses detail, so the largest error of a single byte is bounded instead of asking for
    // equality. Swapped channels would still show: the first pixel has blue 40 and red 120.
    int32_t worst = 0;
    for (size_t i = 0; i < image.Bgr.size(); ++i)
        worst = std::max(worst, std::abs(back.Bgr[i] - image.Bgr[i]));
    EXPECT_LE(worst, 8);
}

TEST(ImageJpeg, QualityDecidesTheSize) {
    const TImageRows image = Smooth(64, 64);
    EXPECT_LT(WriteJPEG(image, 10).size(), WriteJPEG(image, 100).size());
    EXPECT_EQ(WriteJPEG(image, 500), WriteJPEG(image, 100));
}

TEST(ImageJpeg, DamagedFilesRaise) {
    const std::vector<uint8_t> good = WriteJPEG(Smooth(16, 16), 80);
    std::vector<uint8_t> noMarker = good;
    noMarker[0] = 0;
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 2),
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size()) / 2),
        noMarker,
        std::vector<uint8_t>(100, 0xFF),
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_THROW(ReadJPEG(cases[i].data(), cases[i].size()), Exception) << "case " << i;
}

TEST(ImageJpeg, AbsurdHeaderSizeRaisesBeforeAllocating) {
    std::vector<uint8_t> file = WriteJPEG(Smooth(16, 16), 80);
    // The frame header: FF C0, length, precision, then height and width.
    size_t sof = 0;
    while (sof + 1 < file.size() && !(file[sof] == 0xFF && file[sof + 1] == 0xC0)) ++sof;
    // Height and width take the bytes at sof + 5 to sof + 8; alternating 7F and FF there makes
    // both 7FFF.
    ASSERT_LT(sof + 9, file.size());
    // 32767 x 32767: within what libjpeg accepts, far beyond any picture of ours.
    for (size_t i = sof + 5; i < sof + 9; ++i) file[i] = (i - sof) % 2 ? 0x7F : 0xFF;
    try {
        ReadJPEG(file.data(), file.size());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(ImageJpeg, WriterRefusesRowsThatDoNotMatchTheSize) {
    TImageRows image = Smooth(4, 4);
    image.Bgr.pop_back();
    EXPECT_THROW(WriteJPEG(image, 90), Exception);
    // Empty rows do match a width of 0 (0 * 4 * 3 = 0 bytes), so the zero size itself has to be
    // refused.
    image.Width = 0;
    image.Bgr.clear();
    EXPECT_THROW(WriteJPEG(image, 90), Exception);
}
