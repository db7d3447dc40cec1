#include "savegame/party_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/byte_file.h"
#include "runtime/file_ops.h"
#include "savegame/layout.h"
#include "tests/support/temp_dir.h"

namespace savegame {
namespace {

// A file of SIZE zero bytes with NAME written at each of the six blocks from BASE.
void PutParty(std::vector<std::uint8_t>& bytes, std::size_t base, const std::string& name) {
    for (int i = 0; i < PartySize; ++i) {
        for (std::size_t k = 0; k < name.size(); ++k) {
            bytes.at(base + static_cast<std::size_t>(CharBlockSize * i) + k) =
                static_cast<std::uint8_t>(name[k]);
        }
    }
}

struct TPlacesCase {
    const char* name;
    std::size_t size;
    std::vector<std::size_t> parties;  // where a party of "AB" names is written
    std::vector<std::int32_t> expected;
};

const std::vector<TPlacesCase> kCases = {
    {"EmptyFile", 0, {}, {}},
    {"NoParty", 5000, {}, {}},
    {"AtTheStart", 5000, {0}, {0}},
    {"FittingExactly", 1000 + PartyExtent, {1000}, {1000}},
    {"OneByteShort", 1000 + PartyExtent - 1, {1000}, {}},
    // The tail "B" of each name is no party of its own.
    {"TwoParties", 8000, {10, 4000}, {10, 4000}},
};

class PartyPlacesTest : public ::testing::TestWithParam<TPlacesCase> {};

TEST_P(PartyPlacesTest, FindsEveryPartyAndNothingElse) {
    const TPlacesCase& c = GetParam();
    std::vector<std::uint8_t> bytes(c.size, 0);
    for (const std::size_t base : c.parties) PutParty(bytes, base, "AB");
    EXPECT_EQ(PartyPlaces(bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Places, PartyPlacesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TPlacesCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(PartyPlaces, ABlockWithoutANameIsNoParty) {
    std::vector<std::uint8_t> bytes(5000, 0);
    PutParty(bytes, 100, "AB");
    bytes[100 + 3 * CharBlockSize] = 'a';  // the fourth name starts with a small letter
    EXPECT_TRUE(PartyPlaces(bytes).empty());
}

// Where a plain reading of the rule puts the parties: each offset in turn,
// each of its six names and the byte before asked one by one.
std::vector<std::int32_t> ReferencePlaces(const std::vector<std::uint8_t>& bytes) {
    const auto letter = [&](std::size_t at) { return bytes[at] >= 'A' && bytes[at] <= 'Z'; };
    std::vector<std::int32_t> places;
    for (std::size_t base = 0; base + PartyExtent <= bytes.size(); ++base) {
        bool party = base == 0 || !letter(base - 1);
        for (int i = 0; i < PartySize; ++i)
            party = party && letter(base + static_cast<std::size_t>(CharBlockSize * i));
        if (party) places.push_back(static_cast<std::int32_t>(base));
    }
    return places;
}

// Fillers from the worst (a letter everywhere, so only the byte before rules
// places out) to every byte, and bytes on both sides of the letters' range
// and of the signed bytes' (where a vector's range test could slip) among
// letters: places where some but not all names stand, at every alignment.
TEST(PartyPlaces, FindWhatAPlainReadingFindsOverEveryFiller) {
    struct TFiller {
        const char* what;
        std::vector<std::uint8_t> bytes;  // drawn from at random; empty: every byte
    };
    const TFiller fillers[] = {
        {"one letter", {'A'}},
        {"two letters", {'A', 'Z'}},
        {"a letter or none", {'A', 0}},
        {"the letters' edges", {'@', 'A', 'Z', '[', 'A' + 128, 'Z' + 128, 'A' - 128 + 256}},
        {"every byte", {}},
    };
    std::mt19937 random(11);
    for (const TFiller& filler : fillers) {
        for (const std::size_t size : {std::size_t{PartyExtent}, std::size_t{PartyExtent} + 31,
                                       std::size_t{5000}, std::size_t{20000} + 7}) {
            std::vector<std::uint8_t> bytes(size);
            for (std::uint8_t& b : bytes) {
                b = filler.bytes.empty() ? static_cast<std::uint8_t>(random())
                                         : filler.bytes[random() % filler.bytes.size()];
            }
            const std::string what = std::string(filler.what) + ", " + std::to_string(size);
            const std::vector<std::int32_t> expected = ReferencePlaces(bytes);
            EXPECT_EQ(PartyPlaces(bytes), expected) << what;
            // From every offset of the first places on, to a few ends.
            for (std::size_t from = 0; from < 70 && from < size; ++from) {
                for (const std::size_t to : {from + 1, from + 33, size}) {
                    const auto next = std::lower_bound(expected.begin(), expected.end(),
                                                       static_cast<std::int32_t>(from));
                    const std::size_t end = std::min(to, size - PartyExtent + 1);
                    const std::size_t want =
                        next != expected.end() && static_cast<std::size_t>(*next) < end
                            ? static_cast<std::size_t>(*next)
                            : end;
                    EXPECT_EQ(NextPartyPlace(bytes, from, to), want)
                        << what << " from " << from << " to " << to;
                }
            }
        }
    }
}

// Over several stretches of the walk, with many places: the walk of a file
// finds what PartyPlaces finds in its bytes, while FOUND moves the file's
// position.
TEST(WalkPartyPlaces, FindsWhatPartyPlacesFinds) {
    std::vector<std::uint8_t> bytes((std::size_t{3} << 20) + 777);
    std::mt19937 random(7);
    const std::uint8_t alphabet[] = {'A', 'a', 0};
    for (std::uint8_t& b : bytes) b = alphabet[random() % 3];
    // Parties at both sides of where the stretches of the walk meet, one
    // after a letter (no party there).
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t base : {kMiB - 2, kMiB, 2 * kMiB - 1, 2 * kMiB + 1}) {
        bytes[base - 1] = base == kMiB ? 'A' : 0;
        for (int i = 0; i < PartySize; ++i) {
            bytes[base + static_cast<std::size_t>(CharBlockSize * i)] = 'A';
        }
    }
    const std::vector<std::int32_t> expected = PartyPlaces(bytes);
    ASSERT_GT(expected.size(), 2000u);

    testing_support::TTempDir dir;
    rt::TByteFile file;
    file.Assign(dir.WriteFile("dense.dbs", bytes));
    file.Reset();
    std::vector<std::int32_t> found;
    WalkPartyPlaces(file, [&](std::int32_t base) {
        found.push_back(base);
        file.Seek(base);
        EXPECT_EQ(file.Read(), 'A');
    });
    EXPECT_EQ(found, expected);
}

// Cut to before the stretch the walk reads next, and to inside its last
// page (where the bytes past the new end read as nothing, with no fault).
TEST(WalkPartyPlacesDeathTest, AFileCutDuringTheWalkEndsWithError100) {
    for (const std::uintmax_t cut : {std::uintmax_t{1} << 19, (std::uintmax_t{2} << 20) - 100}) {
        std::vector<std::uint8_t> bytes(std::size_t{2} << 20, 0);
        PutParty(bytes, 100, "AB");
        testing_support::TTempDir dir;
        const std::string path = dir.WriteFile("cut.dbs", bytes);
        rt::TByteFile file;
        file.Assign(path);
        file.Reset();
        EXPECT_EXIT(WalkPartyPlaces(file,
                                    [&](std::int32_t) {
                                        std::error_code error;
                                        std::filesystem::resize_file(path, cut, error);
                                        if (error) std::abort();
                                    }),
                    ::testing::ExitedWithCode(100), "Runtime error 100 at reading .*cut\\.dbs")
            << "cut to " << cut;
    }
}

TEST(WalkPartyPlaces, AFileTooShortForAPartyHasNone) {
    testing_support::TTempDir dir;
    rt::TByteFile file;
    file.Assign(dir.WriteFile("short.dbs", std::vector<std::uint8_t>(PartyExtent - 1, 'A')));
    file.Reset();
    WalkPartyPlaces(file, [](std::int32_t base) { ADD_FAILURE() << "a place at " << base; });
}

}  // namespace
}  // namespace savegame
