#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/pixel_rows.h"

TEST(PixelRows, ConvertsBetweenEveryFormatPair) {
    using F = TRowFormat;
    struct Case {
        F From;
        std::vector<uint8_t> In;
        F To;
        std::vector<uint8_t> Out;
    };
    // Widening repeats a channel's high bits in its low ones: 0x8410 holds red 16, green 32 and
    // blue 16, which give 16 * 8 + 4 = 0x84 and 32 * 4 + 2 = 0x82. Narrowing cuts: green 0x04
    // becomes 1 and blue 0x07 becomes 0, hence 0xF820. A change of format to 32 bits sets the
    // fourth byte to 0xFF, while a copy in the same format leaves it as it was.
    const Case cases[] = {
        {F::Rgb565, {0x00, 0xF8}, F::Bgrx32, {0x00, 0x00, 0xFF, 0xFF}},
        {F::Rgb565, {0xE0, 0x07}, F::Bgr24, {0x00, 0xFF, 0x00}},
        {F::Rgb565, {0x10, 0x84}, F::Rgbx32, {0x84, 0x82, 0x84, 0xFF}},  // the low bits repeat
        {F::Bgr24, {0xFF, 0x00, 0x00}, F::Rgb565, {0x1F, 0x00}},
        {F::Bgr24, {0x10, 0x20, 0x30}, F::Bgrx32, {0x10, 0x20, 0x30, 0xFF}},
        {F::Bgrx32, {0x10, 0x20, 0x30, 0x00}, F::Rgbx32, {0x30, 0x20, 0x10, 0xFF}},
        {F::Bgrx32, {0x10, 0x20, 0x30, 0x00}, F::Bgr24, {0x10, 0x20, 0x30}},
        {F::Rgbx32, {0xFF, 0x04, 0x07, 0x00}, F::Rgb565, {0x20, 0xF8}},  // low bits drop
        {F::Bgrx32, {0x10, 0x20, 0x30, 0x00}, F::Bgrx32, {0x10, 0x20, 0x30, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.From) * 10 + int(c.To));
        // Three pixels, the middle one the case's: neighbours are neither read nor written.
        const int32_t in = BytesOfRowFormat(c.From), out = BytesOfRowFormat(c.To);
        // Source and target get different fill bytes, so a stray write cannot pass for an
        // untouched byte.
        std::vector<uint8_t> from(size_t(3 * in), 0x5A), to(size_t(3 * out) + 1, 0xA5);
        std::copy(c.In.begin(), c.In.end(), from.begin() + in);
        ConvertRow(from.data() + in, c.From, to.data() + out, c.To, 1);
        EXPECT_EQ(std::vector<uint8_t>(to.begin() + out, to.begin() + 2 * out), c.Out);
        EXPECT_EQ(to[0], 0xA5);
        EXPECT_EQ(to[size_t(2 * out)], 0xA5);
    }
}

TEST(PixelRows, EverySixteenBitColourSurvivesTheWayThroughThirtyTwo) {
    std::vector<uint8_t> all(65536 * 2), wide(65536 * 4), back(65536 * 2);
    for (uint32_t v = 0; v < 65536; ++v) {
        all[v * 2] = uint8_t(v);
        all[v * 2 + 1] = uint8_t(v >> 8);
    }
    ConvertRow(all.data(), TRowFormat::Rgb565, wide.data(), TRowFormat::Bgrx32, 65536);
    ConvertRow(wide.data(), TRowFormat::Bgrx32, back.data(), TRowFormat::Rgb565, 65536);
    EXPECT_EQ(back, all);
    // Whatever the row's length, each pixel widens as it does alone.
    for (int32_t count : {65536, 16, 17, 31, 45}) {
        SCOPED_TRACE(count);
        const size_t first = size_t(65536 - count) / 3;
        std::vector<uint8_t> row(size_t(count) * 4 + 4, 0xA5), alone(4);
        ConvertRow(&all[first * 2], TRowFormat::Rgb565, row.data(), TRowFormat::Bgrx32, count);
        for (size_t i = 0; i < size_t(count); ++i) {
            ConvertRow(&all[(first + i) * 2], TRowFormat::Rgb565, alone.data(), TRowFormat::Bgrx32,
                       1);
            ASSERT_TRUE(std::equal(alone.begin(), alone.end(), row.begin() + ptrdiff_t(i * 4)))
                << "pixel " << i;
        }
        EXPECT_EQ(row.back(), 0xA5);
    }
}

