/*
 * Builds a table from the byte strings that the loaded terminfo description gives for its keys to
 * our key codes, and matches terminal input against it. fromDescription looks up the capabilities,
 * keyOfCapability chooses a code by name or by decoding the bytes, and add files the pair in
 * sorted order. match relies on that order and on the set of first bytes add keeps. Strings with
 * no code of ours are stored too, as kbNoKey, so that match still takes their bytes as one unit.
 */
#include "tui/terminal/key_table.h"

#include <term.h>

#include <algorithm>
#include <charconv>

#include "tui/core/keys.h"
#include "tui/terminal/curses_library.h"
#include "tui/terminal/key_decoder.h"

namespace tui {

namespace {

// Every key capability of terminfo's standard set but kmous (the mouse's
// reports are read apart), and the extended ones descriptions give (xterm's
// modified keys, keypad keys, the linux console's second Shift-Tab).
constexpr const char* kKeyCapabilities[] = {
    "kbs",
    "ktbc",
    "kclr",
    "kctab",
    "kdch1",
    "kdl1",
    "kcud1",
    "krmir",
    "kel",
    "ked",
    "kf0",
    "khome",
    "kich1",
    "kil1",
    "kcub1",
    "kll",
    "knp",
    "kpp",
    "kcuf1",
    "kind",
    "kri",
    "khts",
    "kcuu1",
    "ka1",
    "ka3",
    "kb2",
    "kc1",
    "kc3",
    "kcbt",
    "kbeg",
    "kcan",
    "kclo",
    "kcmd",
    "kcpy",
    "kcrt",
    "kend",
    "kent",
    "kext",
    "kfnd",
    "khlp",
    "kmrk",
    "kmsg",
    "kmov",
    "knxt",
    "kopn",
    "kopt",
    "kprv",
    "kprt",
    "krdo",
    "kref",
    "krfr",
    "krpl",
    "krst",
    "kres",
    "ksav",
    "kspd",
    "kund",
    "kBEG",
    "kCAN",
    "kCMD",
    "kCPY",
    "kCRT",
    "kDC",
    "kDL",
    "kslt",
    "kEND",
    "kEOL",
    "kEXT",
    "kFND",
    "kHLP",
    "kHOM",
    "kIC",
    "kLFT",
    "kMSG",
    "kMOV",
    "kNXT",
    "kOPT",
    "kPRV",
    "kPRT",
    "kRDO",
    "kRPL",
    "kRIT",
    "kRES",
    "kSAV",
    "kSPD",
    "kUND",
    // Extended capabilities.
    "kDC2",
    "kDC3",
    "kDC4",
    "kDC5",
    "kDC6",
    "kDC7",
    "kDN",
    "kDN3",
    "kDN4",
    "kDN5",
    "kDN6",
    "kDN7",
    "kEND3",
    "kEND4",
    "kEND5",
    "kEND6",
    "kEND7",
    "kEND8",
    "kFND5",
    "kFND6",
    "kHOM3",
    "kHOM4",
    "kHOM5",
    "kHOM6",
    "kHOM7",
    "kHOM8",
    "kIC2",
    "kIC3",
    "kIC4",
    "kIC5",
    "kIC6",
    "kIC7",
    "kLFT3",
    "kLFT4",
    "kLFT5",
    "kLFT6",
    "kLFT7",
    "kNXT3",
    "kNXT4",
    "kNXT5",
    "kNXT6",
    "kNXT7",
    "kPRV3",
    "kPRV4",
    "kPRV5",
    "kPRV6",
    "kPRV7",
    "kRIT3",
    "kRIT4",
    "kRIT5",
    "kRIT6",
    "kRIT7",
    "kUP",
    "kUP3",
    "kUP4",
    "kUP5",
    "kUP6",
    "kUP7",
    "ka2",
    "kb1",
    "kb3",
    "kc2",
    "kcbt2",
    "kp1",
    "kp2",
    "kp3",
    "kp4",
    "kp5",
    "kp6",
    "kp7",
    "kp8",
    "kp9",
    "kpADD",
    "kpCMA",
    "kpDIV",
    "kpDOT",
    "kpMUL",
    "kpNUM",
    "kpSUB",
    "kpZRO",
    "kxIN",
    "kxOUT",
    "kF1",
    "kF2",
    "kF3",
    "kF4",
    "kF5",
    "kF6",
    "kF7",
    "kF8",
    "kF9",
    "kF10",
    "kF11",
    "kF12",
    "kF13",
    "kF14",
    "kF15",
    "kF16",
};

// kf61 to kf63 lie beyond the blocks keyOfCapability knows by number, so their bytes decide their
// code.
constexpr int kFunctionKeys = 63;  // kf1 .. kf63

}  // namespace

// Needs a description loaded beforehand, as tigetstr reads the current one.
TKeyTable TKeyTable::fromDescription() {
    TKeyTable table;
    const auto addCapability = [&](const char* name) {
        const char* bytes = tigetstr(name);
        // Null means the terminal lacks the key, -1 that the name is no string capability; an
        // empty string could match nothing.
        if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1) || *bytes == '\0') return;
        table.add(bytes, keyOfCapability(name, bytes));
    };
    // The cursor and editing keys first: where two capabilities send the same
    // bytes, the first one named keeps them.
    for (const char* name : kKeyCapabilities) addCapability(name);
    for (int n = 1; n <= kFunctionKeys; ++n) {
        // The initializer fills the rest with zeros and to_chars is kept off the last byte, so the
        // name ends in a null although to_chars writes none.
        char name[8] = "kf";
        std::to_chars(name + 2, name + sizeof name - 1, n);
        addCapability(name);
    }
    return table;
}

