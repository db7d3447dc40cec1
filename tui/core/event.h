/*
 * Carries one input or message to the views. The factories fill in what and the payload that
 * belongs to it; TGroup then tests what as a bit mask against a view's eventMask and picks the
 * route by its class: keys and commands go through three phases, mouse events to the topmost view
 * hit, the rest to the children in turn. Setting what to evNothing ends the delivery.
 */
#pragma once

#include <cstdint>

#include "tui/core/geometry.h"

namespace tui {

enum : std::uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evMouseWheel = 0x0020,
    evKeyDown = 0x0010,
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown,
    // Covers the whole high byte, so both evCommand and evBroadcast match it.
    evMessage = 0xFF00,
};

enum : std::uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };
enum : std::int8_t { mwUp = -1, mwDown = 1 };

struct MouseEventType {
    TPoint where;  // absolute screen position
    std::uint8_t buttons = 0;
    bool doubleClick = false;
    std::int8_t wheel = 0;  // mwUp or mwDown for evMouseWheel
};

struct KeyDownEvent {
    std::uint16_t keyCode = 0;  // see keys.h
    char32_t charCode = 0;      // the typed character, 0 for keys that type none
};

struct MessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;
};

// The payloads lie side by side, not in a union: those that do not belong to what keep their
// defaults.
struct TEvent {
    std::uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;

    static TEvent key(std::uint16_t keyCode, char32_t ch = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCode;
        e.keyDown.charCode = ch;
        return e;
    }
    // A printable character as typed.
    static TEvent character(char32_t ch) {
        // 'a' gives key code 0x61; U+00E4 is past ASCII and gives kNonAsciiKey, with 0xE4 in
        // charCode.
        return key(ch < 0x80 ? static_cast<std::uint16_t>(ch) : kNonAsciiKey, ch);
    }
    static TEvent command(std::uint16_t cmd, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static TEvent broadcast(std::uint16_t cmd, void* info = nullptr) {
        TEvent e = command(cmd, info);
        e.what = evBroadcast;
        return e;
    }
    static TEvent mouseEvent(std::uint16_t what, TPoint where,
                             std::uint8_t buttons = mbLeftButton) {
        TEvent e;
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = buttons;
        return e;
    }

    // The wheel turned one notch (mwUp or mwDown) with the mouse at where.
    static TEvent wheel(TPoint where, std::int8_t direction) {
        // The 0 is needed because mouseEvent otherwise reports the left button.
        TEvent e = mouseEvent(evMouseWheel, where, 0);
        e.mouse.wheel = direction;
        return e;
    }

    static constexpr std::uint16_t kNonAsciiKey = 0xFFFF;
};

}  // namespace tui
