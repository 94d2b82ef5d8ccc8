#include "base/ending.h"

#include <gtest/gtest.h>

#include <source_location>

namespace slatefix {
namespace {

// The place an error report names stays when lines above the statement change: two
// statements alike but for their line have the same place; another error, column or file
// does not.
TEST(Ending, SiteStaysWhenLinesAboveMove) {
    const Site a = site_of(std::source_location::current(), 62);

    const Site b = site_of(std::source_location::current(), 62);
    const Site other_error = site_of(std::source_location::current(), 53);
    const Site other_column = site_of(/* moved */ std::source_location::current(), 62);
    EXPECT_EQ(a.segment, b.segment);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.segment, other_error.segment);
    EXPECT_NE(a.offset, other_error.offset);
    EXPECT_NE(a.offset, other_column.offset);
}

} // namespace
} // namespace slatefix
