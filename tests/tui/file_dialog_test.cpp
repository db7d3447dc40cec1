/*
 * Plays scripted keys, clicks and wheel turns into a file dialog and checks its list, name line,
 * info pane, returned record and history. The input is queued on h.backend first and run(rec) then
 * executes the dialog, so a script has to finish with something that closes it: Esc, a cancelling
 * click or a choice. Callbacks queued with then() run at their place among the events and copy
 * what the open dialog shows into locals. The checks on those locals come after run(), when the
 * dialog has gone. The record goes in holding the wildcard and comes out holding the chosen path,
 * or unchanged on cancel.
 */
#include "tui/controls/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/tui/file_dialog_fixture.h"
#include "tui/controls/history.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

using namespace tui;
using namespace test;
namespace fs = std::filesystem;

namespace {

TEST_F(FileDialogTest, OpensOnTheWorkingDirectoryFilteredSortedWithTheWildcardSelected) {
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> list;
    std::string line, info;
    TColor lineColor{}, labelColor{};
    h.backend.then([&] {
        list = shownList(h.backend);
        line = lineText(h.backend);
        info = h.backend.row(kInfoRow);
        // The colour is taken from the first cell of the text: selected text is what lets the
        // other tests type a name over the wildcard without clearing the line.
        lineColor = h.backend.screen().at(kLineText, kLineRow).color;
        labelColor = h.backend.screen().at(kDlgX + 4, kDlgY + 2).color;  // the "i" of "File name"
    });
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    // Directories first after "..", then matching files regardless of case; no dot files, no
    // dangling link.
    EXPECT_EQ(list, (std::vector<std::string>{dirShown(".."), dirShown("sub"), dirShown("zdir"),
                                              "a.dbs", "B.DBS"}));
    EXPECT_EQ(line, "*.dbs");
    EXPECT_EQ(lineColor, TColor::InputSelection);
    EXPECT_EQ(labelColor, TColor::LabelSelected);
    EXPECT_NE(info.find(inRoot("*.dbs")), std::string::npos) << info;
}

struct NameCase {
    const char* typed;
    const char* expected;  // relative to the scratch directory
};

// googletest takes only letters, digits and underscores in a parameter's name, so the other
// characters are spelled out: "  a.dbs " becomes "BlankBlankaDotdbsBlank". The names must also
// stay distinct within the suite.
std::string NameOf(const NameCase& c) {
    std::string name;
    for (const char* p = c.typed; *p; ++p)
        name += *p == ' ' ? "Blank" : *p == '.' ? "Dot" : *p == '/' ? "Slash" : std::string(1, *p);
    return name;
}

class FileDialogNames : public FileDialogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileDialogNames, TypedNameReplacesTheWildcardAndEnterReturnsItsPath) {
    TDataRecord rec{"*.dbs"};
    h.backend.pushText(GetParam().typed);
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(rec, (TDataRecord{inRoot(GetParam().expected)}));
    // The history gets the full path rather than the text as typed, so an entry still means the
    // same file when a later dialog stands in another directory.
    EXPECT_EQ(historyStr(1, 0), inRoot(GetParam().expected));
}

// The last case has blanks on both sides, which must be dropped from the name; "sub/d.dbs" is
// opened directly, without the dialog stopping in sub.
INSTANTIATE_TEST_SUITE_P(Names, FileDialogNames,
                         ::testing::Values(NameCase{"a.dbs", "a.dbs"}, NameCase{"B.DBS", "B.DBS"},
                                           NameCase{"new.dbs", "new.dbs"},  // need not exist
                                           NameCase{"sub/d.dbs", "sub/d.dbs"},
                                           NameCase{"  a.dbs ", "a.dbs"}),
                         test::CaseName());

struct CancelCase {
    const char* name;
    TEvent first;
};

