/*
 * Checks the text side of the party table: bytes turned into decimal text, upper-casing, the view
 * of one screen's values, and the array that counts characters from 1.
 */
#include "savegame/party_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace savegame;

TEST(ByteToText, GivesCanonicalDecimal) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "0"}, {9, "9"}, {10, "10"}, {100, "100"}, {255, "255"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ByteToText(value), text);
    }
}

TEST(UpcaseStr, ChangesOnlyLowerCaseAsciiLetters) {
    // The marks are the neighbours of the letter ranges: @ and [ around A to Z, ` and { around a
    // to z. The last two bytes lie outside ASCII and must stay.
    std::string text = "azAZ09 `{@[\xE9\xFF";
    UpcaseStr(text);
    EXPECT_EQ(text, "AZAZ09 `{@[\xE9\xFF");
}

TEST(GroupOf, GivesEachScreenItsOwnValuesInFieldOrder) {
    TCharText text;
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        const auto values = GroupOf(text, screen);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(FieldCount(screen)));
        for (std::size_t k = 0; k < values.size(); ++k) {
            // Written through the view, so the text itself must change. The number tells screen
            // and index: 109 is screen 1, index 9.
            values[k] = std::to_string(screen * 100 + static_cast<int>(k));
        }
    }
    EXPECT_EQ(text.Items[9], "109");
    EXPECT_EQ(text.Attributes[0], "200");
    EXPECT_EQ(text.WeaponSkills[9], "309");
    EXPECT_EQ(text.GeneralSkills[7], "407");
    EXPECT_EQ(text.SpecialSkills[5], "505");
    EXPECT_EQ(text.LoreSkills[8], "608");
    const TCharText& readOnly = text;
    EXPECT_EQ(GroupOf(readOnly, 6)[8], "608");
    // An unknown screen gives an empty view here, whereas FieldCount throws.
    EXPECT_TRUE(GroupOf(text, 0).empty());
    EXPECT_TRUE(GroupOf(readOnly, 7).empty());
}

TEST(PartyArray, IndexesCharactersFromOne) {
    TPartyArray<int> party;
    for (int i = 1; i <= PartySize; ++i) {
        party[i] = i * 10;
    }
    EXPECT_EQ(*party.begin(), 10);
    EXPECT_EQ(*(party.end() - 1), 60);
    EXPECT_THROW(party[0], std::out_of_range);
    EXPECT_THROW(party[PartySize + 1], std::out_of_range);
}

}  // namespace