// Up, one to one and down: every target samples a source in order, and the way back names
// the first target at or after each source.
TEST(PixelRows, ScaleMapsRunBothWays) {
    const std::pair<int32_t, int32_t> sizes[] = {{800, 1024}, {600, 768},  {800, 800},
                                                 {800, 640},  {600, 1080}, {3, 1}};
    for (auto [source, target] : sizes) {
        SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(target));
        TScaleMap map;
        map.Make(source, target);
        ASSERT_EQ(map.SourceOf.size(), size_t(target));
        ASSERT_EQ(map.FirstTargetOf.size(), size_t(source) + 1);
        EXPECT_EQ(map.FirstTargetOf[size_t(source)], target);
        for (int32_t t = 0; t < target; ++t) {
            ASSERT_GE(map.SourceOf[size_t(t)], 0);
            ASSERT_LT(map.SourceOf[size_t(t)], source);
            if (t > 0) {
                ASSERT_GE(map.SourceOf[size_t(t)], map.SourceOf[size_t(t) - 1]);
            }
        }
        if (source == target) {
            for (int32_t t = 0; t < target; ++t) EXPECT_EQ(map.SourceOf[size_t(t)], t);
        }
        for (int32_t s = 0; s < source; ++s) {
            int32_t first = 0;
            while (first < target && map.SourceOf[size_t(first)] < s) ++first;
            EXPECT_EQ(map.FirstTargetOf[size_t(s)], first) << s;
        }
    }
    // Scaling a row takes the mapped pixels, counted from the row's first source pixel.
    TScaleMap map;
    map.Make(4, 8);
    const uint32_t row[] = {10, 20, 30, 40};
    uint32_t out[6] = {};
    ScaleRow(reinterpret_cast<const uint8_t*>(row + 1), 1, reinterpret_cast<uint8_t*>(out),
             &map.SourceOf[2], 6, 4);
    EXPECT_EQ(std::vector<uint32_t>(out, out + 6), (std::vector<uint32_t>{20, 20, 30, 30, 40, 40}));
    // A long row, in the wide steps and the tail, written into a twin row in the same pass.
    map.Make(40, 51);
    for (int32_t bytes : {2, 3, 4}) {
        std::vector<uint8_t> from(40 * size_t(bytes)), to(51 * size_t(bytes)), twin(to.size());
        for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(7 * i + 1);
        ScaleRow(from.data(), 0, to.data(), map.SourceOf.data(), 51, bytes, twin.data());
        for (int32_t t = 0; t < 51; ++t)
            EXPECT_EQ(std::memcmp(&to[size_t(t * bytes)],
                                  &from[size_t(map.SourceOf[size_t(t)] * bytes)], size_t(bytes)),
                      0)
                << bytes << " bytes, pixel " << t;
        EXPECT_EQ(to, twin) << bytes << " bytes";
    }
}

// The rows of a rectangle scaled through the plan of its line come out as each row scaled
// alone: up, one to one and down, narrow and wide, aligned and not, at the line's edges and
// away from them; what they read stays within the sources they name, inside the line.
TEST(PixelRows, PlannedRowsScaleAsEachRowAlone) {
    struct Case {
        int32_t Source, Target, FirstTarget, Count;
    };
    const Case cases[] = {
        {800, 1024, 0, 1024}, {800, 1024, 300, 33}, {800, 1024, 990, 34},  {800, 1024, 5, 9},
        {800, 1024, 20, 7},   {800, 1024, 16, 16},  {800, 1024, 8, 8},     {800, 1024, 1011, 13},
        {800, 1024, 3, 12},   {800, 800, 793, 7},   {800, 800, 100, 57},   {800, 800, 792, 8},
        {800, 640, 0, 640},   {800, 640, 17, 40},   {800, 1080, 1000, 80}, {800, 1080, 1, 1078},
        {8, 11, 0, 11},       {8, 11, 2, 9},        {8, 11, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Source) + " to " + std::to_string(c.Target) + " from " +
                     std::to_string(c.FirstTarget) + ", " + std::to_string(c.Count));
        TScaleMap map;
        map.Make(c.Source, c.Target);
        const int32_t* sourceOf = map.SourceOf.data();
        TRowScaler scaler;
        scaler.Plan(sourceOf, c.Target, 4);
        scaler.Cut(c.FirstTarget, c.FirstTarget + c.Count);
        const int32_t begin = scaler.SourceBegin(), end = scaler.SourceEnd();
        ASSERT_GE(begin, 0);
        ASSERT_LE(begin, sourceOf[c.FirstTarget] - sourceOf[0]);
        ASSERT_GE(end, sourceOf[c.FirstTarget + c.Count - 1] + 1 - sourceOf[0]);
        ASSERT_LE(end, c.Source - sourceOf[0]);
        // The source row holds what the cut reads and no more, so that a read past it shows.
        std::vector<uint32_t> from(size_t(end - begin));
        for (size_t i = 0; i < from.size(); ++i) from[i] = uint32_t(0x01020304u * (i + 1));
        std::vector<uint32_t> to(size_t(c.Count) + 2, 0xA5A5A5A5u), twin(to);
        scaler.Scale(reinterpret_cast<const uint8_t*>(from.data()),
                     reinterpret_cast<uint8_t*>(to.data() + 1),
                     reinterpret_cast<uint8_t*>(twin.data() + 1));
        for (int32_t t = 0; t < c.Count; ++t)
            ASSERT_EQ(to[size_t(t) + 1],
                      from[size_t(sourceOf[c.FirstTarget + t] - sourceOf[0] - begin)])
                << "pixel " << t;
        EXPECT_EQ(to.front(), 0xA5A5A5A5u);
        EXPECT_EQ(to.back(), 0xA5A5A5A5u);
        EXPECT_EQ(to, twin);
    }
}
