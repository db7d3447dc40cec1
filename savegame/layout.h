#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace savegame {

// Where the party stands in the saved game. Screens and the values on them
// are counted from 1.
inline constexpr int PartySize = 6;
inline constexpr std::int32_t CharBlockSize = 584;
inline constexpr std::int32_t ItemsOffset = 184;
inline constexpr std::int32_t ItemStride = 12;
inline constexpr int ScreenCount = 6;
inline constexpr int MaxFieldCount = 10;

// Offset of a screen's first value inside a character block, by screen
// number (index 0 unused). Screen 1 holds one byte every ItemStride bytes;
// the others are runs of adjacent bytes.
inline constexpr std::array<std::int32_t, ScreenCount + 1> GroupOffset{0,   ItemsOffset, 368, 376,
                                                                       386, 394,         400};

// Bytes from the first character's name to just past the last value read.
inline constexpr std::int32_t PartyExtent = 3329;

struct TScreenLayout {
    std::string_view group;
    int count;
    int maximum;
    std::int32_t offset;
    std::int32_t stride;
    // Empty when labels are numbered by a pattern (the items).
    std::array<std::string_view, MaxFieldCount> labels;
};

bool ValidScreen(int screen);
// Invalid screens (and values outside 1..FieldCount below) throw std::out_of_range.
const TScreenLayout& ScreenLayout(int screen);
int FieldCount(int screen);
int FieldMaximum(int screen);
std::int32_t FieldOffset(int screen, int k);
std::string FieldLabel(int screen, int k);

}  // namespace savegame
