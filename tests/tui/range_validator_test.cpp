/*
 * Checks a numeric range validator in two stages: a table of finished texts goes through isValid
 * against the range 0 to max, and a second test gives isValidInput the partial texts that stand in
 * a field during typing. Each table row runs as a test of its own, with a name that NameOf builds
 * from the row.
 */
#include "tui/controls/range_validator.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

using tui::TRangeValidator;

namespace {

struct Case {
    long max;
    const char* text;
    bool valid;
};

std::string NameOf(const Case& c) {
    std::string text;
    // Signs are spelled out because a test name may not hold them: Case{100, "7+"} is named
    // "Max100Text7Plus".
    for (const char* p = c.text; *p; ++p)
        text += *p == '+' ? "Plus" : *p == '-' ? "Minus" : std::string(1, *p);
    return "Max" + std::to_string(c.max) + "Text" + (text.empty() ? "Empty" : text);
}

class RangeValidatorCases : public ::testing::TestWithParam<Case> {};

TEST_P(RangeValidatorCases, WholeTextIsOneNumberInRange) {
    const Case c = GetParam();
    TRangeValidator v(0, c.max);
    EXPECT_EQ(v.isValid(c.text), c.valid) << '"' << c.text << "\" in 0.." << c.max;
}

// The last row is larger than a 64-bit integer can hold, so it shows that such a text is refused
// and does not wrap into the range.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeValidatorCases,
    ::testing::Values(Case{255, "255", true}, Case{255, "256", false}, Case{20, "20", true},
                      Case{20, "21", false}, Case{100, "100", true}, Case{100, "101", false},
                      Case{100, "0", true}, Case{100, "+7", true}, Case{100, "007", true},
                      Case{100, "00000007", true}, Case{100, "", false}, Case{100, "+", false},
                      Case{100, "7+", false}, Case{100, "++7", false}, Case{100, "-0", false},
                      Case{255, "99999999999999999999", false}),
    test::CaseName());

TEST(RangeValidator, WhileTypingOnlyDigitsAndPlusAndMinusWhereNegativesFit) {
    TRangeValidator positive(0, 100), signedRange(-5, 5);
    // A lone "+" passes here although isValid refuses it, since digits may still follow.
    for (std::string ok : {"12", "+", "+3"}) EXPECT_TRUE(positive.isValidInput(ok)) << ok;
    for (std::string bad : {"a", "1 ", "-", "1.5"}) EXPECT_FALSE(positive.isValidInput(bad)) << bad;
    std::string minus = "-3";
    EXPECT_TRUE(signedRange.isValidInput(minus));
    EXPECT_TRUE(signedRange.isValid("-5"));
    EXPECT_FALSE(signedRange.isValid("-6"));
}

}  // namespace
