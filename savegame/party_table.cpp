#include "savegame/party_table.h"

namespace savegame {

TPartyArray<TCharText> PartyText;
TPartyArray<TCharText> ScratchText;
TPartyArray<std::int32_t> CharOffset;
std::int32_t PartyBase = 0;
std::string FirstName;
std::string SaveFileName;
rt::TByteFile SaveFile;

namespace {

template <typename Text, typename Group>
std::span<Group> GroupSpan(Text& text, int screen) {
    switch (screen) {
        case 1:
            return text.Items;
        case 2:
            return text.Attributes;
        case 3:
            return text.WeaponSkills;
        case 4:
            return text.GeneralSkills;
        case 5:
            return text.SpecialSkills;
        case 6:
            return text.LoreSkills;
        default:
            return {};
    }
}

}  // namespace

std::span<ValueText> GroupOf(TCharText& text, int screen) {
    return GroupSpan<TCharText, ValueText>(text, screen);
}

std::span<const ValueText> GroupOf(const TCharText& text, int screen) {
    return GroupSpan<const TCharText, const ValueText>(text, screen);
}

std::string ByteToText(std::uint8_t value) { return std::to_string(value); }

void UpcaseStr(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

}  // namespace savegame
