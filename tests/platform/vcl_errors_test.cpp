/*
 * Fixes the exact error texts; ErrorCode keeps the I/O number (101) even when an errno is passed
 * along, which only adds its wording.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/vcl/errors.h"

TEST(Errors, ConversionAndFileErrorsCarryTheGameTexts) {
    EXPECT_STREQ(EConvertError("12x").what(), "'12x' is not a valid integer value");
    EXPECT_STREQ(EInOutError(103).what(), "I/O error 103");
    EXPECT_EQ(EInOutError(103).ErrorCode, 103);
    const EInOutError Named(101, "temp/GameFF.zxc", ENOSPC);
    EXPECT_STREQ(Named.what(), "I/O error 101: temp/GameFF.zxc: No space left on device");
    EXPECT_EQ(Named.ErrorCode, 101);
}
