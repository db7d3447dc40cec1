#pragma once
// The names of the values on the command line: the names of the layout table.

#include <optional>
#include <string>
#include <string_view>

#include "savegame/layout.h"

namespace cli {

struct TField {
    int screen = 0;
    int k = 0;
};

// The value's name in the layout table: "Strength", "Snake Speed"; the
// items, which share one name, as "Item 3".
std::string FieldTitle(const TField& field);
// The title without blanks, as the JSON output and set name it: "SnakeSpeed", "Item3".
std::string FieldKey(const TField& field);
// The screen's group without "Skills", lower case: "items", "weapon", "lore".
std::string GroupKey(int screen);

// A number in a CHANGE: decimal digits only, leading zeros allowed ("01").
// A number too long for an int reads as a value beyond every range.
std::optional<int> WholeNumber(std::string_view text);

// A field named by its title (case and blanks ignored), by ItemK, or by
// GROUP.K with GROUP a group's name with or without "Skills" (case ignored);
// K may have leading zeros.
std::optional<TField> FindField(std::string_view name);

// Calls FN for every value, in screen and field order.
template <typename Fn>
void ForEachField(Fn&& fn);

}  // namespace cli

template <typename Fn>
void cli::ForEachField(Fn&& fn) {
    for (int screen = 1; screen <= savegame::ScreenCount; ++screen) {
        for (int k = 1; k <= savegame::FieldCount(screen); ++k) fn(TField{screen, k});
    }
}
