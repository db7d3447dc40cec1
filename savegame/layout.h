#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace savegame {

// Where the party stands in the saved game: six blocks of CharBlockSize
// bytes, each with the name at its start and the values of the screens at
// the places of the table below. Screens and the values on them are counted
// from 1.
inline constexpr int PartySize = 6;
inline constexpr std::int32_t CharBlockSize = 584;

struct TScreenLayout {
    std::string_view group;
    int count;
    int maximum;
    // Block offset of the first value; value k stands stride * (k - 1) further on.
    std::int32_t offset;
    std::int32_t stride;
    // One label per value; empty when labels are numbered by a pattern (the items).
    std::span<const std::string_view> labels;
};

namespace layout_detail {

inline constexpr std::string_view kAttributeLabels[] = {
    "1. Strength",  "2. Intelligence", "3. Piety",       "4. Vitality",
    "5. Dexterity", "6. Speed",        "7. Personality", "8. Karma"};
inline constexpr std::string_view kWeaponSkillLabels[] = {
    "1. Wand",  "2. Sword", "3. Axe", "4. Mace",   "5. Pole",
    "6. Throw", "7. Sling", "8. Bow", "9. Shield", "10. Hands"};
inline constexpr std::string_view kGeneralSkillLabels[] = {
    "1. Swim",    "2. Climb",      "3. Scout",     "4. Music",
    "5. Oratory", "6. PickPocket", "7. PickLocks", "8. Hide"};
inline constexpr std::string_view kSpecialSkillLabels[] = {"1. FireArms",    "2. Reflextion",
                                                           "3. Snake Speed", "4. Eagle Eye",
                                                           "5. PowerStrike", "6. MindControl"};
inline constexpr std::string_view kLoreSkillLabels[] = {
    "1. Artifacts", "2. Mythology", "3. Mapping",     "4. Scribe",   "5. Diplomacy",
    "6. Alchemy",   "7. Theology",  "8. Thaumaturgy", "9. Kirijutsu"};

}  // namespace layout_detail

// The one description of the value groups, by screen (index 0 is screen 1).
// Everything else about the layout is derived from it.
inline constexpr std::array<TScreenLayout, 6> Screens{{
    {"Items", 10, 255, 184, 12, {}},
    {"Attributes", 8, 20, 368, 1, layout_detail::kAttributeLabels},
    {"WeaponSkills", 10, 100, 376, 1, layout_detail::kWeaponSkillLabels},
    {"GeneralSkills", 8, 100, 386, 1, layout_detail::kGeneralSkillLabels},
    {"SpecialSkills", 6, 100, 394, 1, layout_detail::kSpecialSkillLabels},
    {"LoreSkills", 9, 100, 400, 1, layout_detail::kLoreSkillLabels},
}};

inline constexpr int ScreenCount = static_cast<int>(Screens.size());
inline constexpr std::int32_t ItemsOffset = Screens[0].offset;
inline constexpr std::int32_t ItemStride = Screens[0].stride;

// Block offset of a screen's first value (1..ScreenCount).
constexpr std::int32_t GroupOffset(int screen) {
    return Screens[static_cast<std::size_t>(screen - 1)].offset;
}

// The most values on one screen.
inline constexpr int MaxFieldCount =
    std::max_element(Screens.begin(), Screens.end(),
                     [](const auto& a, const auto& b) { return a.count < b.count; }) -> count;

// The values of one character.
inline constexpr int ValueCount = [] {
    int total = 0;
    for (const TScreenLayout& s : Screens) total += s.count;
    return total;
}();

// Bytes from the first character's name to just past the last value read.
inline constexpr std::int32_t PartyExtent = [] {
    std::int32_t end = 0;
    for (const TScreenLayout& s : Screens)
        end = std::max(end, s.offset + s.stride * (s.count - 1) + 1);
    return (PartySize - 1) * CharBlockSize + end;
}();

static_assert(
    [] {
        for (const TScreenLayout& s : Screens) {
            if (s.count < 1 || s.stride < 1 || s.offset + s.stride * (s.count - 1) >= CharBlockSize)
                return false;
            if (!s.labels.empty() && s.labels.size() != static_cast<std::size_t>(s.count))
                return false;
        }
        return true;
    }(),
    "every group lies inside a block and has a label for each value or none");

bool ValidScreen(int screen);
// Invalid screens (and values outside 1..FieldCount below) throw std::out_of_range.
const TScreenLayout& ScreenLayout(int screen);
int FieldCount(int screen);
int FieldMaximum(int screen);
std::int32_t FieldOffset(int screen, int k);
std::string FieldLabel(int screen, int k);

}  // namespace savegame
