/*
 * Checks the exact message texts of the conversion and file errors, and the stored error code.
 */
#include "archive/errors.h"

#include <gtest/gtest.h>

TEST(Errors, ConversionAndFileErrorsCarryTheGameTexts) {
    EXPECT_STREQ(EConvertError("12x").what(), "'12x' is not a valid integer value");
    EXPECT_STREQ(EInOutError(103).what(), "I/O error 103");
    EXPECT_EQ(EInOutError(103).ErrorCode, 103);
}
