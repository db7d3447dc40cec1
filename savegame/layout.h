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
    // The name of each value ("Strength"), or none when the values share one
    // name that their numbers tell apart ("Item").
    std::span<const std::string_view> names;
    std::string_view sharedName;
};

namespace layout_detail {

inline constexpr std::string_view kAttributeNames[] = {
    "Strength", "Intelligence", "Piety", "Vitality", "Dexterity", "Speed", "Personality", "Karma"};
inline constexpr std::string_view kWeaponSkillNames[] = {
    "Wand", "Sword", "Axe", "Mace", "Pole", "Throw", "Sling", "Bow", "Shield", "Hands"};
inline constexpr std::string_view kGeneralSkillNames[] = {
    "Swim", "Climb", "Scout", "Music", "Oratory", "PickPocket", "PickLocks", "Hide"};
inline constexpr std::string_view kSpecialSkillNames[] = {
    "FireArms", "Reflextion", "Snake Speed", "Eagle Eye", "PowerStrike", "MindControl"};
inline constexpr std::string_view kLoreSkillNames[] = {"Artifacts", "Mythology",   "Mapping",
                                                       "Scribe",    "Diplomacy",   "Alchemy",
                                                       "Theology",  "Thaumaturgy", "Kirijutsu"};

}  // namespace layout_detail

// The one description of the value groups, by screen (index 0 is screen 1).
// Everything else about the layout is derived from it.
inline constexpr std::array<TScreenLayout, 6> Screens{{
    {"Items", 10, 255, 184, 12, {}, "Item"},
    {"Attributes", 8, 20, 368, 1, layout_detail::kAttributeNames, {}},
    {"WeaponSkills", 10, 100, 376, 1, layout_detail::kWeaponSkillNames, {}},
    {"GeneralSkills", 8, 100, 386, 1, layout_detail::kGeneralSkillNames, {}},
    {"SpecialSkills", 6, 100, 394, 1, layout_detail::kSpecialSkillNames, {}},
    {"LoreSkills", 9, 100, 400, 1, layout_detail::kLoreSkillNames, {}},
}};

inline constexpr int ScreenCount = static_cast<int>(Screens.size());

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
            if (s.names.empty() == s.sharedName.empty()) return false;
            if (!s.names.empty() && s.names.size() != static_cast<std::size_t>(s.count))
                return false;
        }
        return true;
    }(),
    "every group lies inside a block and has a name for each value or one for all");

bool ValidScreen(int screen);
// Invalid screens (and values outside 1..FieldCount below) throw std::out_of_range.
const TScreenLayout& ScreenLayout(int screen);
int FieldCount(int screen);
int FieldMaximum(int screen);
std::int32_t FieldOffset(int screen, int k);
// The value's name without its number: "Strength", "Snake Speed"; a shared
// name with it: "Item 3".
std::string FieldName(int screen, int k);
// The label the screen shows beside the value: "1. Strength", "3. Item: ".
std::string FieldLabel(int screen, int k);

}  // namespace savegame
