#pragma once

#include <cstdint>

namespace tui {

// Key codes: scan code in the high byte, character in the low byte, as the
// classic PC keyboard reports them.
enum : std::uint16_t {
    kbNoKey = 0x0000,
    kbEsc = 0x011B,
    kbBack = 0x0E08,
    kbTab = 0x0F09,
    kbShiftTab = 0x0F00,
    kbEnter = 0x1C0D,
    kbHome = 0x4700,
    kbUp = 0x4800,
    kbPgUp = 0x4900,
    kbLeft = 0x4B00,
    kbRight = 0x4D00,
    kbEnd = 0x4F00,
    kbDown = 0x5000,
    kbPgDn = 0x5100,
    kbIns = 0x5200,
    kbDel = 0x5300,
    kbCtrlLeft = 0x7300,
    kbCtrlRight = 0x7400,
    kbCtrlHome = 0x7700,
    kbCtrlEnd = 0x7500,
    kbShiftDel = 0x0700,
    kbShiftIns = 0x0500,

    kbF1 = 0x3B00,
    kbF2 = 0x3C00,
    kbF3 = 0x3D00,
    kbF4 = 0x3E00,
    kbF5 = 0x3F00,
    kbF6 = 0x4000,
    kbF7 = 0x4100,
    kbF8 = 0x4200,
    kbF9 = 0x4300,
    kbF10 = 0x4400,
    kbF11 = 0x8500,
    kbF12 = 0x8600,
    kbShiftF1 = 0x5400,
    kbShiftF6 = 0x5900,
    kbShiftF10 = 0x5D00,
    kbCtrlF1 = 0x5E00,
    kbCtrlF5 = 0x6200,
    kbCtrlF10 = 0x6700,
    kbAltF1 = 0x6800,
    kbAltF3 = 0x6A00,
    kbAltF10 = 0x7100,

    kbAltQ = 0x1000,
    kbAltW = 0x1100,
    kbAltE = 0x1200,
    kbAltR = 0x1300,
    kbAltT = 0x1400,
    kbAltY = 0x1500,
    kbAltU = 0x1600,
    kbAltI = 0x1700,
    kbAltO = 0x1800,
    kbAltP = 0x1900,
    kbAltA = 0x1E00,
    kbAltS = 0x1F00,
    kbAltD = 0x2000,
    kbAltF = 0x2100,
    kbAltG = 0x2200,
    kbAltH = 0x2300,
    kbAltJ = 0x2400,
    kbAltK = 0x2500,
    kbAltL = 0x2600,
    kbAltZ = 0x2C00,
    kbAltX = 0x2D00,
    kbAltC = 0x2E00,
    kbAltV = 0x2F00,
    kbAltB = 0x3000,
    kbAltN = 0x3100,
    kbAltM = 0x3200,
    kbAltSpace = 0x0200,

    kbCtrlC = 0x0003,
    kbCtrlY = 0x0019,
};

// The Alt code of a letter (A to Z, either case), or kbNoKey for anything else.
std::uint16_t getAltCode(char32_t letter);
// The Alt-letter a terminal means by a character of U+00C0..U+00FF when it
// sends Alt as the eighth bit of the letter (xterm's eightBitInput, as a byte
// or in its UTF-8 form): 0xE4 'ä' is Alt-D, 0xF8 'ø' Alt-X. kbNoKey for
// anything else.
std::uint16_t altCodeOfEighthBit(char32_t c);
// The function key F1..F12 with a modifier (0 none, 1 Shift, 2 Ctrl, 3 Alt).
std::uint16_t functionKey(int n, int modifier);

// A cursor or editing key with a modifier (as for functionKey): Ctrl-Left,
// Ctrl-Home, Shift-Del, ...; those without a code of their own stay plain.
std::uint16_t modifiedKey(std::uint16_t key, int modifier);

// The key a typed control character is: Enter (CR or LF), Tab, Backspace (BS
// or DEL), Esc, Ctrl-A..Ctrl-Z as their codes 1..26; kbNoKey for any other.
std::uint16_t keyOfControl(char32_t c);

}  // namespace tui
