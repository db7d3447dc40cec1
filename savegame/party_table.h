#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "savegame/layout.h"
#include "savegame/party_array.h"

namespace savegame {

// A value as the screens show it: decimal text of at most this many characters.
using ValueText = std::string;
inline constexpr std::size_t MaxValueTextLength = 8;

// The values of a screen (1..ScreenCount), as many as the layout gives it.
template <int Screen>
using TGroupText = std::array<ValueText, static_cast<std::size_t>(Screens[Screen - 1].count)>;

struct TCharText {
    std::string Name;
    TGroupText<1> Items;
    TGroupText<2> Attributes;
    TGroupText<3> WeaponSkills;
    TGroupText<4> GeneralSkills;
    TGroupText<5> SpecialSkills;
    TGroupText<6> LoreSkills;
};

// The groups of TCharText in screen order; GroupOf reads them from here.
inline constexpr std::tuple kCharTextGroups{&TCharText::Items,         &TCharText::Attributes,
                                            &TCharText::WeaponSkills,  &TCharText::GeneralSkills,
                                            &TCharText::SpecialSkills, &TCharText::LoreSkills};

static_assert(std::tuple_size_v<decltype(kCharTextGroups)> == ScreenCount,
              "one group of TCharText per screen");
template <std::size_t... Index>
constexpr bool GroupsMatchScreens(std::index_sequence<Index...>) {
    return ((std::tuple_size_v<std::remove_cvref_t<decltype(std::declval<TCharText&>().*
                                                            std::get<Index>(kCharTextGroups))>> ==
             static_cast<std::size_t>(Screens[Index].count)) &&
            ...);
}
static_assert(GroupsMatchScreens(std::make_index_sequence<Screens.size()>{}),
              "each group of TCharText holds as many values as its screen");

// The values shown on a screen (1..ScreenCount), in field order; empty for other numbers.
std::span<ValueText> GroupOf(TCharText& text, int screen);
std::span<const ValueText> GroupOf(const TCharText& text, int screen);

// Canonical decimal text of a byte: "0".."255", no padding.
std::string ByteToText(std::uint8_t value);
// Upper-cases the letters a..z; every other byte stays as it is.
void UpcaseStr(std::string& text);

}  // namespace savegame
