/*
 * Pins the byte layout of a character block in a saved game. Two tables compare sampled screens
 * and values with fixed numbers and texts, a sweep over the screens shows that no two values share
 * a byte, and the last test asks for numbers just outside the ranges. Screens and their values
 * both count from 1.
 */
#include "savegame/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace savegame;

struct ScreenCase {
    int screen;
    std::string_view group;
    int count;
    int maximum;
};

TEST(Layout, ScreensHaveTheirGroupCountAndMaximum) {
    const ScreenCase cases[] = {
        {1, "Items", 10, 255},        {2, "Attributes", 8, 20},     {3, "WeaponSkills", 10, 100},
        {4, "GeneralSkills", 8, 100}, {5, "SpecialSkills", 6, 100}, {6, "LoreSkills", 9, 100},
    };
    for (const auto& c : cases) {
        // An assertion, because the three lookups below throw for an invalid screen.
        ASSERT_TRUE(ValidScreen(c.screen));
        EXPECT_EQ(ScreenLayout(c.screen).group, c.group);
        EXPECT_EQ(FieldCount(c.screen), c.count) << c.group;
        EXPECT_EQ(FieldMaximum(c.screen), c.maximum) << c.group;
    }
}

struct FieldCase {
    int screen;
    int k;
    std::int32_t offset;
    const char* label;
    const char* name;
};

TEST(Layout, FieldsStandAtTheirOffsetsWithTheirLabelsAndNames) {
    // Items lie 12 bytes apart: the tenth stands at 184 + 9 * 12 = 292. From screen 2 on each
    // value takes one byte and the screens join without a gap: Karma is 375, Wand 376.
    const FieldCase cases[] = {
        {1, 1, 184, "1. Item: ", "Item 1"},
        {1, 2, 196, "2. Item: ", "Item 2"},
        {1, 10, 292, "10. Item: ", "Item 10"},
        {2, 1, 368, "1. Strength", "Strength"},
        {2, 8, 375, "8. Karma", "Karma"},
        {3, 1, 376, "1. Wand", "Wand"},
        {3, 10, 385, "10. Hands", "Hands"},
        {4, 1, 386, "1. Swim", "Swim"},
        {4, 6, 391, "6. PickPocket", "PickPocket"},
        {4, 8, 393, "8. Hide", "Hide"},
        {5, 2, 395, "2. Reflextion", "Reflextion"},
        {5, 3, 396, "3. Snake Speed", "Snake Speed"},
        {5, 6, 399, "6. MindControl", "MindControl"},
        {6, 1, 400, "1. Artifacts", "Artifacts"},
        {6, 8, 407, "8. Thaumaturgy", "Thaumaturgy"},
        {6, 9, 408, "9. Kirijutsu", "Kirijutsu"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldOffset(c.screen, c.k), c.offset) << c.screen << "/" << c.k;
        EXPECT_EQ(FieldLabel(c.screen, c.k), c.label) << c.screen << "/" << c.k;
        EXPECT_EQ(FieldName(c.screen, c.k), c.name) << c.screen << "/" << c.k;
    }
}

TEST(Layout, EveryValueHasItsOwnByteAndANumberedLabel) {
    std::set<std::int32_t> offsets;
    int values = 0;
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        for (int k = 1; k <= FieldCount(screen); ++k) {
            ++values;
            offsets.insert(FieldOffset(screen, k));
            // With a start position of 0, rfind can match only at the front, so this is a prefix
            // test.
            EXPECT_EQ(FieldLabel(screen, k).rfind(std::to_string(k) + ". ", 0), 0u)
                << screen << "/" << k;
        }
    }
    // The sum of the six counts: 10 + 8 + 10 + 8 + 6 + 9.
    EXPECT_EQ(values, 51);
    EXPECT_EQ(ValueCount, 51);
    EXPECT_EQ(MaxFieldCount, 10);
    EXPECT_EQ(PartyExtent, 3329);
    // The set drops repeated offsets, so a full 51 means that no byte is used twice.
    EXPECT_EQ(offsets.size(), 51u);
    // The highest offset is 408, so the sixth character's last value ends the party at 408 + 5 *
    // 584 + 1 = 3329.
    EXPECT_EQ(*offsets.rbegin() + (PartySize - 1) * CharBlockSize + 1, PartyExtent);
}

TEST(Layout, NumbersOutsideTheScreensAreRejected) {
    for (int screen : {0, 7, -1}) {
        EXPECT_FALSE(ValidScreen(screen));
        EXPECT_THROW(FieldCount(screen), std::out_of_range);
    }
    // Each number is one step outside its range: 0 lies below the first value, the others are the
    // screen's count plus one.
    EXPECT_THROW(FieldOffset(1, 0), std::out_of_range);
    EXPECT_THROW(FieldOffset(5, 7), std::out_of_range);
    EXPECT_THROW(FieldLabel(2, 9), std::out_of_range);
    EXPECT_THROW(FieldName(1, 11), std::out_of_range);
}

}  // namespace
