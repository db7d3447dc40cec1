/*
 * Answers questions about screens and their values from the Screens table. Lookups pass through
 * ScreenLayout, and those for a single value also through FieldLayout, so a number out of range
 * throws before it can index the table or a list of names.
 */
#include "savegame/layout.h"

#include <stdexcept>

namespace savegame {

namespace {

const TScreenLayout& FieldLayout(int screen, int k) {
    const TScreenLayout& layout = ScreenLayout(screen);
    // The limit is the screen's own count: value 7 exists on screen 2, which has 8, but throws on
    // screen 5, which has 6.
    if (k < 1 || k > layout.count) {
        throw std::out_of_range("no value " + std::to_string(k) + " on screen " +
                                std::to_string(screen));
    }
    return layout;
}

}  // namespace

bool ValidScreen(int screen) { return screen >= 1 && screen <= ScreenCount; }

const TScreenLayout& ScreenLayout(int screen) {
    if (!ValidScreen(screen)) {
        throw std::out_of_range("no screen " + std::to_string(screen));
    }
    return Screens[static_cast<std::size_t>(screen - 1)];
}

int FieldCount(int screen) { return ScreenLayout(screen).count; }

int FieldMaximum(int screen) { return ScreenLayout(screen).maximum; }

std::int32_t FieldOffset(int screen, int k) {
    const TScreenLayout& layout = FieldLayout(screen, k);
    // Counted from the start of a character's block: value 3 of screen 1 is at 184 + 12 * 2 = 208.
    return layout.offset + layout.stride * (k - 1);
}

std::string FieldName(int screen, int k) {
    const TScreenLayout& layout = FieldLayout(screen, k);
    if (layout.names.empty()) return std::string(layout.sharedName) + " " + std::to_string(k);
    return std::string(layout.names[static_cast<std::size_t>(k - 1)]);
}

std::string FieldLabel(int screen, int k) {
    const TScreenLayout& layout = FieldLayout(screen, k);
    const std::string number = std::to_string(k) + ". ";
    if (layout.names.empty()) return number + std::string(layout.sharedName) + ": ";
    return number + std::string(layout.names[static_cast<std::size_t>(k - 1)]);
}

}  // namespace savegame
