/*
 * Checks how a party is found in a save file and read into the session, using small files built
 * byte by byte for each case. Where the whole chain runs, LocateParty turns FirstName into
 * PartyBase and NamedChar, SetCharOffsets derives the six block offsets from that base, and
 * LoadParty reads names and values through them, so the calls must come in that order. Reading a
 * single name is tested apart from the chain. File sizes are exact to the byte, because a party
 * fits only where PartyExtent bytes, 3329, remain from its base.
 */
#include "savegame/party_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The expected PartyBase, which is 0 wherever no party is found.
    std::int32_t base;
};

// These files hold lone names rather than six, so a found name counts as soon as 3329 bytes remain
// from it. At 1000 that needs 4329 bytes: 4329 is found and 4328 is not. In "AAB" the search for
// "AB" fails at offset 0, and the second A must still be tried as a start, giving base 1.
TEST_F(PartyLoaderTest, LocatePartyFindsTheFirstPlaceTheWholePartyFits) {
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
        // 77 is no case's expected base, so a LocateParty that leaves PartyBase alone on failure
        // is caught; it has to write 0.
        session.PartyBase = 77;
        EXPECT_EQ(LocateParty(session), c.found) << c.what;
        EXPECT_EQ(session.PartyBase, c.base) << c.what;
        EXPECT_EQ(session.SaveFile.FilePos(), 0) << c.what;
    }
}

// The six names of a party at BASE, each ended by a 0 (BytesWith's zeros).
std::vector<std::pair<std::size_t, std::string>> PartyAt(std::size_t base) {
    static const char* const names[] = {"MIRA", "TOBY", "KES", "ORV", "LUNA", "BRAM"};
    std::vector<std::pair<std::size_t, std::string>> placed;
    // Blocks are CharBlockSize, 584 bytes, apart: for base 1000 the names stand at 1000, 1584,
    // 2168, 2752, 3336 and 3920.
    for (int i = 0; i < PartySize; ++i)
        placed.emplace_back(base + static_cast<std::size_t>(CharBlockSize * i), names[i]);
    return placed;
}

// MORE goes behind PLACED, and the order matters where the two overlap: the case with "1" at 1000
// counts on the later text replacing the M of MIRA, so that the block no longer starts with a
// letter.
std::vector<std::pair<std::size_t, std::string>> With(
    std::vector<std::pair<std::size_t, std::string>> placed,
    const std::vector<std::pair<std::size_t, std::string>>& more) {
    placed.insert(placed.end(), more.begin(), more.end());
    return placed;
}

struct LaterNameCase {
    const char* what;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::string>> placed;
    std::string name;
    // Where the party begins, which may be some blocks before the place where the name was found.
    std::int32_t base;
    // The named character's number in that party, counted from 1.
    std::int16_t namedChar;
};

// In the smaller file TOBY is found at 1584, but a party from there would need 4913 bytes and the
// file has 4329. The search then steps back one block to 1000 and makes TOBY number 2. Where a
// party fits from the found place itself, that place is the base and the number is 1, as with the
// stray TOBY at 100.
TEST_F(PartyLoaderTest, ALaterCharactersNameFindsThePartyItBelongsTo) {
    // The party at 1000 ends the file; the larger one leaves room for a party from 1585 on.
    const std::size_t ends = 1000 + PartyExtent;
    // This is 4914 bytes, so a party fits from 1584 and, to the last byte, from 1585, where "OBY"
    // is found inside TOBY.
    const std::size_t room = 1585 + PartyExtent;
    const LaterNameCase cases[] = {
        {"the first character's", ends, PartyAt(1000), "MIRA", 1000, 1},
        {"the 2nd character's", ends, PartyAt(1000), "TOBY", 1000, 2},
        {"the 3rd character's", ends, PartyAt(1000), "KES", 1000, 3},
        {"the 4th character's", ends, PartyAt(1000), "ORV", 1000, 4},
        {"the 5th character's", ends, PartyAt(1000), "LUNA", 1000, 5},
        // Found so near the end that no party fits from it.
        {"the 6th character's", ends, PartyAt(1000), "BRAM", 1000, 6},
        {"first met outside any party", ends, With(PartyAt(1000), {{100, "TOBY"}}), "TOBY", 100, 1},
        {"a letter before the party", room, With(PartyAt(1000), {{999, "X"}}), "TOBY", 1584, 1},
        {"only five names before it", room, With(PartyAt(1000), {{1000, "1"}}), "TOBY", 1584, 1},
        {"inside a character's name", room, PartyAt(1000), "OBY", 1585, 1},
        // ZED and the first five make a party too, but the place found is one.
        {"a party where found", ends, With(PartyAt(1000), {{416, "ZED"}}), "MIRA", 1000, 1},
    };
    for (const auto& c : cases) {
        OpenSave(BytesWith(c.size, c.placed));
        session.FirstName = c.name;
        EXPECT_TRUE(LocateParty(session)) << c.what;
        EXPECT_EQ(session.PartyBase, c.base) << c.what;
        EXPECT_EQ(session.NamedChar, c.namedChar) << c.what;
        EXPECT_EQ(session.SaveFile.FilePos(), 0) << c.what;
    }
}

