#include "cli/fields.h"

#include <charconv>

#include "savegame/layout.h"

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

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<TField> InGroup(int screen, std::string_view number) {
    const std::optional<int> k = Number(number);
    if (!k || *k < 1 || *k > FieldCount(screen)) return std::nullopt;
    return TField{screen, *k};
}

}  // namespace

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
    std::optional<TField> found;
    ForEachField([&](const TField& field) {
        if (!found && Folded(FieldTitle(field)) == folded) found = field;
    });
    return found;
}

}  // namespace cli