class FileDialogCancel : public FileDialogTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(FileDialogCancel, EndsWithCancelAndLeavesTheRecord) {
    TDataRecord rec{"*.dbs"};
    h.backend.pushText("a.dbs");  // typed, then abandoned
    h.backend.push(GetParam().first);
    // A click is a press and a release at the same point, so the mouse cases need the second
    // event; Esc is complete as it is.
    if (GetParam().first.what == evMouseDown)
        h.backend.push(TEvent::mouseEvent(evMouseUp, GetParam().first.mouse.where, 0));
    EXPECT_EQ(run(rec), cmCancel);
    EXPECT_EQ(rec, (TDataRecord{"*.dbs"}));
    // An abandoned name must reach neither the record nor the history.
    EXPECT_EQ(historyCount(1), 0u);
    EXPECT_EQ(h.screen().find("Saved Game"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FileDialogCancel,
    ::testing::Values(CancelCase{"Esc", TEvent::key(kbEsc)},
                      CancelCase{"CancelButton", TEvent::mouseEvent(evMouseDown, kCancelButton)},
                      CancelCase{"CloseIcon", TEvent::mouseEvent(evMouseDown, kCloseIcon)}),
    [](const auto& p) { return std::string(p.param.name); });

struct MoveCase {
    std::vector<std::uint16_t> keys;  // after Tab into the list
    std::string line;
    const char* info;  // on the pane's second line
};

class FileDialogMoves : public FileDialogTest, public ::testing::WithParamInterface<MoveCase> {};

// The list starts on "..", so the keys count from there: one Down reaches sub, three pass sub and
// zdir to a.dbs.
TEST_P(FileDialogMoves, MovingInTheListShowsTheEntryInTheLineAndThePane) {
    TDataRecord rec{"*.dbs"};
    h.backend.pushKey(kbTab);
    for (auto k : GetParam().keys) h.backend.pushKey(k);
    std::string line, info;
    h.backend.then([&] {
        line = lineText(h.backend);
        info = h.backend.row(kInfoRow + 1);
    });
    h.backend.pushKey(kbEsc);
    run(rec);
    EXPECT_EQ(line, GetParam().line);
    // The blanks in expectations such as " 5  " keep the search from matching a digit inside a
    // longer number.
    EXPECT_NE(info.find(GetParam().info), std::string::npos) << info;
}

std::string NameOf(const MoveCase& c) {
    std::string name;
    for (auto k : c.keys) name += test::KeyName(k);
    return name;
}

// The list holds "..", sub, zdir, a.dbs and B.DBS, few enough for one PgDn to reach the end. In
// the last case End, Up, Down is back on B.DBS and the second Down must stay there, not wrap round
// to "..".
INSTANTIATE_TEST_SUITE_P(Keys, FileDialogMoves,
                         ::testing::Values(MoveCase{{kbDown}, dirShown("sub"), "Directory"},
                                           MoveCase{{kbDown, kbDown, kbDown}, "a.dbs", " 5  "},
                                           MoveCase{{kbEnd}, "B.DBS", " 10  "},
                                           MoveCase{{kbEnd, kbHome}, dirShown(".."), "Directory"},
                                           MoveCase{{kbPgDn}, "B.DBS", " 10  "},
                                           MoveCase{
                                               {kbEnd, kbUp, kbDown, kbDown}, "B.DBS", "B.DBS"}),
                         test::CaseName());

TEST_F(FileDialogTest, EnterOnADirectoryGoesIntoItWithoutChangingTheWorkingDirectory) {
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> inSub;
    std::string line, info;
    h.backend.pushKey(kbTab);
    h.backend.pushKey(kbDown);  // sub/
    h.backend.pushKey(kbEnter);
    h.backend.then([&] {
        inSub = shownList(h.backend);
        line = lineText(h.backend);
        info = h.backend.row(kInfoRow);
    });
    // The listing of sub starts on ".." again, so one Down reaches d.dbs.
    h.backend.pushKey(kbDown);  // the list keeps the focus
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(inSub, (std::vector<std::string>{dirShown(".."), "d.dbs"}));
    EXPECT_EQ(line, "*.dbs");
    EXPECT_NE(info.find(inRoot("sub/*.dbs")), std::string::npos) << info;
    EXPECT_EQ(rec, (TDataRecord{inRoot("sub/d.dbs")}));
    // The dialog keeps a directory of its own; the process's working directory must not follow it
    // into sub.
    EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(FileDialogTest, TypedDirectoryAndDotDotMoveTheDialogAndAWildcardRescans) {
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> txt, up, back;
    std::string line;
    // Upper case on purpose: the wildcard has to match c.txt all the same. After each Enter the
    // next text typed replaces the line's content, so no step clears it.
    h.backend.pushText("*.TXT");
    h.backend.pushKey(kbEnter);
    h.backend.then([&] {
        txt = shownList(h.backend);
        line = lineText(h.backend);
    });
    h.backend.pushText("zdir");
    h.backend.pushKey(kbEnter);
    h.backend.pushText("..");
    h.backend.pushKey(kbEnter);
    h.backend.then([&] { back = shownList(h.backend); });
    h.backend.pushText("sub/*.dbs");  // a directory part moves there first
    h.backend.pushKey(kbEnter);
    // At this point the dialog stands in sub, so up receives that directory's listing.
    h.backend.then([&] { up = shownList(h.backend); });
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    EXPECT_EQ(txt, (std::vector<std::string>{dirShown(".."), dirShown("sub"), dirShown("zdir"),
                                             "c.txt"}));
    EXPECT_EQ(line, "*.TXT");
    // The wildcard outlives both moves: going into zdir and back by ".." still filters by *.TXT.
    EXPECT_EQ(back, txt);
    EXPECT_EQ(up, (std::vector<std::string>{dirShown(".."), "d.dbs"}));
}

TEST_F(FileDialogTest, ANewListingPutsItsFirstEntryInThePaneAndLeavesTheLine) {
    TDataRecord rec{"*.dbs"};
    std::string before, after, line;
    h.backend.pushKey(kbTab);
    h.backend.pushKey(kbEnd);  // B.DBS in the line and the pane
    h.backend.then([&] { before = h.backend.row(kInfoRow + 1); });
    h.backend.pushKey(kbShiftTab);  // back to the line, all of it selected
    h.backend.pushText("*.TXT");
    h.backend.pushKey(kbEnter);
    h.backend.then([&] {
        after = h.backend.row(kInfoRow + 1);
        line = lineText(h.backend);
    });
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    EXPECT_NE(before.find("B.DBS"), std::string::npos) << before;
    EXPECT_NE(after.find(".."), std::string::npos) << after;
    // The pane must not go on describing an entry of the old listing, which the new one no longer
    // contains.
    EXPECT_EQ(after.find("B.DBS"), std::string::npos) << after;
    EXPECT_EQ(line, "*.TXT");
}

TEST_F(FileDialogTest, ClickFocusesAnEntryAndDoubleClickChoosesIt) {
    TDataRecord rec{"*.dbs"};
    // Entries take one row each from kListY; a.dbs is number 3 counting from 0, after "..", sub
    // and zdir.
    const TPoint aDbs{kListX + 2, kListY + 3};
    std::string line;
    h.backend.pushClick(aDbs);
    h.backend.then([&] { line = lineText(h.backend); });
    TEvent dbl = TEvent::mouseEvent(evMouseDown, aDbs);
    // The flag alone makes this press a double click; the earlier click only focuses the entry,
    // which puts its name in the line.
    dbl.mouse.doubleClick = true;
    h.backend.push(dbl);  // the dialog ends on the press: its release is no one's
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(line, "a.dbs");
    EXPECT_EQ(rec, (TDataRecord{inRoot("a.dbs")}));
}

TEST_F(FileDialogTest, WheelMovesTheFocusAndAVanishedDirectoryListsOnlyDotDot) {
    TDataRecord rec{"*.dbs"};
    std::string line;
    std::vector<std::string> gone;
    h.backend.pushText("sub");
    h.backend.pushKey(kbEnter);
    // One notch down moves the list from ".." to d.dbs, whichever row the pointer is on.
    TEvent wheel = TEvent::mouseEvent(evMouseWheel, {kListX + 2, kListY + 1}, 0);
    wheel.mouse.wheel = mwDown;
    h.backend.push(wheel);
    h.backend.then([&] {
        line = lineText(h.backend);
        // The directory is removed while the dialog stands in it, after its first listing. Typing
        // the wildcard again forces a new scan, which must cope with the missing directory and
        // still offer the way out.
        fs::remove_all(root_ / "sub");
    });
    h.backend.pushText("*.dbs");  // the wheel left the focus on the line
    h.backend.pushKey(kbEnter);
    h.backend.then([&] { gone = shownList(h.backend); });
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    EXPECT_EQ(line, "d.dbs");
    EXPECT_EQ(gone, (std::vector<std::string>{dirShown("..")}));
}

TEST_F(FileDialogTest, ReturnedNamesComeBackFromTheHistoryInTheNextDialog) {
    TDataRecord first{"*.dbs"};
    h.backend.pushText("a.dbs");
    h.backend.pushKey(kbEnter);
    // The second dialog depends on the entry this one leaves in the history, so there is no point
    // in going on without it.
    ASSERT_EQ(run(first), cmFileOpen);

    TDataRecord second{"*.dbs"};
    bool dropped = false;
    h.backend.pushKey(kbDown);  // on the line: drops the history down
    h.backend.then(
        [&] { dropped = cells(h.backend, kLineRow + 2, kDlgX + 3, 40) == inRoot("a.dbs"); });
    h.backend.pushKey(kbEnter);  // takes the entry
    h.backend.pushKey(kbEnter);  // and returns it
    EXPECT_EQ(run(second), cmFileOpen);
    EXPECT_TRUE(dropped);
    // The entry is already a full path and must come back as it is, not joined to the directory a
    // second time.
    EXPECT_EQ(second, (TDataRecord{inRoot("a.dbs")}));
    // Returning the same path twice leaves one entry, not two.
    EXPECT_EQ(historyCount(1), 1u);
}

}  // namespace
