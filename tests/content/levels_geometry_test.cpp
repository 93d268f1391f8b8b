#include <gtest/gtest.h>

#include "fit.h"
#include "tables.h"

TEST(LevelsGeometry, PlaceholderBuilds) { EXPECT_FALSE(FieldCells().empty()); }
