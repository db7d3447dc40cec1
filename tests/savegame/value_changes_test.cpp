/*
 * Checks that DifferingValues lists the party values whose byte differs from the loaded one, and
 * that RevertValue puts them back. SetUp loads a small party; the tests then overwrite committed
 * texts in the session through Text(), in places lay an open screen's texts over them, and compare
 * the list in the printable form TSeen. A revert is judged from two sides: the session's texts,
 * and the bytes left to write in session.Changes.
 */
#include "savegame/value_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "savegame/recording.h"
#include "tests/savegame/save_file_fixture.h"

namespace {

using namespace savegame;

constexpr std::int16_t kItems = 1;
constexpr std::int16_t kAttributes = 2;

// A party loaded from a file of zeros but for character 2's first attribute, 12.
class ValueChangesTest : public testing_support::SaveGameTest {
  protected:
    // OpenSave leaves nothing of a party noted, so the offsets are set after it and before
    // LoadParty. Base 0 puts character 1's block at the file's first byte, which AttributeAt
    // counts on.
    void SetUp() override {
        SaveGameTest::SetUp();
        std::vector<std::uint8_t> bytes(PartyExtent);
        bytes[static_cast<std::size_t>(AttributeAt(2, 1))] = 12;
        OpenSave(bytes);
        SetCharOffsets(session, 0);
        LoadParty(session);
    }

    std::int32_t AttributeAt(int charNo, int k) const {
        return CharBlockSize * (charNo - 1) + FieldOffset(kAttributes, k);
    }

    // Hands out the session's own string, so an assignment stands for a committed edit. K counts
    // from 1 and the group from 0: field 10 is element 9.
    ValueText& Text(int charNo, int screen, int k) {
        return GroupOf(session.PartyText[charNo], screen)[static_cast<std::size_t>(k - 1)];
    }

    // What the copy would write at OFFSET, or -1 for the saved game's own byte.
    int Written(std::int32_t offset) {
        for (const TChange& change : CountedChanges(session.Changes)) {
            if (change.Offset == offset) return change.Value;
        }
        return -1;
    }
};

struct TSeen {
    int charNo, screen, field, loaded, value;
    std::string text;
    bool pending;
    bool operator==(const TSeen&) const = default;
};

// gtest prints a mismatch with this, found because it stands in TSeen's namespace. An edit on the
// open screen reads 2/2/2 0->8 "8" pending.
std::ostream& operator<<(std::ostream& out, const TSeen& s) {
    return out << s.charNo << "/" << s.screen << "/" << s.field << " " << s.loaded << "->"
               << s.value << " \"" << s.text << "\"" << (s.pending ? " pending" : "");
}

std::vector<TSeen> Seen(const std::vector<TValueChange>& changes) {
    std::vector<TSeen> seen;
    for (const TValueChange& c : changes) {
        seen.push_back({c.CharNo, c.ScreenNo, c.Field, c.Loaded, c.Value, c.Text, c.Pending});
    }
    return seen;
}

TEST_F(ValueChangesTest, AsLoadedNothingDiffers) {
    EXPECT_TRUE(DifferingValues(session, nullptr).empty());
    const TOpenScreen open{2, kAttributes, {"12", "0", "0", "0", "0", "0", "0", "0"}};
    EXPECT_TRUE(DifferingValues(session, &open).empty());
}

TEST_F(ValueChangesTest,
       ValuesWhoseByteDiffersInOffsetOrderWithTheOpenScreensTextsOverTheCommitted) {
    // Set out of file order, character 3 before character 1, so the order expected below has to
    // come from the offsets.
    Text(3, kAttributes, 1) = "5";
    Text(1, kItems, 10) = "200";
    Text(1, kItems, 2) = "+0";      // another text for the byte loaded
    Text(1, kItems, 3) = "256";     // the same byte as loaded, 0
    Text(2, kAttributes, 2) = "7";  // shown as 7, edited on the open screen to 8
    Text(2, kAttributes, 3) = "9";  // edited back on the open screen
    // Field 2 has 7 committed and 8 here: one entry is expected, 8 and pending. Field 3 is back at
    // the loaded 0, so its committed 9 drops out, and the x in field 8 gives no entry.
    const TOpenScreen open{2, kAttributes, {"12", "8", "0", "0", "0", "0", "0", "x"}};

    EXPECT_EQ(Seen(DifferingValues(session, &open)), (std::vector<TSeen>{
                                                         {1, kItems, 10, 0, 200, "200", false},
                                                         {2, kAttributes, 2, 0, 8, "8", true},
                                                         {3, kAttributes, 1, 0, 5, "5", false},
                                                     }));
    EXPECT_EQ(Seen(DifferingValues(session, nullptr)), (std::vector<TSeen>{
                                                           {1, kItems, 10, 0, 200, "200", false},
                                                           {2, kAttributes, 2, 0, 7, "7", false},
                                                           {2, kAttributes, 3, 0, 9, "9", false},
                                                           {3, kAttributes, 1, 0, 5, "5", false},
                                                       }));
    const std::vector<TValueChange> all = DifferingValues(session, nullptr);
    EXPECT_EQ(all[1].Offset, AttributeAt(2, 2));
}

TEST_F(ValueChangesTest, RevertSetsTheTextBackAndTheCopyWritesTheLoadedByte) {
    const auto notice = [](const std::string&) {};
    Text(2, kAttributes, 1) = "3";
    // Puts a 3 for this byte into session.Changes, so the revert has an entry to deal with besides
    // the text.
    RecordChange(session, AttributeAt(2, 1), 3, notice);
    Text(2, kAttributes, 4) = "4";  // committed, but not yet recorded

    for (const TValueChange& change : DifferingValues(session, nullptr))
        RevertValue(session, change);

    EXPECT_TRUE(DifferingValues(session, nullptr).empty());
    EXPECT_EQ(Text(2, kAttributes, 1), "12");
    EXPECT_EQ(Text(2, kAttributes, 4), "0");
    const int first = Written(AttributeAt(2, 1));
    // Both outcomes leave the loaded byte in the copy: no entry for the offset, or one that writes
    // 12 again. A 3 still listed fails.
    EXPECT_TRUE(first == -1 || first == 12) << first;
    EXPECT_EQ(Written(AttributeAt(2, 4)), -1);  // nothing recorded for it
}

TEST_F(ValueChangesTest, RevertOfANumberNoScreenHasChangesNothing) {
    Text(2, kAttributes, 1) = "3";
    TValueChange change = DifferingValues(session, nullptr).at(0);
    // Fields count from 1 to FieldCount, so these are the nearest numbers outside at either end.
    for (const int field : {0, FieldCount(kAttributes) + 1}) {
        change.Field = field;
        RevertValue(session, change);
        EXPECT_EQ(Text(2, kAttributes, 1), "3") << field;
    }
}

}  // namespace
