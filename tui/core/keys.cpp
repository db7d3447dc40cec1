/*
 * Turns letters, control characters and numbered function keys into the codes of keys.h, by table,
 * arithmetic or switch. Input with no code gives kbNoKey, except in modifiedKey, which hands the
 * key back unchanged. altCodeOfEighthBit relies on getAltCode to reject what is not a letter.
 */
#include "tui/core/keys.h"

namespace tui {

namespace {
// Alt codes of the letters A to Z, in alphabetical order.
constexpr std::uint16_t kAltLetters[26] = {kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG,
                                           kbAltH, kbAltI, kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN,
                                           kbAltO, kbAltP, kbAltQ, kbAltR, kbAltS, kbAltT, kbAltU,
                                           kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ};
}  // namespace

std::uint16_t getAltCode(char32_t letter) {
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
    if (letter < 'A' || letter > 'Z') return kbNoKey;
    return kAltLetters[letter - 'A'];
}

std::uint16_t altCodeOfEighthBit(char32_t c) {
    if (c < 0xC0 || c > 0xFF) return kbNoKey;
    // Clearing the eighth bit leaves the letter: 0xE4 becomes 0x64, 'd'. 0xC0 becomes '@', which
    // getAltCode turns down.
    return getAltCode(c & 0x7F);
}

std::uint16_t functionKey(int n, int modifier) {
    if (n < 1 || n > 12) return kbNoKey;
    if (n == 11 || n == 12) {
        // F11 and F12 came later and sit apart from F1..F10.
        static constexpr std::uint16_t kLate[4][2] = {
            {0x8500, 0x8600}, {0x8700, 0x8800}, {0x8900, 0x8A00}, {0x8B00, 0x8C00}};
        // The mask keeps the row within 0 to 3: Shift-F12 reads row 1, column 1, 0x8800.
        return kLate[modifier & 3][n - 11];
    }
    static constexpr std::uint16_t kBase[4] = {kbF1, kbShiftF1, kbCtrlF1, kbAltF1};
    // Neighbouring keys differ by one in the high byte: Ctrl-F5 is 0x5E00 + 0x0400 = 0x6200.
    return static_cast<std::uint16_t>(kBase[modifier & 3] + ((n - 1) << 8));
}

std::uint16_t modifiedKey(std::uint16_t key, int modifier) {
    if (modifier == 2) {
        switch (key) {
            case kbLeft:
                return kbCtrlLeft;
            case kbRight:
                return kbCtrlRight;
            case kbHome:
                return kbCtrlHome;
            case kbEnd:
                return kbCtrlEnd;
            default:
                return key;
        }
    }
    if (modifier == 1) {
        if (key == kbDel) return kbShiftDel;
        if (key == kbIns) return kbShiftIns;
    }
    return key;
}

std::uint16_t keyOfControl(char32_t c) {
    switch (c) {
        case '\r':
        case '\n':
            return kbEnter;
        case '\t':
            return kbTab;
        case 0x08:
        case 0x7F:
            return kbBack;
        case 0x1B:
            return kbEsc;
        default:
            // The cases above have already taken 8, 9, 10 and 13, so Ctrl-H, Ctrl-I, Ctrl-J and
            // Ctrl-M come out as Backspace, Tab and Enter; Ctrl-C gives 3.
            return c >= 1 && c <= 26 ? static_cast<std::uint16_t>(c) : std::uint16_t{kbNoKey};
    }
}

}  // namespace tui
