/*
 * Tests how committing a screen of texts turns into byte changes to a saved game. The fixture
 * loads known texts for one character, Shown builds what the screen would display, and Commit
 * hands that to CommitScreen while counting fetches and collecting notices. The tests then read
 * the change list through Entries and compare the session's texts. Commits within one test share
 * the session, so each starts from the texts left by the one before.
 */
#include "savegame/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "tests/savegame/save_file_fixture.h"

namespace {

using namespace savegame;

struct Entry {
    std::int32_t offset;
    int value;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << "{" << e.offset << ", " << e.value << "}";
}

// Reading moves the list's own cursor, hence the non-const reference. The rewind makes the result
// independent of where the cursor stood.
std::vector<Entry> Entries(TChangeList& changes) {
    std::vector<Entry> entries;
    changes.Rewind();
    while (!changes.AtEnd()) {
        const TChange& change = changes.Next();
        entries.push_back({change.Offset, change.Value});
    }
    return entries;
}

// Character 2 of a party at 1000, with its attributes loaded as 7, 8, ... 14.
class RecordingTest : public testing_support::SaveGameTest {
  protected:
    static constexpr std::int16_t kChar = 2;
    static constexpr std::int16_t kAttributes = 2;
    // 584 is the step from character 1 to character 2 and 368 the place of the attributes in the
    // record, so attribute 1 is at 1952.
    static constexpr std::int32_t kAttributesAt = 1000 + 584 + 368;

    void SetUp() override {
        SaveGameTest::SetUp();
        SetCharOffsets(session, 1000);
        for (std::size_t k = 0; k < loaded.size(); ++k) {
            loaded[k] = std::to_string(7 + k);
        }
        session.PartyText[kChar].Attributes = loaded;
    }

    // Commits the attribute screen as if it showed `texts`.
    void Commit(std::vector<std::string> texts, std::int16_t screen = kAttributes) {
        // Both callbacks capture by reference, texts included, so they must not be called after
        // Commit returns.
        CommitScreen(
            session, kChar, screen,
            [&] {
                ++fetches;
                return texts;
            },
            [&](const std::string& message) {
                // The count is taken while the notice is given, so "with 0" shows that the first
                // change was not in the list yet.
                notices.push_back(message + " with " + std::to_string(session.Changes.Count()));
            });
    }

    std::vector<std::string> Shown(
        std::initializer_list<std::pair<std::size_t, const char*>> edits) const {
        std::vector<std::string> texts(loaded.begin(), loaded.end());
        for (const auto& [k, text] : edits) {
            // Edits are numbered from 1 as on the screen: {8, "20"} replaces texts[7]. The number
            // must be 1 to 8.
            texts[k - 1] = text;
        }
        return texts;
    }

    std::array<ValueText, 8> loaded;
    std::vector<std::string> notices;
    int fetches = 0;
};

TEST_F(RecordingTest, UnchangedScreenRecordsNothing) {
    Commit(Shown({}));
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(session.Changes.Count(), 0u);
    EXPECT_EQ(session.ScratchText[kChar].Attributes, loaded);
}

TEST_F(RecordingTest, DifferentTextOfTheSameNumberIsAChange) {
    Commit(Shown({{1, "007"}}));
    EXPECT_EQ(notices, std::vector<std::string>{"Making Change with 0"});
    EXPECT_EQ(Entries(session.Changes), (std::vector<Entry>{{kAttributesAt, 7}}));
    EXPECT_EQ(session.PartyText[kChar].Attributes[0], "007");
}

TEST_F(RecordingTest, EachChangeIsAnnouncedBeforeItIsRecordedInFieldOrder) {
    Commit(Shown({{8, "20"}, {2, "1"}, {5, "300"}}));
    EXPECT_EQ(notices, (std::vector<std::string>{"Making Change with 0", "Making Change with 1",
                                                 "Making Change with 2"}));
    // The edits were given as 8, 2, 5 but are recorded as 2, 5, 8. 300 does not fit a byte and is
    // recorded as 300 - 256 = 44, while the text stays "300".
    EXPECT_EQ(Entries(session.Changes),
              (std::vector<Entry>{
                  {kAttributesAt + 1, 1}, {kAttributesAt + 4, 44}, {kAttributesAt + 7, 20}}));
    EXPECT_EQ(session.PartyText[kChar].Attributes[4], "300");
}

TEST_F(RecordingTest, ChangingBackLeavesOneEntryWithTheLoadedValue) {
    Commit(Shown({{3, "15"}}));
    Commit(Shown({}));
    EXPECT_EQ(notices.size(), 2u);
    // The second commit is compared with the committed "15", not with the "9" first loaded, so it
    // is a change too. Having the same offset, it replaces the entry.
    EXPECT_EQ(Entries(session.Changes), (std::vector<Entry>{{kAttributesAt + 2, 9}}));
    EXPECT_EQ(session.PartyText[kChar].Attributes, loaded);
}

TEST_F(RecordingTest, ItemsAreFoundTwelveBytesApart) {
    session.PartyText[kChar].Items.fill("0");
    Commit({"0", "0", "0", "0", "0", "0", "0", "0", "0", "255"}, 1);
    EXPECT_EQ(Entries(session.Changes), (std::vector<Entry>{{1000 + 584 + 184 + 9 * 12, 255}}));
}

TEST_F(RecordingTest, LongTextsAreCutToEightCharacters) {
    Commit(Shown({{1, "123456789"}}));
    EXPECT_EQ(session.ScratchText[kChar].Attributes[0], "12345678");
    EXPECT_EQ(session.PartyText[kChar].Attributes[0], "12345678");
    // The byte comes from the cut text: 12345678 leaves 78, where 123456789 would leave 21.
    EXPECT_EQ(Entries(session.Changes), (std::vector<Entry>{{kAttributesAt, 12345678 % 256}}));
}

TEST_F(RecordingTest, ScreensOutsideOneToSixDoNothing) {
    for (const std::int16_t screen : {std::int16_t{0}, std::int16_t{7}}) {
        Commit(Shown({{1, "99"}}), screen);
    }
    // The screen number is judged before the texts are asked for.
    EXPECT_EQ(fetches, 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(session.Changes.Count(), 0u);
    EXPECT_EQ(session.PartyText[kChar].Attributes, loaded);
}

TEST(TextToByte, TakesTheLowByteOfAWholeNumberAndZeroOtherwise) {
    // Leading blanks and a sign are accepted, but anything after the digits makes the result 0.
    // Negative numbers wrap, so -255 gives 1. A number beyond 32 bits gives 0 rather than its low
    // byte, which for 99999999999 would be 255.
    const std::pair<const char*, int> cases[] = {
        {"7", 7},          {"+7", 7},          {"  12", 12},
        {"-1", 255},       {"255", 255},       {"256", 0},
        {"257", 1},        {"007", 7},         {"abc", 0},
        {"", 0},           {"  ", 0},          {"-", 0},
        {"12a", 0},        {"1 ", 0},          {"1.5", 0},
        {"- 1", 0},        {"99999999999", 0}, {"2147483647", 255},
        {"2147483648", 0}, {"-2147483648", 0}, {"-2147483649", 0},
        {"-255", 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TextToByte(text), value) << '"' << text << '"';
    }
}

}  // namespace
