#include "runtime/byte_search.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/search_cases.h"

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

void Place(std::span<std::uint8_t> hay, std::size_t at, std::string_view text) {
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

// Bytes that end where a page the process may not read begins, so a search
// that looks one byte past its hay faults.
class TPageEndHay {
  public:
    TPageEndHay() : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
        void* mapped =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED ||
            ::mprotect(static_cast<char*>(mapped) + page_, page_, PROT_NONE) != 0)
            throw std::runtime_error("cannot map the guarded page");
        base_ = static_cast<std::uint8_t*>(mapped);
    }
    ~TPageEndHay() { ::munmap(base_, 2 * page_); }
    TPageEndHay(const TPageEndHay&) = delete;
    TPageEndHay& operator=(const TPageEndHay&) = delete;

    // SIZE bytes of FILL ending at the guarded page.
    std::span<std::uint8_t> Hay(std::size_t size, std::uint8_t fill) {
        const std::span<std::uint8_t> hay(base_ + page_ - size, size);
        std::fill(hay.begin(), hay.end(), fill);
        return hay;
    }

  private:
    std::size_t page_;
    std::uint8_t* base_ = nullptr;
};

TEST(ByteSearchTest, FindsAMatchAtEveryPlaceOfHaysOfEveryLengthWithoutReadingPastThem) {
    // Hays from the needle's length to past several wide steps, each ending at
    // a page that may not be read, the needle at every place (so the match
    // falls in every kind of step and at every start alignment), and once absent.
    TPageEndHay page;
    for (const std::string needle :
         {"M", "MA", "MIRELDA", "MIRELDAMIRELDAMIRELDAMIRELDAMIRELDAMIRELDA"}) {
        const TByteSearch search(needle);
        for (std::size_t size = needle.size(); size < 420; ++size) {
            const std::span<std::uint8_t> hay = page.Hay(size, 'x');
            ASSERT_EQ(search.Find(hay), TByteSearch::npos) << needle << " absent, hay " << size;
            for (std::size_t at = 0; at + needle.size() <= size; ++at) {
                std::fill(hay.begin(), hay.end(), 'x');
                Place(hay, at, needle);
                ASSERT_EQ(search.Find(hay), at) << needle << " at " << at << ", hay " << size;
            }
        }
    }
}

