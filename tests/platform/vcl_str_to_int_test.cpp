/*
 * Pins which texts StrToInt turns into a 32-bit integer, and checks that TryStrToInt, StrToIntDef
 * and the thrown EConvertError agree on refusing the others.
 */
#include <gtest/gtest.h>

#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"

TEST(StrToInt, IntegerSyntax) {
    // Hex may use all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648 is refused
    // below.
    const std::pair<const char*, int32_t> good[] = {
        {"0", 0},
        {"-17", -17},
        {"+42", 42},
        {"$1F", 31},
        {"x1f", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    for (auto [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;

    for (const char* text : {"", "-", "$", "0x", "12x", "1 2", "-$10", "2147483648", "-2147483649",
                             "$100000000", "%&", "1.5"}) {
        int32_t v = 0;
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(StrToIntDef(text, 9), 9) << text;
    }
    try {
        StrToInt("12x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12x' is not a valid integer value");
    }
}
