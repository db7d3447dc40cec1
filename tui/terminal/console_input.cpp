/*
 * Turns Windows console records into events: key presses, mouse presses, releases, drags and wheel
 * turns, and a broadcast for a resize. decode picks the path by the record's kind and appends to
 * the caller's list, which it does not clear. Two things are remembered between calls, the first
 * half of a surrogate pair and the buttons last held, so the records of one console must pass
 * through the same decoder in the order they came.
 */
#include "tui/terminal/console_input.h"

#include "tui/core/commands.h"
#include "tui/core/keys.h"

namespace tui {

namespace {

// Virtual-key codes.
enum : std::uint16_t {
    vkBack = 0x08,
    vkTab = 0x09,
    vkReturn = 0x0D,
    vkShift = 0x10,
    vkControl = 0x11,
    vkMenu = 0x12,
    vkEscape = 0x1B,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkInsert = 0x2D,
    vkDelete = 0x2E,
    vkF1 = 0x70,
    vkF12 = 0x7B,
};

constexpr int kModNone = 0, kModShift = 1, kModCtrl = 2, kModAlt = 3;

bool altHeld(std::uint32_t state) { return (state & (conLeftAlt | conRightAlt)) != 0; }
bool ctrlHeld(std::uint32_t state) { return (state & (conLeftCtrl | conRightCtrl)) != 0; }

// One modifier, as our key codes carry it: Ctrl wins over Alt over Shift.
int modifierOf(std::uint32_t state) {
    if (ctrlHeld(state)) return kModCtrl;
    if (altHeld(state)) return kModAlt;
    if ((state & conShift) != 0) return kModShift;
    return kModNone;
}

// The keys that type nothing, by virtual-key code.
std::uint16_t namedKey(std::uint16_t vk) {
    switch (vk) {
        case vkPrior:
            return kbPgUp;
        case vkNext:
            return kbPgDn;
        case vkEnd:
            return kbEnd;
        case vkHome:
            return kbHome;
        case vkLeft:
            return kbLeft;
        case vkUp:
            return kbUp;
        case vkRight:
            return kbRight;
        case vkDown:
            return kbDown;
        case vkInsert:
            return kbIns;
        case vkDelete:
            return kbDel;
        default:
            return kbNoKey;
    }
}

// The control codes below the space, DEL, and the second control block from 0x80 to 0x9F.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

void TConsoleInputDecoder::decode(const TConsoleRecord& record, std::vector<TEvent>& out) {
    switch (record.kind) {
        case TConsoleRecord::Kind::Key:
            decodeKey(record, out);
            break;
        case TConsoleRecord::Kind::Mouse:
            decodeMouse(record, out);
            break;
        case TConsoleRecord::Kind::Resize:
            out.push_back(TEvent::broadcast(cmScreenChanged));
            break;
        case TConsoleRecord::Kind::Other:
            break;
    }
}

void TConsoleInputDecoder::decodeKey(const TConsoleRecord& record, std::vector<TEvent>& out) {
    if (!record.keyDown) return;
    const TEvent event = keyEvent(record);
    if (event.what == evNothing) return;
    // A held key may come as one record with a count, which is unrolled into that many events; a
    // count of 0 still stands for one press.
    for (int i = 0; i < (record.repeat == 0 ? 1 : record.repeat); ++i) out.push_back(event);
}

TEvent TConsoleInputDecoder::keyEvent(const TConsoleRecord& record) {
    const std::uint16_t vk = record.virtualKey;
    const std::uint32_t state = record.controlState;
    const int modifier = modifierOf(state);
    // Leaving here, before the surrogate code below, keeps a waiting first half intact when a
    // modifier is pressed between the two halves.
    if (vk == vkShift || vk == vkControl || vk == vkMenu) return {};
    // Function keys are numbered from 1: code 0x74 is 0x74 - 0x70 + 1, F5.
    if (vk >= vkF1 && vk <= vkF12) return TEvent::key(functionKey(vk - vkF1 + 1, modifier));
    if (const std::uint16_t named = namedKey(vk); named != kbNoKey) {
        return TEvent::key(modifiedKey(named, modifier));
    }
    // Tab types a character, so namedKey does not list it; the shifted form has to be caught
    // before the typed unit is looked at, which does not tell the two apart.
    if (vk == vkTab && (state & conShift) != 0) return TEvent::key(kbShiftTab);
    // Alt with a letter (not AltGr, which is Ctrl and Alt together and types
    // a character of its own).
    if (altHeld(state) && !ctrlHeld(state)) {
        // A letter key's virtual-key code is its ASCII capital, so it can be handed to getAltCode
        // as it is. Alt with another key goes on and gives whatever it types.
        if (const std::uint16_t alt = getAltCode(vk); alt != kbNoKey && vk >= 'A' && vk <= 'Z') {
            return TEvent::key(alt);
        }
    }
    char32_t c = record.unit;
    // A character above U+FFFF arrives as two records. The first half makes no event and waits for
    // the second.
    if (c >= 0xD800 && c < 0xDC00) {
        highSurrogate_ = record.unit;
        return {};
    }
    if (c >= 0xDC00 && c < 0xE000) {
        if (highSurrogate_ == 0) return {};
        // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200, which
        // is U+1F600. A second half with no first one waiting was dropped above.
        c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (c - 0xDC00);
    }
    // Cleared for ordinary characters too, so that a first half left alone cannot join a second
    // half that comes much later.
    highSurrogate_ = 0;
    if (c == 0) {
        // Keys the console gives without a character.
        if (vk == vkReturn) return TEvent::key(kbEnter);
        if (vk == vkEscape) return TEvent::key(kbEsc);
        if (vk == vkBack) return TEvent::key(kbBack);
        return {};
    }
    // Must come before the isControl test, which throws away the control codes that stand for no
    // key.
    if (const std::uint16_t control = keyOfControl(c); control != kbNoKey) {
        return TEvent::key(control);
    }
    if (isControl(c)) return {};
    return TEvent::character(c);
}

void TConsoleInputDecoder::decodeMouse(const TConsoleRecord& record, std::vector<TEvent>& out) {
    // Wheel records return early and leave buttons_ as it was. The high word is read as signed:
    // 0xFF88 is -120, a turn down.
    if ((record.flags & conMouseWheeled) != 0) {
        // A positive turn is away from the user: up.
        const auto turn = static_cast<std::int16_t>(record.buttons >> 16);
        TEvent e = TEvent::mouseEvent(evMouseWheel, record.where, 0);
        e.mouse.wheel = turn > 0 ? mwUp : mwDown;
        out.push_back(e);
        return;
    }
    std::uint8_t now = 0;
    if ((record.buttons & conLeftButton) != 0) now |= mbLeftButton;
    if ((record.buttons & conRightButton) != 0) now |= mbRightButton;
    if ((record.buttons & conMiddleButton) != 0) now |= mbMiddleButton;
    // The console tells which buttons are held, not which one changed, so the change is found
    // against the previous record: left held before, left and right held now, makes right the
    // pressed one.
    const auto pressed = static_cast<std::uint8_t>(now & ~buttons_);
    const auto released = static_cast<std::uint8_t>(buttons_ & ~now);
    buttons_ = now;
    if (pressed != 0) {
        TEvent e = TEvent::mouseEvent(evMouseDown, record.where, pressed);
        e.mouse.doubleClick = (record.flags & conDoubleClick) != 0;
        out.push_back(e);
    } else if (released != 0) {
        out.push_back(TEvent::mouseEvent(evMouseUp, record.where, released));
    } else if ((record.flags & conMouseMoved) != 0 && now != 0) {
        // Movement is reported only as a drag; with no button held it makes no event.
        out.push_back(TEvent::mouseEvent(evMouseMove, record.where, now));
    }
}

}  // namespace tui
