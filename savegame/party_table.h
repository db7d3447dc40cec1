#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/byte_file.h"
#include "savegame/party_array.h"

namespace savegame {

// A value as the screens show it: decimal text of at most this many characters.
using ValueText = std::string;
inline constexpr std::size_t MaxValueTextLength = 8;

struct TCharText {
    std::string Name;
    std::array<ValueText, 10> Items;
    std::array<ValueText, 8> Attributes;
    std::array<ValueText, 10> WeaponSkills;
    std::array<ValueText, 8> GeneralSkills;
    std::array<ValueText, 6> SpecialSkills;
    std::array<ValueText, 9> LoreSkills;
};

// The values shown on a screen (1..6), in field order; empty for other numbers.
std::span<ValueText> GroupOf(TCharText& text, int screen);
std::span<const ValueText> GroupOf(const TCharText& text, int screen);

// The party as loaded (PartyText) and as last taken from the screens (ScratchText).
extern TPartyArray<TCharText> PartyText;
extern TPartyArray<TCharText> ScratchText;
// File offset of each character's block.
extern TPartyArray<std::int32_t> CharOffset;
// File offset of the first character's name.
extern std::int32_t PartyBase;
// The first character's name as searched for, upper-cased.
extern std::string FirstName;
extern std::string SaveFileName;
extern rt::TByteFile SaveFile;

// Canonical decimal text of a byte: "0".."255", no padding.
std::string ByteToText(std::uint8_t value);
// Upper-cases the letters a..z; every other byte stays as it is.
void UpcaseStr(std::string& text);

}  // namespace savegame