// The note needs the first character's name, so the party is loaded before it is asked for. It
// stays empty when the name searched for is the first character's own. All four names run on one
// open file and session, so each round must replace what the round before left behind.
TEST_F(PartyLoaderTest, TheNoteNamesTheCharacterAndThePartysFirst) {
    OpenSave(BytesWith(1000 + PartyExtent, PartyAt(1000)));
    for (const auto& [name, note] : std::vector<std::pair<std::string, std::string>>{
             {"MIRA", ""},
             {"TOBY", "TOBY is the 2nd character of MIRA's party"},
             {"KES", "KES is the 3rd character of MIRA's party"},
             {"BRAM", "BRAM is the 6th character of MIRA's party"}}) {
        session.FirstName = name;
        ASSERT_TRUE(LocateParty(session));
        SetCharOffsets(session, session.PartyBase);
        LoadParty(session);
        EXPECT_EQ(NamedCharNote(session), note) << name;
    }
}

// CharOffset is indexed from 1. The second base shows that the offsets are counted from the base
// and not from the start of the file.
TEST_F(PartyLoaderTest, CharacterBlocksFollowEach584Bytes) {
    SetCharOffsets(session, 0);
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
    // The position after ReadName, which also consumes the byte that ends the name: "AB" and a
    // digit leave it at 3. A name that runs to the end of the file has no such byte, so "ABC"
    // leaves it at 3 too.
    std::int32_t posAfter;
};

// TAIL is given as numbers so that a case can hold bytes that are awkward in a string, such as 0,
// 7 or 200.
std::vector<std::uint8_t> Letters(std::string_view text, std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Of 300 letters 255 are kept, yet ReadName reads past all of them and the 0 behind them, to 301.
// ReadKeptName gives the same name but stops at MaxNameLength; for the short names both end at the
// same position.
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
        // The same name read no further than its kept letters go.
        session.SaveFile.Seek(0);
        EXPECT_EQ(ReadKeptName(session.SaveFile), c.name) << c.what;
        EXPECT_EQ(session.SaveFile.FilePos(),
                  std::min(c.posAfter, static_cast<std::int32_t>(MaxNameLength)))
            << c.what;
    }
}

// A pattern that shows reads from a wrong place. The factor 37 is odd, so the 256 bytes of one
// page all differ, and adding offset / 256 shifts the next page: offset 1 gives 37 and offset 257
// gives 38.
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
    // Names overwrite the pattern, and the 0 is needed because the pattern byte behind a name
    // could itself be a capital letter. The longest name takes 13 bytes with its 0; the values
    // checked below must lie beyond the names, since they are expected to hold the untouched
    // pattern.
    for (int i = 1; i <= PartySize; ++i) {
        const auto start = static_cast<std::size_t>(base + CharBlockSize * (i - 1));
        const std::string& name = names[static_cast<std::size_t>(i - 1)];
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
        bytes[start + name.size()] = 0;
    }
    OpenSave(bytes);
    SetCharOffsets(session, base);
    LoadParty(session);
    for (int i = 1; i <= PartySize; ++i) {
        EXPECT_EQ(session.PartyText[i].Name, names[static_cast<std::size_t>(i - 1)]);
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            for (int k = 1; k <= FieldCount(screen); ++k) {
                // The offset is worked out here from the layout instead of being taken from
                // CharOffset, so a wrong block offset fails too. K counts from 1 for FieldOffset,
                // while the group's index counts from 0.
                const std::int32_t offset = base + CharBlockSize * (i - 1) + FieldOffset(screen, k);
                EXPECT_EQ(GroupOf(session.PartyText[i], screen)[static_cast<std::size_t>(k - 1)],
                          ByteToText(ByteAt(offset)))
                    << "character " << i << " screen " << screen << " value " << k;
            }
        }
    }
}

// With 3328 bytes the very last value of the sixth character is past the end. The read error ends
// the process, so EXPECT_EXIT runs LoadParty in a child process and checks its exit code and
// message.
TEST_F(PartyLoaderDeathTest, ShortFileEndsWithError100) {
    OpenSave(std::vector<std::uint8_t>(PartyExtent - 1, 0));
    SetCharOffsets(session, 0);
    EXPECT_EXIT(LoadParty(session), ::testing::ExitedWithCode(100),
                "Runtime error 100 at reading .*game\\.sav");
}

}  // namespace
