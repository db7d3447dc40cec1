#pragma once

#include <cstdint>
#include <vector>

#include "tui/core/event.h"

// The Windows console's input records, as the backend copies them out of
// INPUT_RECORD (the same fields and flag values), and their decoding into
// events. Nothing here calls the console, so it is tested on recorded input.
namespace tui {

// dwControlKeyState bits.
enum : std::uint32_t {
    conRightAlt = 0x0001,
    conLeftAlt = 0x0002,
    conRightCtrl = 0x0004,
    conLeftCtrl = 0x0008,
    conShift = 0x0010,
    conEnhancedKey = 0x0100,
};
// dwButtonState and dwEventFlags bits of a mouse record.
enum : std::uint32_t {
    conLeftButton = 0x0001,
    conRightButton = 0x0002,
    conMiddleButton = 0x0004,
    conMouseMoved = 0x0001,
    conDoubleClick = 0x0002,
    conMouseWheeled = 0x0004,
};

struct TConsoleRecord {
    enum class Kind : std::uint8_t { Key, Mouse, Resize, Other };
    Kind kind = Kind::Other;
    // Key: pressed or released, how often, the virtual-key code and the
    // UTF-16 unit typed (0 for none).
    bool keyDown = false;
    std::uint16_t repeat = 1;
    std::uint16_t virtualKey = 0;
    char16_t unit = 0;
    std::uint32_t controlState = 0;
    // Mouse: the cell, the buttons held and what happened; the wheel's
    // turn is the signed high word of buttons.
    TPoint where;
    std::uint32_t buttons = 0;
    std::uint32_t flags = 0;
    // Resize: the new size of the screen buffer.
    TPoint size;
};

class TConsoleInputDecoder {
  public:
    // The events one record makes, appended to OUT (none for a key release,
    // a modifier key alone, a half of a surrogate pair, ...).
    void decode(const TConsoleRecord& record, std::vector<TEvent>& out);

  private:
    void decodeKey(const TConsoleRecord& record, std::vector<TEvent>& out);
    void decodeMouse(const TConsoleRecord& record, std::vector<TEvent>& out);
    // The event of a key press, evNothing when it means nothing to us.
    TEvent keyEvent(const TConsoleRecord& record);

    char16_t highSurrogate_ = 0;
    std::uint8_t buttons_ = 0;
};

}  // namespace tui
