/*
 * Translates between the names of values on the command line and their screen and number in the
 * layout table. Lookups fold the given name and the table's names alike, then try the forms in a
 * fixed order: group and number, shared name and number, full title. The first form that fits
 * decides, even when its number turns out to be out of range.
 */
#include "cli/fields.h"

#include <algorithm>

#include "savegame/layout.h"
#include "text/decimal.h"

namespace cli {

using namespace savegame;

namespace {

// Lower case without blanks: the form in which names are compared.
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text) {
        if (c == ' ') continue;
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// A number that does not parse or lies outside 1 to the screen's field count gives no field.
std::optional<TField> InGroup(int screen, std::string_view number) {
    const std::optional<int> k = WholeNumber(number);
    if (!k || *k < 1 || *k > FieldCount(screen)) return std::nullopt;
    return TField{screen, *k};
}

}  // namespace

std::optional<int> WholeNumber(std::string_view text) {
    constexpr long long kBeyondAnyNumber = 1'000'000'000;
    const std::optional<long long> value = decimal::Parse(text, decimal::TForm{.plus = false});
    if (!value) return std::nullopt;
    // Cut down before the cast: 5000000000 becomes 1000000000, which fits an int, where the cast
    // alone would change the value.
    return static_cast<int>(std::min(*value, kBeyondAnyNumber));
}

std::string FieldTitle(const TField& field) { return FieldName(field.screen, field.k); }

std::string FieldKey(const TField& field) {
    std::string key;
    for (const char c : FieldTitle(field)) {
        if (c != ' ') key += c;
    }
    return key;
}

std::string GroupKey(int screen) {
    std::string group = Folded(ScreenLayout(screen).group);
    // Drops the six letters of the ending: "weaponskills" becomes "weapon".
    if (group.ends_with("skills")) group.resize(group.size() - 6);
    return group;
}

std::optional<TField> FindField(std::string_view name) {
    const std::string folded = Folded(name);
    if (const std::size_t dot = folded.find('.'); dot != std::string::npos) {
        const std::string group = folded.substr(0, dot);
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            if (group == GroupKey(screen) || group == Folded(ScreenLayout(screen).group)) {
                return InGroup(screen, std::string_view(folded).substr(dot + 1));
            }
        }
        return std::nullopt;
    }
    // A shared name with its number: "item3", "item03".
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        const std::string shared = Folded(ScreenLayout(screen).sharedName);
        // Something must follow the shared name: "item3" leaves "3" for the number, while a bare
        // "item" goes on to the titles.
        if (!shared.empty() && folded.starts_with(shared) && folded.size() > shared.size()) {
            return InGroup(screen, std::string_view(folded).substr(shared.size()));
        }
    }
    std::optional<TField> found;
    ForEachField([&](const TField& field) {
        // The walk cannot be stopped early, so the test of FOUND keeps the first match.
        if (!found && Folded(FieldTitle(field)) == folded) found = field;
    });
    return found;
}

}  // namespace cli
