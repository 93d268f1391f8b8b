/*
 * Checks that EncodeStr and DecodeStr undo each other in either order on all 256 byte values.
 * Bytes below 32 must pass through unchanged, so tabs and line breaks survive, while bytes from 32
 * up must stay in 32..255.
 */
#include "archive/scrambler.h"

#include <gtest/gtest.h>

TEST(Scrambler, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string once = EncodeStr(all);
    ASSERT_EQ(once.size(), all.size());
    EXPECT_NE(once, all);
    EXPECT_EQ(DecodeStr(once), all);
    EXPECT_EQ(EncodeStr(DecodeStr(all)), all);
    EXPECT_EQ(DecodeStr(DecodeStr(EncodeStr(EncodeStr(all)))), all);

    for (int b = 0; b < 256; ++b) {
        const int out = static_cast<unsigned char>(once[static_cast<size_t>(b)]);
        if (b < 32)
            EXPECT_EQ(out, b);  // control codes stay
        else
            EXPECT_GE(out, 32);  // the range is never left
    }
}

TEST(Scrambler, LinesStayLines) {
    EXPECT_EQ(EncodeStr(""), "");
    EXPECT_EQ(EncodeStr("\t\n\r\t"), "\t\n\r\t");
    EXPECT_EQ(DecodeStr("\t\n\r\t"), "\t\n\r\t");
    const std::string line = "Player\t-12\t340";
    EXPECT_EQ(EncodeStr(line).find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(EncodeStr(line)[6], '\t');
}

TEST(Scrambler, WrapsAtTheEndOfTheRange) {
    const std::string last(1, static_cast<char>(255));
    const int out = static_cast<unsigned char>(EncodeStr(last)[0]);
    // 255 ends the range: one step up lands on 32, so ScrambleAmount steps land on 32 +
    // ScrambleAmount - 1.
    EXPECT_EQ(out, 32 + ScrambleAmount - 1);
    EXPECT_EQ(DecodeStr(EncodeStr(last)), last);
}