// Tries the name first, then the number of a kfN, then the bytes. The name has to come first for
// keys such as kbs, often a single control byte, which the decoder rejects because it takes only
// sequences that start with ESC.
std::uint16_t TKeyTable::keyOfCapability(std::string_view name, std::string_view bytes) {
    static constexpr struct {
        std::string_view name;
        std::uint16_t key;
    } kKeys[] = {
        {"kcuu1", kbUp},        {"kcud1", kbDown},     {"kcub1", kbLeft},    {"kLFT", kbLeft},
        {"kcuf1", kbRight},     {"kRIT", kbRight},     {"khome", kbHome},    {"kHOM", kbHome},
        {"ka1", kbHome},        {"kend", kbEnd},       {"kEND", kbEnd},      {"kc1", kbEnd},
        {"kpp", kbPgUp},        {"ka3", kbPgUp},       {"knp", kbPgDn},      {"kc3", kbPgDn},
        {"kich1", kbIns},       {"kdch1", kbDel},      {"kIC", kbShiftIns},  {"kDC", kbShiftDel},
        {"kcbt", kbShiftTab},   {"kent", kbEnter},     {"kbs", kbBack},      {"kLFT5", kbCtrlLeft},
        {"kRIT5", kbCtrlRight}, {"kHOM5", kbCtrlHome}, {"kEND5", kbCtrlEnd}, {"kDC2", kbShiftDel},
        {"kIC2", kbShiftIns},
    };
    for (const auto& k : kKeys)
        if (k.name == name) return k.key;
    int n = 0;
    if (name.size() > 2 && name.substr(0, 2) == "kf") {
        const auto [end, error] = std::from_chars(name.data() + 2, name.data() + name.size(), n);
        // Digits must fill the rest of the name. "kfnd" also starts with "kf" but has none, so n
        // stays 0 and its bytes are decoded; kf0 goes the same way.
        if (error != std::errc() || end != name.data() + name.size()) n = 0;
    }
    if (n >= 1 && n <= 60) {
        // xterm's terminfo numbers modified F-keys in blocks of twelve:
        // plain, Shift, Ctrl, Ctrl-Shift, Alt.
        static constexpr int kModifier[5] = {0, 1, 2, 2, 3};
        // kf29 gives 28 % 12 + 1 = 5 and block 28 / 12 = 2, so Ctrl-F5. kf40 is F4 in block 3,
        // Ctrl-Shift, which becomes plain Ctrl since a key code carries one modifier. kf49 is
        // Alt-F1.
        return functionKey((n - 1) % 12 + 1, kModifier[(n - 1) / 12]);
    }
    // Any other: what the terminal sends for it, read as our decoder reads it
    // (the linux console's Shift-Tab, ESC [ Z, is such a "kcbt2").
    const TKeyDecoder::Result r = TKeyDecoder::decode(bytes, true);
    // The key must use up the whole string. ESC ESC [ A decodes as a lone Esc of length 1, which
    // would be the wrong code for all four bytes, so it becomes kbNoKey.
    const bool whole = r.status == TKeyDecoder::Status::Key && r.length == bytes.size();
    return whole ? r.keyCode : std::uint16_t{kbNoKey};
}

// Keeps keys_ sorted by bytes and free of duplicates and empty strings; match depends on the first
// and the last of these.
void TKeyTable::add(std::string_view bytes, std::uint16_t keyCode) {
    if (bytes.empty()) return;
    const auto at =
        std::lower_bound(keys_.begin(), keys_.end(), bytes,
                         [](const auto& key, std::string_view b) { return key.first < b; });
    // The earlier entry stays, which is what makes the order of calls in fromDescription matter.
    if (at != keys_.end() && at->first == bytes) return;
    keys_.emplace(at, std::string(bytes), keyCode);
    // The cast keeps bytes from 0x80 up from becoming negative where char is signed.
    firstBytes_.set(static_cast<unsigned char>(bytes[0]));
}

// Finds the longest entry that the input starts with, but waits while a longer one is still
// possible. With ESC and ESC [ A in the table, the input ESC alone is Incomplete, or the ESC entry
// once atEnd is set; ESC [ B gives the ESC entry with length 1, leaving two bytes to the caller.
TKeyTable::Match TKeyTable::match(std::string_view bytes, bool atEnd) const {
    Match found;
    // A first byte that starts no entry is turned away without a search.
    if (bytes.empty() || !firstBytes_.test(static_cast<unsigned char>(bytes[0]))) return found;
    bool longer = false;
    // The keys that share the first byte are one run of the sorted table.
    const std::string_view first = bytes.substr(0, 1);
    // A one-byte string sorts before the longer strings that begin with it, so lower_bound lands
    // on the start of the run. Reading first[0] is valid because add refuses empty strings.
    for (auto it =
             std::lower_bound(keys_.begin(), keys_.end(), first,
                              [](const auto&key, std::string_view b) { return key.first < b; });
         it != keys_.end() && it->first[0] == bytes[0]; ++it) {
        const std::string_view key = it->first;
        if (key.size() <= bytes.size()) {
            if (bytes.substr(0, key.size()) == key && key.size() > found.length)
                found = {Status::Key, it->second, key.size()};
        } else if (key.substr(0, bytes.size()) == bytes) {
            // The input so far is a proper prefix of this entry, so more bytes could complete it.
            longer = true;
        }
    }
    // Waiting takes precedence over a shorter match already found; otherwise that match would cut
    // a longer key in two when its bytes arrive in pieces.
    if (longer && !atEnd) return {Status::Incomplete, 0, 0};
    return found;
}

}  // namespace tui
