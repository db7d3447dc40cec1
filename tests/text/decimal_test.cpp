/*
 * Checks decimal::Parse with tables of texts and expected results, once through its allowMinus
 * flag and once through a TForm that says which signs and blanks are accepted.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct DecimalCase {
    std::string_view text;
    bool allowMinus;
    // An empty optional means the text must be refused, which keeps a refusal distinct from a
    // parsed 0.
    std::optional<long long> value;
};

TEST(Decimal, ReadsDigitsAfterAnOptionalSignAndNothingElse) {
    const DecimalCase cases[] = {
        {"0", false, 0},
        {"007", false, 7},
        {"+255", false, 255},
        {"-5", true, -5},
        {"-5", false, std::nullopt},
        {"", false, std::nullopt},
        {"+", false, std::nullopt},
        {"-", true, std::nullopt},
        {"12a", false, std::nullopt},
        {" 1", false, std::nullopt},
        {"1+", false, std::nullopt},
        {"++1", false, std::nullopt},
        // Far too long for any field: it reads as beyond every range, not as
        // whatever an overflow would leave.
        {"99999999999999999999999", false, decimal::kBeyond},
        {"-99999999999999999999999", true, -decimal::kBeyond},
    };
    for (const DecimalCase& c : cases) {
        // A failed expectation does not stop the loop, so the message carries the text to tell
        // which case broke.
        EXPECT_EQ(decimal::Parse(c.text, c.allowMinus), c.value)
            << "\"" << c.text << "\" allowMinus=" << c.allowMinus;
    }
}

TEST(Decimal, TakesOnlyTheSignsAndBlanksItsFormAllows) {
    using decimal::TForm;
    // Members a case leaves out keep TForm's defaults: "  +1" passes with only leadingBlanks set,
    // so plus is on by default, while "  1" fails with TForm{}, so blanks are not. Even when
    // allowed, blanks count only before the sign, and a tab is not one.
    const struct {
        std::string_view text;
        TForm form;
        std::optional<long long> value;
    } cases[] = {
        {"+1", TForm{.plus = false}, std::nullopt},
        {"1", TForm{.plus = false}, 1},
        {"-1", TForm{.plus = false, .minus = true}, -1},
        {"  -1", TForm{.minus = true, .leadingBlanks = true}, -1},
        {"  +1", TForm{.leadingBlanks = true}, 1},
        {"  1", TForm{}, std::nullopt},
        {"- 1", TForm{.minus = true, .leadingBlanks = true}, std::nullopt},
        {"1 ", TForm{.leadingBlanks = true}, std::nullopt},
        {"   ", TForm{.leadingBlanks = true}, std::nullopt},
        {"\t1", TForm{.leadingBlanks = true}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal::Parse(c.text, c.form), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
