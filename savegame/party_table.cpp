/*
 * Picks a character's group of values by screen number and makes the text forms of bytes and
 * names; both GroupOf overloads share one template.
 */
#include "savegame/party_table.h"

namespace savegame {

namespace {

template <typename Group, typename Text>
std::span<Group> GroupSpan(Text& text, int screen) {
    std::span<Group> group;
    std::apply(
        [&](auto... member) {
            // The index counts members in tuple order: screen 3 passes Items and Attributes and
            // takes WeaponSkills. Without a match the span stays empty.
            int index = 0;
            ((++index == screen ? (group = text.*member, 0) : 0), ...);
        },
        kCharTextGroups);
    return group;
}

}  // namespace

std::span<ValueText> GroupOf(TCharText& text, int screen) {
    return GroupSpan<ValueText>(text, screen);
}

std::span<const ValueText> GroupOf(const TCharText& text, int screen) {
    return GroupSpan<const ValueText>(text, screen);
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
