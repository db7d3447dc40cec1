/*
 * Follows the steps of loading a party: find where the first character's name stands, derive the
 * six block offsets from that base, then read the names and values into the session's text tables.
 * The steps share the session, and LoadParty needs SetCharOffsets to have run first. Each test
 * builds its own file from bytes, so the expected positions can be worked out by hand. ReadName is
 * also tested alone, since both its result and the file position it leaves matter.
 */
#include "savegame/party_loader.h"

#include <gtest/gtest.h>

#include <array>

#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "tests/savegame/save_file_fixture.h"

namespace {

using namespace savegame;
using testing_support::BytesWith;

using PartyLoaderTest = testing_support::SaveGameTest;
using PartyLoaderDeathTest = testing_support::SaveGameTest;

struct LocateCase {
    const char* what;
    std::size_t fileSize;
    std::vector<std::pair<std::size_t, std::string>> placed;
    std::string name;
    bool found;
    std::int32_t base;
};

TEST_F(PartyLoaderTest, LocatePartyFindsTheFirstPlaceTheWholePartyFits) {
    // A place counts only if 3329 bytes remain from it. At base 1000 that takes 4329 bytes, so
    // 4328 are refused. In a file of 3340 bytes the last possible base is 11, which rules out both
    // 15 and 20.
    const LocateCase cases[] = {
        {"at the start", 3329, {{0, "ANNA"}}, "ANNA", true, 0},
        {"exactly fitting", 4329, {{1000, "ANNA"}}, "ANNA", true, 1000},
        {"one byte short", 4328, {{1000, "ANNA"}}, "ANNA", false, 0},
        {"first of two", 5000, {{10, "ANNA"}, {20, "ANNA"}}, "ANNA", true, 10},
        {"lone A broken by Y, then AB", 20 + 3329, {{1, "AY"}, {20, "AB"}}, "AB", true, 20},
        {"overlapping start", 1 + 3329, {{0, "AAB"}}, "AB", true, 1},
        {"in the last bytes", 4000, {{3996, "ANNA"}}, "ANNA", false, 0},
        {"cut off by the end", 4000, {{3998, "AN"}}, "ANNA", false, 0},
        {"neither occurrence fits", 3340, {{15, "ANNA"}, {20, "ANNA"}}, "ANNA", false, 0},
        {"stored in lower case", 5000, {{10, "anna"}}, "ANNA", false, 0},
        {"empty name", 5000, {{0, "ANNA"}}, "", false, 0},
    };
    for (const auto& c : cases) {
        OpenSave(BytesWith(c.fileSize, c.placed));
        session.FirstName = c.name;
        // A leftover value, so that a failed search has to set the base to 0 and cannot pass by
        // leaving it alone.
        session.PartyBase = 77;
        EXPECT_EQ(LocateParty(session), c.found) << c.what;
        EXPECT_EQ(session.PartyBase, c.base) << c.what;
        // The search must rewind the file whether or not it found the name.
        EXPECT_EQ(session.SaveFile.FilePos(), 0) << c.what;
    }
}

TEST_F(PartyLoaderTest, CharacterBlocksFollowEach584Bytes) {
    SetCharOffsets(session, 0);
    // Elements 1 to 6 are listed one by one because characters are numbered from 1.
    EXPECT_EQ((std::array{session.CharOffset[1], session.CharOffset[2], session.CharOffset[3],
                          session.CharOffset[4], session.CharOffset[5], session.CharOffset[6]}),
              (std::array<std::int32_t, 6>{0, 584, 1168, 1752, 2336, 2920}));
    SetCharOffsets(session, 1000);
    EXPECT_EQ((std::array{session.CharOffset[1], session.CharOffset[2], session.CharOffset[3],
                          session.CharOffset[4], session.CharOffset[5], session.CharOffset[6]}),
              (std::array<std::int32_t, 6>{1000, 1584, 2168, 2752, 3336, 3920}));
}

struct NameCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string name;
    std::int32_t posAfter;
};

