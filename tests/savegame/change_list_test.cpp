/*
 * Checks the ordered list of byte changes, first against a sorted map over whole sequences of
 * operations, then call by call. The list carries its own cursor: Next hands out a change and
 * steps on, Rewind returns to the head, and searching or removing moves the cursor too. The order
 * of calls inside a test is therefore part of what is tested, and Next may follow only while AtEnd
 * is false. Lookups and removals go by offset alone, so the values passed to them are fillers.
 */
#include "savegame/change_list.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using savegame::TChange;
using savegame::TChangeList;

// Takes the list by non-const reference because reading it moves the cursor: the walk starts with
// a Rewind and leaves the list at its end.
std::vector<std::pair<std::int32_t, int>> Walk(TChangeList& list) {
    std::vector<std::pair<std::int32_t, int>> seen;
    list.Rewind();
    while (!list.AtEnd()) {
        const TChange& change = list.Next();
        seen.emplace_back(change.Offset, change.Value);
    }
    return seen;
}

// Done and Init use neither offset nor value; the defaults let them be written as {Op::Done}.
struct Op {
    enum Kind { Insert, Remove, Done, Init } kind;
    std::int32_t offset = 0;
    std::uint8_t value = 0;
};

Op Ins(std::int32_t offset, std::uint8_t value) { return {Op::Insert, offset, value}; }
Op Rem(std::int32_t offset) { return {Op::Remove, offset, 0}; }

struct SequenceCase {
    const char* what;
    std::vector<Op> ops;
};

// The map keeps the first value of a repeated offset while the list keeps both records, so no
// sequence here may insert an offset that is still present.
TEST(ChangeList, AgreesWithASortedMapOverOperationSequences) {
    // In "signed order" the walk must give -2147483648, -5, 0, 5; an unsigned compare would begin
    // with 0. The lowest offset is written as a subtraction because 2147483648 does not fit an
    // int.
    const SequenceCase cases[] = {
        {"mixed inserts", {Ins(500, 1), Ins(200, 2), Ins(800, 3)}},
        {"signed order", {Ins(5, 1), Ins(-5, 2), Ins(0, 3), Ins(-2147483647 - 1, 4)}},
        {"remove head", {Ins(500, 1), Ins(200, 2), Ins(800, 3), Rem(200)}},
        {"remove middle", {Ins(500, 1), Ins(200, 2), Ins(800, 3), Rem(500)}},
        {"remove last", {Ins(500, 1), Ins(200, 2), Ins(800, 3), Rem(800)}},
        {"remove the only one", {Ins(1, 1), Rem(1)}},
        {"remove absent", {Ins(500, 1), Ins(800, 2), Rem(300)}},
        {"remove from empty", {Rem(1)}},
        {"insert after done", {Ins(500, 1), Ins(200, 2), {Op::Done}, Ins(300, 3)}},
        {"insert after init", {Ins(1, 1), {Op::Init}, Ins(2, 2), Ins(1, 3)}},
        {"remove then insert again", {Ins(7, 1), Ins(9, 2), Rem(7), Ins(7, 3), Ins(8, 4)}},
    };
    for (const auto& c : cases) {
        TChangeList list;
        list.Init();
        std::map<std::int32_t, int> model;
        for (const Op& op : c.ops) {
            switch (op.kind) {
                case Op::Insert:
                    list.Insert({op.offset, op.value});
                    model.emplace(op.offset, op.value);
                    break;
                case Op::Remove:
                    list.Remove({op.offset, 0});
                    model.erase(op.offset);
                    break;
                case Op::Done:
                    list.Done();
                    model.clear();
                    break;
                case Op::Init:
                    list.Init();
                    model.clear();
                    break;
            }
        }
        EXPECT_EQ(Walk(list),
                  (std::vector<std::pair<std::int32_t, int>>(model.begin(), model.end())))
            << c.what;
        EXPECT_EQ(list.Count(), model.size()) << c.what;
        // Ranks count from 1 in offset order, so 200, 500, 800 give 1, 2, 3. That leaves 0 to mean
        // absent.
        std::uint16_t rank = 0;
        for (const auto& entry : model) {
            EXPECT_EQ(list.IndexOf({entry.first, 0}), ++rank)
                << c.what << " offset " << entry.first;
        }
        // No sequence uses 12345. The cases that end with an empty list check the lookup there as
        // well.
        EXPECT_EQ(list.IndexOf({12345, 0}), 0) << c.what;
        EXPECT_FALSE(list.Contains({12345, 0})) << c.what;
    }
}

class FilledChangeList : public ::testing::Test {
  protected:
    // Inserted out of order on purpose: 200 has to go in front of 500, and the tests below count
    // on the walk 200, 500, 800.
    void SetUp() override {
        list.Init();
        list.Insert({500, 5});
        list.Insert({200, 2});
        list.Insert({800, 8});
    }
    TChangeList list;
};

// There is no Rewind before the first Next: the inserts themselves must leave the cursor on 200,
// though 800 went in last.
TEST_F(FilledChangeList, InsertLeavesTheCursorAtTheHead) {
    EXPECT_EQ(list.Next().Offset, 200);
    EXPECT_EQ(list.Next().Offset, 500);
    EXPECT_EQ(list.Next().Offset, 800);
    EXPECT_TRUE(list.AtEnd());
    EXPECT_THROW(list.Next(), std::logic_error);
}

