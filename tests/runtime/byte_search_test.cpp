#include "runtime/byte_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rt::TByteSearch;
using TBytes = std::vector<std::uint8_t>;

std::size_t NaiveFind(const TBytes& hay, std::string_view needle) {
    if (needle.size() > hay.size()) return TByteSearch::npos;
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<std::ptrdiff_t>(i),
                       [](char n, std::uint8_t h) { return static_cast<std::uint8_t>(n) == h; }))
            return i;
    }
    return TByteSearch::npos;
}

TBytes Filled(std::size_t size, std::uint8_t byte) { return TBytes(size, byte); }

void Place(TBytes& hay, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), hay.begin() + static_cast<std::ptrdiff_t>(at));
}

// Both searches give the naive answer.
void ExpectFound(const TBytes& hay, std::string_view needle, const std::string& what) {
    const TByteSearch search(needle);
    const std::size_t expected = NaiveFind(hay, needle);
    EXPECT_EQ(search.Find(hay), expected) << what;
    EXPECT_EQ(search.FindLinear(hay), expected) << what;
}

TEST(ByteSearchTest, FindsTheFirstWholeOccurrenceAtEveryPlaceOfTheBlock) {
    // Every offset around the 16-byte steps, and needles of one, two, many bytes.
    for (const std::string needle : {"M", "MI", "MIRELDA", "MIRELDAMIRELDAMIRELDA"}) {
        for (std::size_t at = 0; at < 70; ++at) {
            for (const std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
                TBytes hay = Filled(at + needle.size() + tail, 'x');
                Place(hay, at, needle);
                ExpectFound(hay, needle, needle + " at " + std::to_string(at));
            }
        }
    }
}

TEST(ByteSearchTest, EdgeCases) {
    struct Case {
        const char* what;
        std::string hay;
        std::string needle;
    };
    const Case cases[] = {
        {"empty needle", "abc", ""},
        {"empty hay", "", "A"},
        {"needle longer than hay", "AB", "ABC"},
        {"cut off by the end", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxWXY", "WXYZ"},
        {"both ends match, middle differs", "AxxxxB AyyyB AyyB", "AyyB"},
        {"overlapping prefix", "AAAB", "AAB"},
        {"absent first byte", std::string(100, 'z'), "Q"},
        {"bytes above 127", "\x80\xff\xfe\x80\xff\x7f", "\xff\x7f"},
        {"zero bytes", std::string("ab\0\0c", 5), std::string("\0c", 2)},
    };
    for (const Case& c : cases) {
        ExpectFound(TBytes(c.hay.begin(), c.hay.end()), c.needle, c.what);
    }
}

TEST(ByteSearchTest, RunsThatMatchBothEndsEverywhereStillGiveTheFirstMatch) {
    // A needle whose first and last bytes match at every place of the hay:
    // every candidate fails in the middle, the search goes over to the
    // linear step, and a match after that point is still found at its place.
    const std::string needle = "AAAAAAAAAABAAAAAAAAA";
    for (const std::size_t at : {std::size_t{10}, std::size_t{5000}, std::size_t{200000}}) {
        TBytes hay = Filled(300000, 'A');
        Place(hay, at, needle);
        ExpectFound(hay, needle, "planted at " + std::to_string(at));
    }
    // Every place around the point where the search changes step.
    for (std::size_t at = 0; at < 1000; ++at) {
        TBytes hay = Filled(1100, 'A');
        Place(hay, at, needle);
        ExpectFound(hay, needle, "planted at " + std::to_string(at));
    }
    ExpectFound(Filled(300000, 'A'), needle, "absent");
    ExpectFound(Filled(300000, 'A'), "AAAAAAAAAAAAAAAAAAAAB", "absent, last byte never matches");
}

TEST(ByteSearchTest, AgreesWithTheNaiveSearchOnSmallAlphabets) {
    // Two or three letters make candidates frequent and borders long.
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const int letters = 2 + round % 2;
        auto letter = [&] { return static_cast<char>('A' + random() % letters); };
        TBytes hay(random() % 20000);
        for (auto& b : hay) b = static_cast<std::uint8_t>(letter());
        std::string needle(1 + random() % 24, ' ');
        for (char& c : needle) c = letter();
        ExpectFound(hay, needle, "round " + std::to_string(round));
    }
}

}  // namespace
