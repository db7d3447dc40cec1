#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Internal to the ncurses backend: the keys the terminal's description names,
// by the bytes the terminal sends for each.
namespace tui {

class TKeyTable {
  public:
    enum class Status : std::uint8_t {
        Key,  // a key of the table: keyCode (kbNoKey for one we have no use for), `length` bytes
        Incomplete,  // the start of a longer key: read more and try again
        None,        // no key of the table starts here
    };

    struct Match {
        Status status = Status::None;
        std::uint16_t keyCode = 0;
        std::size_t length = 0;
        friend bool operator==(const Match&, const Match&) = default;
    };

    // The keys of the description terminfo's functions read now (setupterm):
    // every key capability it has, standard or extended, but the mouse's.
    static TKeyTable fromDescription();

    // Our key for the key capability NAME, whose bytes are BYTES: a cursor,
    // editing or function key by its name, any other as TKeyDecoder reads
    // what it sends; kbNoKey for one that is no key of ours.
    static std::uint16_t keyOfCapability(std::string_view name, std::string_view bytes);

    // Adds a key; the first one added for the same bytes stays.
    void add(std::string_view bytes, std::uint16_t keyCode);

    // The longest key at the start of BYTES. While BYTES could still grow
    // into a longer key, that is waited for, unless AT_END says nothing more
    // is coming.
    Match match(std::string_view bytes, bool atEnd) const;

    bool empty() const { return keys_.empty(); }

  private:
    std::vector<std::pair<std::string, std::uint16_t>> keys_;  // sorted by bytes
    std::bitset<256> firstBytes_;
};

}  // namespace tui