TEST_F(FilledChangeList, IndexOfCountsFromOneAndRewinds) {
    list.Next();
    list.Next();
    EXPECT_EQ(list.IndexOf({200, 0}), 1);
    EXPECT_EQ(list.IndexOf({500, 0}), 2);
    EXPECT_EQ(list.IndexOf({800, 0}), 3);
    // Steps off the head, so that getting 200 again below proves that a search which finds nothing
    // rewinds too.
    list.Next();
    EXPECT_EQ(list.IndexOf({300, 0}), 0);
    EXPECT_EQ(list.Next().Offset, 200);
    list.Next();
    // The stored value is 8, not 99: only the offset decides.
    EXPECT_TRUE(list.Contains({800, 99}));
    EXPECT_EQ(list.Next().Offset, 200);
}

TEST_F(FilledChangeList, RemoveRewindsWhetherOrNotItFindsOne) {
    list.Next();
    list.Remove({500, 0});
    EXPECT_EQ(list.Next().Offset, 200);
    // The cursor stands on 800 here, so the 200 that follows can come only from a rewind by the
    // failed removal.
    list.Remove({300, 0});
    EXPECT_EQ(list.Next().Offset, 200);
    EXPECT_EQ(list.Next().Offset, 800);
    EXPECT_TRUE(list.AtEnd());
}

TEST_F(FilledChangeList, DoneEmptiesAndTheListStaysUsable) {
    list.Done();
    EXPECT_TRUE(list.AtEnd());
    EXPECT_EQ(list.Count(), 0u);
    list.Rewind();
    EXPECT_TRUE(list.AtEnd());
    // Goes in with no new Init after Done.
    list.Insert({42, 4});
    EXPECT_EQ(list.Next().Value, 4);
    EXPECT_TRUE(list.AtEnd());
}

TEST_F(FilledChangeList, AMoveTakesTheRecordsAndTheCursorAndLeavesTheSourceEmpty) {
    list.Next();
    TChangeList moved(std::move(list));
    // 200 was read before the move, so the moved list goes on with 500 instead of starting over.
    EXPECT_EQ(moved.Next().Offset, 500);
    EXPECT_EQ(moved.Count(), 3u);
    EXPECT_TRUE(list.AtEnd());
    EXPECT_EQ(list.Count(), 0u);
    list.Insert({42, 4});
    EXPECT_EQ(Walk(list), (std::vector<std::pair<std::int32_t, int>>{{42, 4}}));

    TChangeList assigned;
    // A record already in the target must be gone after the assignment: offset 7 may not show up
    // in the walk.
    assigned.Insert({7, 7});
    assigned = std::move(moved);
    EXPECT_EQ(Walk(assigned),
              (std::vector<std::pair<std::int32_t, int>>{{200, 2}, {500, 5}, {800, 8}}));
    EXPECT_TRUE(moved.AtEnd());
    EXPECT_EQ(moved.Count(), 0u);
}

TEST(ChangeList, StartsAtTheEndAndOneEntryIsWalkedOnce) {
    TChangeList list;
    list.Init();
    EXPECT_TRUE(list.AtEnd());
    list.Insert({3, 1});
    list.Rewind();
    EXPECT_EQ(list.Next().Offset, 3);
    EXPECT_TRUE(list.AtEnd());
}

// An equal offset goes before the one already there, so the newest is found first. Remove takes
// out just that one, which brings the older value 1 back.
TEST(ChangeList, RepeatedOffsetGoesInFrontAndRemoveTakesTheFirst) {
    TChangeList list;
    list.Insert({500, 1});
    list.Insert({500, 2});
    EXPECT_EQ(Walk(list), (std::vector<std::pair<std::int32_t, int>>{{500, 2}, {500, 1}}));
    EXPECT_EQ(list.IndexOf({500, 0}), 1);
    list.Remove({500, 0});
    EXPECT_EQ(Walk(list), (std::vector<std::pair<std::int32_t, int>>{{500, 1}}));
}

// The list holds 7:1, 9:3, 500:2, 500:1 in that order; the walk passes over the last because 500
// has already been given.
TEST(CountedChanges, WalksFromTheHeadWhereverTheCursorStandsAndTheFirstOfAnOffsetCounts) {
    using TCounted = std::vector<std::pair<std::int32_t, int>>;
    const auto counted = [](TChangeList& list) {
        TCounted seen;
        for (const TChange& change : savegame::CountedChanges(list)) {
            seen.emplace_back(change.Offset, change.Value);
        }
        return seen;
    };
    TChangeList list;
    EXPECT_EQ(counted(list), TCounted{});
    list.Insert({7, 1});
    list.Insert({500, 1});
    list.Insert({500, 2});
    list.Insert({9, 3});
    list.Next();  // the cursor left in the middle
    EXPECT_EQ(counted(list), (TCounted{{7, 1}, {9, 3}, {500, 2}}));
    EXPECT_TRUE(list.AtEnd());
    EXPECT_EQ(counted(list), (TCounted{{7, 1}, {9, 3}, {500, 2}}));  // at the end: still all
}

// A million records freed by each one destroying the next would nest a million calls deep. The
// count is also well past what 16 bits hold.
TEST(ChangeList, AVeryLongListIsReleasedWithoutDeepRecursion) {
    TChangeList list;
    for (std::int32_t offset = 1'000'000; offset > 0; --offset) {
        list.Insert({offset, 0});  // each goes in front: no walk
    }
    EXPECT_EQ(list.Count(), 1'000'000u);
}  // destroying it must not exhaust the stack

}  // namespace
