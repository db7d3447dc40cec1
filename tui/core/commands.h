/*
 * Numbers the commands and broadcasts that events carry, and keeps sets of commands as 256 bits,
 * one for each number from 0 to 255. A set copies by value, so TModalRun can save one before a
 * modal view runs and restore it afterwards. Numbers above 255 have no bit, and has() reports them
 * as present.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tui {

enum : std::uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,

    // Broadcasts.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScreenChanged = 53,
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
    cmFileFocused = 102,
    cmFileDoubleClicked = 103,
    cmListItemSelected = 104,

    // The file dialog's buttons.
    cmFileOpen = 110,
};

// A set of the commands 0 to 255: the only ones that can be disabled.
class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> cmds) {
        for (auto c : cmds) enableCmd(c);
    }
    static TCommandSet all() {
        TCommandSet s;
        s.bits_.set();
        return s;
    }

    // The range test must come first: bitset::test throws std::out_of_range from 256 up.
    bool has(std::uint16_t cmd) const { return cmd > 255 || bits_.test(cmd); }
    void enableCmd(std::uint16_t cmd) {
        // A larger number is ignored, since bitset::set would throw for it.
        if (cmd <= 255) bits_.set(cmd);
    }
    void disableCmd(std::uint16_t cmd) {
        if (cmd <= 255) bits_.reset(cmd);
    }
    void enableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    void disableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    bool isEmpty() const { return bits_.none(); }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

  private:
    std::bitset<256> bits_;
};

}  // namespace tui
