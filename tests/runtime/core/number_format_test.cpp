/*
 * Compares the text made from doubles with a fixed table that covers special values, the switch
 * between plain and exponent form, and both ends of the double range.
 */
#include "runtime/core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct Case {
  double value;
  const char* text;
};
// GoogleTest finds this by argument type and uses it to show a case as text instead of dumping the
// struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.text; }

class NumberToString : public ::testing::TestWithParam<Case> {};

TEST_P(NumberToString, MatchesTheRuntimeSpelling) {
  EXPECT_EQ(rt::numberToString(GetParam().value), GetParam().text);
}

// 1e20 is still written out while 1e21 takes an exponent; at the small end 0.000001 stays plain
// and 1.2e-7 does not. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberToString,
    ::testing::Values(Case{1.5, "1.5"}, Case{-2, "-2"}, Case{0, "0"}, Case{-0.0, "0"},
                      Case{std::nan(""), "NaN"},
                      Case{std::numeric_limits<double>::infinity(), "Infinity"},
                      Case{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      Case{1e21, "1e+21"}, Case{1e20, "100000000000000000000"},
                      Case{123456789012345680000.0, "123456789012345680000"},
                      Case{1.2e-7, "1.2e-7"}, Case{0.000001, "0.000001"},
                      Case{0.1 + 0.2, "0.30000000000000004"}, Case{100, "100"},
                      Case{0.5, "0.5"}, Case{-0.25, "-0.25"}, Case{1.5e300, "1.5e+300"},
                      Case{5e-324, "5e-324"}, Case{1.7976931348623157e308, "1.7976931348623157e+308"},
                      Case{4294967295.0, "4294967295"}, Case{3.14159, "3.14159"}));

}  // namespace
