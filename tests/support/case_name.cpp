/*
 * Turns free text, key codes and raw bytes into names made of letters, digits and underscores
 * where gtest needs them. CaseNameOf does the final cleaning for the CaseName generator, so the
 * other two may return text that still holds punctuation or is empty.
 */
#include "tests/support/case_name.h"

#include <cctype>
#include <cstdio>

#include "tui/core/keys.h"

namespace test {

// Leading punctuation is dropped, a run inside becomes one "_", and a trailing one is removed:
// "-a, b!" gives "a_b". Different texts can thus share a name, which gtest refuses within one
// suite.
std::string CaseNameOf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "Empty" : out;
}

// Tries the named keys first, then function keys, printable characters and Alt with a letter; the
// first match wins.
std::string KeyName(std::uint16_t keyCode) {
    using namespace tui;
    static const struct {
        std::uint16_t code;
        const char* name;
    } kNames[] = {{kbEsc, "Esc"},
                  {kbEnter, "Enter"},
                  {kbTab, "Tab"},
                  {kbShiftTab, "ShiftTab"},
                  {kbBack, "Back"},
                  {kbHome, "Home"},
                  {kbEnd, "End"},
                  {kbUp, "Up"},
                  {kbDown, "Down"},
                  {kbLeft, "Left"},
                  {kbRight, "Right"},
                  {kbPgUp, "PgUp"},
                  {kbPgDn, "PgDn"},
                  {kbIns, "Ins"},
                  {kbDel, "Del"},
                  {kbCtrlLeft, "CtrlLeft"},
                  {kbCtrlRight, "CtrlRight"},
                  {kbCtrlHome, "CtrlHome"},
                  {kbCtrlEnd, "CtrlEnd"},
                  {kbShiftDel, "ShiftDel"},
                  {kbShiftIns, "ShiftIns"}};
    for (const auto& k : kNames)
        if (k.code == keyCode) return k.name;
    static const char* const kModifiers[] = {"", "Shift", "Ctrl", "Alt"};
    // Modifier 0 has an empty prefix, so functionKey(3, 0) gives "F3" and functionKey(3, 1) gives
    // "ShiftF3".
    for (int modifier = 0; modifier < 4; ++modifier)
        for (int n = 1; n <= 12; ++n)
            if (functionKey(n, modifier) == keyCode)
                return kModifiers[modifier] + std::string("F") + std::to_string(n);
    if (keyCode >= 0x20 && keyCode < 0x7F) {
        const char c = static_cast<char>(keyCode);
        return c == ' ' ? "Space" : std::string(1, c);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (getAltCode(static_cast<char32_t>(letter)) == keyCode)
            return std::string("Alt") + letter;
    char buf[16];
    std::snprintf(buf, sizeof buf, "Key%04X", keyCode);
    return buf;
}

std::string BytesName(std::string_view bytes) {
    std::string out;
    bool inWord = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool word = std::isalnum(b) != 0;
        // Leaves out the separator only between two neighbouring letters or digits: the bytes
        // "ab", 0x01, "c" give "ab_x01_c".
        if (!out.empty() && !(word && inWord)) out += '_';
        if (word) {
            out += c;
        } else if (b == 0x1B) {
            out += "Esc";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", b);
            out += hex;
        }
        inWord = word;
    }
    return out;
}

}  // namespace test
