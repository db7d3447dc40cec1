// The two numbers of a CHANGE, read by the one number reader in the forms
// the command line takes: the value after "=" as a screen's field takes it,
// the character's and the value's numbers as digits alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/change_argument.h"
#include "cli/cli_error.h"
#include "cli/fields.h"

namespace {

TEST(WholeNumber, TakesDigitsAloneWithLeadingZeros) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"1", 1},
        {"06", 6},
        {"0", 0},
        {"000000000000000000003", 3},
        // Too long for an int: beyond every range, not an overflow.
        {"99999999999999999999", 1'000'000'000},
        {"2147483648", 1'000'000'000},
        {"", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"1.0", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::WholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// The value a CHANGE sets, or nothing when set refuses it.
std::optional<int> ValueOf(const std::string& value) {
    try {
        return cli::ParseChange("1.Strength=" + value).value;
    } catch (const cli::TCliError&) {
        return std::nullopt;
    }
}

TEST(ChangeValue, TakesWhatAFieldTakesWithinTheFieldsRange) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"15", 15},
        {"+15", 15},
        {"015", 15},
        {"0", 0},
        {"20", 20},
        {"21", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {" 15", std::nullopt},
        {"15 ", std::nullopt},
        {"++1", std::nullopt},
        {"1e1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueOf(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ChangeField, TakesTheNumberOfAGroupsValueAsDigitsAlone) {
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"attributes.1", true},   {"attributes.08", true}, {"Item03", true},
        {"attributes.+1", false}, {"attributes.9", false}, {"item 3", true},
        {"attributes.-1", false}, {"attributes.0", false}, {"item+3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::FindField(c.name).has_value(), c.found) << '"' << c.name << '"';
    }
}

}  // namespace
