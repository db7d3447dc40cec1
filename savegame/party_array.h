#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "savegame/layout.h"

namespace savegame {

// One entry per character, indexed 1..PartySize as the characters are
// numbered; any other index throws std::out_of_range.
template <typename T>
class TPartyArray {
  public:
    T& operator[](int charNo) { return slots_[Slot(charNo)]; }
    const T& operator[](int charNo) const { return slots_[Slot(charNo)]; }

    auto begin() { return slots_.begin(); }
    auto end() { return slots_.end(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

  private:
    static std::size_t Slot(int charNo) {
        if (charNo < 1 || charNo > PartySize) {
            throw std::out_of_range("no character " + std::to_string(charNo));
        }
        return static_cast<std::size_t>(charNo - 1);
    }

    std::array<T, PartySize> slots_{};
};

}  // namespace savegame
