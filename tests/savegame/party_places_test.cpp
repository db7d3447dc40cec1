#include "savegame/party_places.h"

#include <gtest/gtest.h>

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

TEST(WalkPartyPlacesDeathTest, AFileCutDuringTheWalkEndsWithError100) {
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
                                    std::filesystem::resize_file(path, 1 << 19, error);
                                    if (error) std::abort();
                                }),
                ::testing::ExitedWithCode(100), "Runtime error 100 at reading .*cut\\.dbs");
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