TEST(ByteSearchTest, CandidatesThatFailBeforeTheMatchInTheSameStepAreSkipped) {
    // Places whose first and last bytes match the needle's but not the middle,
    // before and after the match, in every vector of one wide step; two matches
    // in one step give the first.
    const std::string needle = "MIRELDA";
    for (std::size_t at = 0; at < 300; ++at) {
        TBytes hay = Filled(400, 'x');
        for (std::size_t decoy = at % 5; decoy + needle.size() <= hay.size(); decoy += 9)
            Place(hay, decoy, "MIxxxDA");
        Place(hay, at, needle);
        if (at + 40 + needle.size() <= hay.size()) Place(hay, at + 40, needle);
        ExpectFound(hay, needle, "planted at " + std::to_string(at));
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

using testing_support::Filled;
using testing_support::kSearchFillers;
using testing_support::kSearchNames;
using testing_support::Turns;

const std::string kLongest = Turns(TByteSearch::kVectorTestMax);
const std::string kTooLong = Turns(TByteSearch::kVectorTestMax + 1);

TEST(ByteSearchTest, TheTableOfNamesOverTheHardestFillersGivesTheNaiveAnswer) {
    // Each name absent, then planted early, past the point where the search
    // changes step, and at the last place.
    for (const auto& filler : kSearchFillers) {
        for (const std::string& name : kSearchNames) {
            const TBytes blank = Filled(filler, 40000);
            const std::string what = std::string(filler.what) + ", " + name;
            ExpectFound(blank, name, what + ", as filled");
            for (const std::size_t at : {std::size_t{3}, std::size_t{9000}, std::size_t{31111},
                                         blank.size() - name.size()}) {
                TBytes hay = blank;
                Place(hay, at, name);
                ExpectFound(hay, name, what + " at " + std::to_string(at));
            }
        }
    }
}

TEST(ByteSearchTest, AMatchAtEveryPlaceAroundTheChangeOfStepIsFound) {
    // Two letters in turn keep both chosen bytes of these names in place
    // every other byte: the filter goes over budget within the first
    // thousand places and the rest goes through the whole-needle test or,
    // for the name too long for it, the linear step. The match at every place of one
    // hay; then hays of every length over a widest vector, the match at each
    // of their last places (where the narrower vectors and the places one by
    // one take over).
    const auto& turns = kSearchFillers[1];
    for (const std::string& name : {Turns(20), kLongest, kTooLong}) {
        for (std::size_t at = 0; at + name.size() <= 1400; ++at) {
            TBytes hay = Filled(turns, 1400);
            Place(hay, at, name);
            ExpectFound(hay, name, name + " planted at " + std::to_string(at));
        }
    }
    const std::string name = Turns(20);
    for (std::size_t size = 1400; size < 1464; ++size) {
        const TBytes blank = Filled(turns, size);
        ExpectFound(blank, name, name + " absent, hay " + std::to_string(size));
        for (std::size_t at = size - 90; at + name.size() <= size; ++at) {
            TBytes hay = blank;
            Place(hay, at, name);
            ExpectFound(hay, name,
                        name + " at " + std::to_string(at) + " of " + std::to_string(size));
        }
    }
}

// LENGTH letters A and B at random, the same for each length.
std::string RandomTwoLetters(std::size_t length) {
    std::mt19937 random(static_cast<unsigned>(length));
    std::string text(length, 'A');
    for (char& c : text) c = "AB"[random() & 1];
    return text;
}

TEST(ByteSearchTest, OverTwoLettersAtRandomAMatchOrANearMissAnywhereIsTold) {
    // Two letters at random keep the filter over budget, so past the first
    // thousand places the search goes through the whole-needle test: over
    // stretches of several thousand places by bitmaps where the processor
    // has them, a vector at a time near the end. Names of lengths around the
    // vectors' widths and the longest, planted at places spread over the hay
    // and at each of the last places, and a near miss (one letter changed,
    // in turn at every place of the name) before a match.
    const auto& random = kSearchFillers[2];
    const std::size_t size = 9500;
    const TBytes blank = Filled(random, size);
    for (const std::size_t length : {15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255}) {
        const std::string name = RandomTwoLetters(length);
        const std::string what = std::to_string(length) + " letters";
        ExpectFound(blank, name, what + ", as filled");
        for (std::size_t at = 1000; at + length <= size; at += at + 600 + length < size ? 97 : 1) {
            TBytes hay = blank;
            Place(hay, at, name);
            ExpectFound(hay, name, what + " at " + std::to_string(at));
        }
        for (std::size_t changed = 0; changed < length; ++changed) {
            std::string nearMiss = name;
            nearMiss[changed] = nearMiss[changed] == 'A' ? 'B' : 'A';
            TBytes hay = blank;
            const std::size_t at = 4000 + 3 * changed;
            Place(hay, at, nearMiss);
            Place(hay, size - length - changed, name);
            ExpectFound(hay, name, what + ", near miss at " + std::to_string(changed));
        }
    }
}

TEST(ByteSearchTest, TheWholeNeedleTestReadsNothingPastTheHay) {
    // Two letters at random up to a page that may not be read, in hays of
    // many lengths past the bitmaps' stretches, each name absent and at the
    // last place.
    TPageEndHay page;
    const TBytes letters = Filled(kSearchFillers[2], 4096);
    for (const std::size_t length : {40, 255}) {
        const std::string name = RandomTwoLetters(length);
        const TByteSearch search(name);
        for (std::size_t size = 2000; size <= letters.size(); size += 13) {
            const std::span<std::uint8_t> hay = page.Hay(size, 'A');
            std::copy(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(size),
                      hay.begin());
            const TBytes copy(hay.begin(), hay.end());
            ASSERT_EQ(search.Find(hay), NaiveFind(copy, name)) << length << ", hay " << size;
            Place(hay, size - length, name);
            ASSERT_EQ(search.Find(hay), NaiveFind(TBytes(hay.begin(), hay.end()), name))
                << length << " at the end, hay " << size;
        }
    }
}

TEST(ByteSearchTest, OverAPeriodTheWholeNeedleTestTakesInBytesItDidNotAskAtFirst) {
    // The name's capitals are asked first; the bytes repeat the name with its
    // small letters changed, so every period holds a place where all the
    // capitals stand, and only the small letters, asked last, rule it out
    // (they go to the front once they have). A true match at places late
    // in the hay and at its end.
    std::string name = RandomTwoLetters(60);
    for (std::size_t i = 7; i < name.size(); i += 11) name[i] = 'c';
    std::string period = name;
    for (char& c : period) c = c == 'c' ? 'd' : c;
    TBytes blank;
    while (blank.size() < 20000) blank.insert(blank.end(), period.begin(), period.end());
    for (const std::size_t at :
         {std::size_t{2000}, std::size_t{9001}, std::size_t{15555}, blank.size() - name.size()}) {
        TBytes hay = blank;
        Place(hay, at, name);
        ExpectFound(hay, name, "at " + std::to_string(at));
    }
    ExpectFound(blank, name, "as filled");
}

TEST(ByteSearchTest, BytesThatKeepBringingInBytesNotAskedYetGiveTheNaiveAnswer) {
    // Every copy of the name in the bytes has another of its twenty small
    // letters (all different) changed, so the place that rules out the next
    // copy holds a byte the test has not asked yet, again and again.
    std::string name = RandomTwoLetters(120);
    for (std::size_t k = 0; k < 20; ++k) name[6 * k + 1] = static_cast<char>('a' + k);
    TBytes blank;
    for (std::size_t copy = 0; blank.size() < 30000; ++copy) {
        std::string near = name;
        near[6 * (copy % 20) + 1] = 'z';
        blank.insert(blank.end(), near.begin(), near.end());
    }
    for (const std::size_t at :
         {std::size_t{5000}, std::size_t{17777}, blank.size() - name.size()}) {
        TBytes hay = blank;
        Place(hay, at, name);
        ExpectFound(hay, name, "at " + std::to_string(at));
    }
    ExpectFound(blank, name, "as filled");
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
