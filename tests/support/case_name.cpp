#include "tests/support/case_name.h"

#include <cctype>
#include <cstdio>

#include "tui/core/keys.h"

namespace test {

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

std::string KeyName(std::uint16_t keyCode) {
    using namespace tui;
    static const struct {
        std::uint16_t code;
        const char* name;
    } kNames[] = {
        {kbEsc, "Esc"},        {kbEnter, "Enter"}, {kbTab, "Tab"},     {kbShiftTab, "ShiftTab"},
        {kbBack, "Back"},      {kbHome, "Home"},   {kbEnd, "End"},     {kbUp, "Up"},
        {kbDown, "Down"},      {kbLeft, "Left"},   {kbRight, "Right"}, {kbPgUp, "PgUp"},
        {kbPgDn, "PgDn"},      {kbF3, "F3"},       {kbF4, "F4"},       {kbF5, "F5"},
        {kbF6, "F6"},          {kbF10, "F10"},     {kbAltF3, "AltF3"}, {kbCtrlF5, "CtrlF5"},
        {kbShiftF6, "ShiftF6"}};
    for (const auto& k : kNames)
        if (k.code == keyCode) return k.name;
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

}  // namespace test
