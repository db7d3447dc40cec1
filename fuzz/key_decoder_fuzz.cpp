// The key decoder over arbitrary bytes, fed the way the terminal backend feeds
// it: from each ESC, one more byte at a time while it asks for more, and with
// the end of input marked once the bytes run out (the escape delay passed).
//
// Every byte is consumed (each step takes at least one and never more than
// it was given), nothing is waited for past the longest sequence, an answer
// with the end marked is never "more", a key answer is stable when more bytes
// follow it, and every key is a real key code.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tui/core/keys.h"
#include "tui/terminal/key_decoder.h"

namespace {

using tui::TKeyDecoder;
using Status = TKeyDecoder::Status;

using fuzz_support::Require;

// The most the decoder may wait for.
constexpr std::size_t kLongest = TKeyDecoder::kLongest;

// Decodes what starts at `rest` as the backend would; returns the bytes used.
std::size_t Step(std::string_view rest) {
    if (rest[0] != '\x1b') {
        const TKeyDecoder::Result r = TKeyDecoder::decode(rest, false);
        Require(r.status == Status::Unknown && r.length == 1);
        return 1;
    }
    std::size_t given = 1;
    TKeyDecoder::Result r;
    for (;;) {
        const bool atEnd = given == rest.size();
        r = TKeyDecoder::decode(rest.substr(0, given), atEnd);
        if (r.status != Status::Incomplete) break;
        Require(r.length == 0);
        Require(!atEnd);
        Require(given < kLongest);
        ++given;
    }
    Require(r.length >= 1 && r.length <= given);
    if (r.status == Status::Key) {
        Require(r.keyCode != tui::kbNoKey);
        // The same key, whatever comes after it.
        if (given < rest.size()) Require(TKeyDecoder::decode(rest, true) == r);
    }
    return r.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t used = Step(bytes.substr(at));
        Require(used >= 1 && at + used <= bytes.size());
        at += used;
    }
    // The eighth-bit Alt letters: a letter's Alt key or none.
    for (const std::uint8_t b : bytes) {
        const std::uint16_t alt = tui::altCodeOfEighthBit(b);
        Require(alt == tui::kbNoKey || alt == tui::getAltCode(b & 0x7F));
        Require((alt != tui::kbNoKey) == (b >= 0xC0 && tui::getAltCode(b & 0x7F) != tui::kbNoKey));
    }
    return 0;
}
