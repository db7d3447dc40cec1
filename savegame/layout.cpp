#include "savegame/layout.h"

#include <stdexcept>

namespace savegame {

namespace {

const std::array<TScreenLayout, ScreenCount> kScreens{{
    {"Items", 10, 255, GroupOffset[1], ItemStride, {}},
    {"Attributes",
     8,
     20,
     GroupOffset[2],
     1,
     {"1. Strength", "2. Intelligence", "3. Piety", "4. Vitality", "5. Dexterity", "6. Speed",
      "7. Personality", "8. Karma"}},
    {"WeaponSkills",
     10,
     100,
     GroupOffset[3],
     1,
     {"1. Wand", "2. Sword", "3. Axe", "4. Mace", "5. Pole", "6. Throw", "7. Sling", "8. Bow",
      "9. Shield", "10. Hands"}},
    {"GeneralSkills",
     8,
     100,
     GroupOffset[4],
     1,
     {"1. Swim", "2. Climb", "3. Scout", "4. Music", "5. Oratory", "6. PickPocket", "7. PickLocks",
      "8. Hide"}},
    {"SpecialSkills",
     6,
     100,
     GroupOffset[5],
     1,
     {"1. FireArms", "2. Reflextion", "3. Snake Speed", "4. Eagle Eye", "5. PowerStrike",
      "6. MindControl"}},
    {"LoreSkills",
     9,
     100,
     GroupOffset[6],
     1,
     {"1. Artifacts", "2. Mythology", "3. Mapping", "4. Scribe", "5. Diplomacy", "6. Alchemy",
      "7. Theology", "8. Thaumaturgy", "9. Kirijutsu"}},
}};

constexpr std::string_view kItemLabelSuffix = ". Item: ";

static_assert(PartyExtent == (PartySize - 1) * CharBlockSize + GroupOffset[6] + 9,
              "the party ends with the last lore value of the sixth character");

const TScreenLayout& FieldLayout(int screen, int k) {
    const TScreenLayout& layout = ScreenLayout(screen);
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
    return kScreens[static_cast<std::size_t>(screen - 1)];
}

int FieldCount(int screen) { return ScreenLayout(screen).count; }

int FieldMaximum(int screen) { return ScreenLayout(screen).maximum; }

std::int32_t FieldOffset(int screen, int k) {
    const TScreenLayout& layout = FieldLayout(screen, k);
    return layout.offset + layout.stride * (k - 1);
}

std::string FieldLabel(int screen, int k) {
    const TScreenLayout& layout = FieldLayout(screen, k);
    const std::string_view label = layout.labels[static_cast<std::size_t>(k - 1)];
    if (label.empty()) {
        return std::to_string(k) + std::string(kItemLabelSuffix);
    }
    return std::string(label);
}

}  // namespace savegame
