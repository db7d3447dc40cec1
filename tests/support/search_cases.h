#pragma once
// The table of names and fillers the byte search finds hardest, shared by its
// tests (against a plain search) and by make bench (against memchr's pass).

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/byte_search.h"

namespace testing_support {

// One letter, two letters in turn, two letters at random, and every byte
// value at random: where the filter's chosen bytes stand everywhere, or
// where no byte is rare.
struct TSearchFiller {
    const char* what;
    std::uint8_t (*at)(std::size_t i, std::mt19937_64& random);
};

inline const TSearchFiller kSearchFillers[] = {
    {"one letter", [](std::size_t, std::mt19937_64&) { return std::uint8_t{'A'}; }},
    {"two letters in turn",
     [](std::size_t i, std::mt19937_64&) { return static_cast<std::uint8_t>("AB"[i & 1]); }},
    {"two letters at random",
     [](std::size_t, std::mt19937_64& r) { return static_cast<std::uint8_t>("AB"[r() & 1]); }},
    {"every byte", [](std::size_t, std::mt19937_64& r) { return static_cast<std::uint8_t>(r()); }},
};

// SIZE bytes of FILLER, the same each time.
inline std::vector<std::uint8_t> Filled(const TSearchFiller& filler, std::size_t size) {
    std::mt19937_64 random(7);
    std::vector<std::uint8_t> hay(size);
    for (std::size_t i = 0; i < size; ++i) hay[i] = filler.at(i, random);
    return hay;
}

// LENGTH letters "ABAB...", the last two "AA".
inline std::string Turns(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i + 2 < length; ++i) text += "AB"[i & 1];
    return text + "AA";
}

// Names whose chosen bytes stand everywhere in some filler (so the search goes
// over to the whole-needle test, or past its longest needle to the linear
// step), whose only rare byte is at either end or inside, and a common name.
inline const std::string kSearchNames[] = {
    "MIRELDA",
    "AAAAAAAAAABAAAAAAAAA",
    "AAAAAAAAAAAAAAAAAAAAB",
    "BAAAAAAAAAAAAAAAAAAA",
    Turns(20),
    "ABBABAABBAABABBAABBABAABBAABAB",
    Turns(70),
    std::string(rt::TByteSearch::kVectorTestMax - 1, 'A') + "B",
    Turns(rt::TByteSearch::kVectorTestMax),
    Turns(rt::TByteSearch::kVectorTestMax + 1),
};

}  // namespace testing_support
