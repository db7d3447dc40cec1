#include "savegame/party_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegame/layout.h"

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

}  // namespace
}  // namespace savegame
