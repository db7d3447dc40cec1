#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tui {

// Turns the bytes a terminal sends for a key, starting with ESC, into one of
// our key codes: Alt-letters (ESC x), xterm, rxvt and linux console cursor
// and function keys (CSI and SS3 sequences, with xterm's ";m" modifiers).
// What is no key is dropped whole: terminal replies, mouse reports, CSI
// sequences out of order, and control strings (OSC, DCS, APC, PM, SOS) up to
// their terminator. It knows nothing of terminals beyond the bytes, so it can
// be fed anything.
class TKeyDecoder {
  public:
    enum class Status : std::uint8_t {
        Key,         // a key: keyCode, using `length` bytes
        Incomplete,  // a prefix of a longer sequence: read more and try again
        Unknown,     // no key we know: drop `length` bytes
    };

    struct Result {
        Status status = Status::Unknown;
        std::uint16_t keyCode = 0;
        std::size_t length = 0;
        friend bool operator==(const Result&, const Result&) = default;
    };

    // The most bytes it ever asks for: a control string that has not ended
    // by then is noise, and what came of it is dropped.
    static constexpr std::size_t kLongest = 1024;

    // Decodes the start of `bytes`. `atEnd` says nothing more is coming (the
    // escape delay ran out), so a lone ESC is the Esc key and a cut-off
    // sequence is dropped instead of waited for.
    static Result decode(std::string_view bytes, bool atEnd);
};

}  // namespace tui
