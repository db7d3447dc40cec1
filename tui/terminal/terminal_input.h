#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <string_view>

#include "tui/core/event.h"
#include "tui/terminal/key_table.h"
#include "tui/terminal/mouse_reports.h"

// Internal to the ncurses backend: the bytes the terminal sends, read as
// keys, characters and mouse events. It knows nothing of the terminal beyond
// its table of keys, so it can be fed anything.
namespace tui {

class TTerminalInput {
  public:
    // What each byte of a locale that is not UTF-8 stands for.
    using ByteChars = std::array<char32_t, 256>;
    // Latin-1: each byte the character of its own number.
    static ByteChars latin1();

    TTerminalInput() : TTerminalInput(TKeyTable(), true, latin1()) {}
    TTerminalInput(TKeyTable keys, bool utf8, const ByteChars& byteChars);

    // Reads the first item of BYTES (a key, a character, a mouse report,
    // something dropped) and adds what it is to OUT. Returns the bytes it
    // took; 0 when BYTES is the start of something longer that is to be
    // waited for, which AT_END (nothing more came within the escape delay)
    // rules out. NOW dates a press for double clicks.
    std::size_t take(std::string_view bytes, bool atEnd, TMouseTracker::Clock::time_point now,
                     std::deque<TEvent>& out);

  private:
    std::size_t takeEscape(std::string_view bytes, bool atEnd, TMouseTracker::Clock::time_point now,
                           std::deque<TEvent>& out);
    std::size_t takeCharacter(std::string_view bytes, bool atEnd, std::deque<TEvent>& out);

    TKeyTable keys_;
    bool utf8_ = true;
    ByteChars byteChars_{};
    TMouseTracker mouse_;
};

}  // namespace tui