// Joins the letters with raw bytes after them, so a case can end its name with a byte that is
// awkward to write in a string.
std::vector<std::uint8_t> Letters(std::string_view text, std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// The byte that ends a name is consumed too: "AB" and one other byte leave the position at 3. A
// name keeps at most 255 letters, but the rest are still read, so 300 letters and the zero leave
// it at 301. At the end of the file there is no such byte, and "ABC" stops at 3.
TEST_F(PartyLoaderTest, ReadNameTakesUpperCaseLettersUpToTheFirstOtherByte) {
    const NameCase cases[] = {
        {"300 letters", Letters(std::string(300, 'Q'), {0, 'X'}), std::string(255, 'Q'), 301},
        {"lower case", Letters("AB", {'c', 'D'}), "AB", 3},
        {"digit", Letters("AB", {'1', 'D'}), "AB", 3},
        {"blank", Letters("AB", {' ', 'D'}), "AB", 3},
        {"control byte", Letters("AB", {7, 'D'}), "AB", 3},
        {"just below A", Letters("AB", {64, 'D'}), "AB", 3},
        {"just above Z", Letters("AB", {91, 'D'}), "AB", 3},
        {"high byte", Letters("AB", {200, 'D'}), "AB", 3},
        {"begins with a non-letter", Letters("", {'a', 'B'}), "", 1},
        {"letters to the end", Letters("ABC", {}), "ABC", 3},
    };
    for (const auto& c : cases) {
        OpenSave(c.bytes);
        EXPECT_EQ(ReadName(session.SaveFile), c.name) << c.what;
        EXPECT_EQ(session.SaveFile.FilePos(), c.posAfter) << c.what;
    }
}

// Neighbouring bytes differ by 37, and the added offset / 256 keeps bytes 256 apart from being
// equal, so a value read from the wrong place shows up. With base 50, Item 1 of the first
// character is at 234 and holds 210; that of the second is at 818 and holds 61.
std::uint8_t ByteAt(std::int32_t offset) {
    return static_cast<std::uint8_t>((offset * 37 + offset / 256) % 256);
}

TEST_F(PartyLoaderTest, LoadPartyReadsEveryNameAndValue) {
    const std::int32_t base = 50;
    const std::array<std::string, 6> names{"ALPHA", "BRAVO", "C", "DELTAFOXTROT", "E", "ZULU"};
    std::vector<std::uint8_t> bytes(base + PartyExtent);  // the last value is the file's last byte
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = ByteAt(static_cast<std::int32_t>(i));
    }
    for (int i = 1; i <= PartySize; ++i) {
        const auto start = static_cast<std::size_t>(base + CharBlockSize * (i - 1));
        const std::string& name = names[static_cast<std::size_t>(i - 1)];
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
        // Ends the name, because the pattern byte that stood here might be a capital letter. The
        // longest name and its zero take 13 bytes, well short of the first value at offset 184.
        bytes[start + name.size()] = 0;
    }
    OpenSave(bytes);
    SetCharOffsets(session, base);
    LoadParty(session);
    for (int i = 1; i <= PartySize; ++i) {
        EXPECT_EQ(session.PartyText[i].Name, names[static_cast<std::size_t>(i - 1)]);
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            for (int k = 1; k <= FieldCount(screen); ++k) {
                // Worked out from the base rather than taken from CharOffset, so a wrong block
                // offset is noticed as well.
                const std::int32_t offset = base + CharBlockSize * (i - 1) + FieldOffset(screen, k);
                EXPECT_EQ(GroupOf(session.PartyText[i], screen)[static_cast<std::size_t>(k - 1)],
                          ByteToText(ByteAt(offset)))
                    << "character " << i << " screen " << screen << " value " << k;
            }
        }
    }
}

TEST_F(PartyLoaderDeathTest, ShortFileEndsWithError100) {
    // One byte less than a party needs: just the last value of the sixth character, at offset
    // 3328, is missing.
    OpenSave(std::vector<std::uint8_t>(PartyExtent - 1, 0));
    SetCharOffsets(session, 0);
    EXPECT_EXIT(LoadParty(session), ::testing::ExitedWithCode(100),
                "Runtime error 100 at reading .*game\\.sav");
}

}  // namespace
