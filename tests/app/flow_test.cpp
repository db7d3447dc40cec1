#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/changes_window.h"
#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "screens/char_screen.h"
#include "tests/support/editor_harness.h"
#include "tests/support/render.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "tui/controls/input_line.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

constexpr std::size_t kBase = 1000;

// A saved game of 8 KiB: filler without letters, the party at kBase with
// items (c - 1) * 10 + (k - 1) and every other value its distance from
// Strength, modulo 20.
std::vector<std::uint8_t> sampleGame() {
    return EditorHarness::sampleGame(
        8192, kBase, [](std::size_t i) { return static_cast<std::uint8_t>((i * 37) % 64); },
        [](int c, int s, int k) {
            if (s == 1) return static_cast<std::uint8_t>((c - 1) * 10 + (k - 1));
            return static_cast<std::uint8_t>((savegame::FieldOffset(s, k) - 368) % 20);
        });
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name dialog over the empty desktop: not centred, at (10, 2) on the
// desktop, the input line and below it the button.
const std::vector<std::string> kNameDialog = test::ScreenRows(R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░╔═[■]══════════ Enter First Character's Name ══════════════╗░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░║                           Done            ▄              ║░░░░░░░░░░
░░░░░░░░░░║               ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀              ║░░░░░░░░░░
░░░░░░░░░░║                                                          ║░░░░░░░░░░
░░░░░░░░░░╚══════════════════════════════════════════════════════════╝░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes)");

// The whole editing flow in a folder of its own holding party.dbs.
class Flow : public ::testing::Test {
  protected:
    void SetUp() override { dir_.WriteFile("party.dbs", input_); }

    // Runs the flow to its end, collecting the text of every box answered with answerBox.
    void run(EditorHarness& h) {
        EXPECT_TRUE(h.runFlow()) << "the flow asked for more input than the script had:\n"
                                 << h.screen();
    }
    void openSave(EditorHarness& h) {
        h.type("party.dbs");
        h.key(kbEnter);
    }
    void giveName(EditorHarness& h, const std::string& name) {
        h.type(name);
        h.key(kbAltD);
    }
    // Opens ALDRIC's party and sets item 1 (loaded as 0) to 77, recorded by
    // moving on to the attributes.
    void changeFirstItem(EditorHarness& h, std::vector<std::string>& boxes) {
        openSave(h);
        giveName(h, "ALDRIC");
        h.retype("77");
        h.key(kbF5);
        h.answerBox(&boxes);
    }
    bool written() const { return std::filesystem::exists("new.dbs"); }
    // The end line after writing new.dbs here with VALUES changed.
    std::string wroteLine(int values) const {
        return "partyedit: wrote " + (std::filesystem::current_path() / "new.dbs").string() + " (" +
               std::to_string(values) + (values == 1 ? " value" : " values") +
               " changed, verified)";
    }
    // new.dbs is the saved game with the one byte at offset replaced.
    void expectCopyWith(std::size_t offset, std::uint8_t value) const {
        std::vector<std::uint8_t> expected = input_;
        expected[offset] = value;
        EXPECT_EQ(readAll("new.dbs"), expected);
    }

    testing_support::TTempDir dir_;
    testing_support::TWorkingDir inDir_{dir_.Path()};
    std::vector<std::uint8_t> input_ = sampleGame();
};

TEST_F(Flow, CancelledFileDialogEndsTheRunWithNothingShownOrWritten) {
    EditorHarness h;
    h.check([&] { EXPECT_NE(h.screen().find("Saved Game"), std::string::npos); });
    h.key(kbEsc);
    run(h);
    EXPECT_FALSE(h.editor->FileOpened());
    EXPECT_EQ(h.backend.pending(), 0u);
    EXPECT_FALSE(written());
    EXPECT_EQ(h.editor->EndLine(), app::TEditorApp::kNoChangesLine);
    EXPECT_FALSE(h.editor->Interrupted());
}

TEST_F(Flow, LowerCaseNameFindsThePartyAndAnEditIsWrittenToTheCopy) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "aldric");
    h.check([&] {
        EXPECT_NE(h.row(2).find(" ALDRIC "), std::string::npos) << h.screen();
        EXPECT_EQ(h.session.PartyBase, 1000);
        EXPECT_EQ(h.session.PartyText[6].Name, "FENELLA");
        EXPECT_EQ(h.session.PartyText[2].Items[3], "13");
    });
    h.retype("77");
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Checking for Changes",
                                               "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 184, 77);
    EXPECT_EQ(readAll("party.dbs"), input_);
    EXPECT_EQ(h.editor->EndLine(), wroteLine(1));
    EXPECT_FALSE(h.editor->Interrupted());
}

// In a locale without such letters (the C locale), a terminal that sends Alt
// as the eighth bit types 'ä' for Alt-D and 'ø' for Alt-X: the file name line
// takes them as letters, the name line, the number fields and buttons take
// them as the Alt keys.
TEST_F(Flow, EighthBitAltLettersAreKeysWhereTheFocusTakesNoSuchCharacter) {
    EditorHarness h;
    h.backend.setEighthBitAlt(true);
    std::vector<std::string> boxes;
    h.type("party.dbs\u00e4");
    h.check(
        [&] { EXPECT_NE(h.screen().find("party.dbs\u00e4"), std::string::npos) << h.screen(); });
    h.key(kbBack);
    h.key(kbEnter);
    h.type("aldric\u00e4");  // Alt-D: Done
    h.check([&] { EXPECT_NE(h.row(2).find(" ALDRIC "), std::string::npos) << h.screen(); });
    h.retype("77");
    h.type("\u00f8");  // Alt-X
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Checking for Changes",
                                               "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 184, 77);
}

// In UTF-8 'ä', 'î' and 'ø' are letters, never Alt keys: the name line and
// the number fields refuse them, and nothing else happens.
TEST_F(Flow, LatinLettersInUtf8AreCharactersNeverAltKeys) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    h.type("aldric\u00e4");  // no Alt-D
    h.check([&] {
        EXPECT_NE(h.screen().find("Enter First Character's Name"), std::string::npos) << h.screen();
    });
    h.key(kbAltD);
    h.retype("77");
    h.type("\u00f8\u00ee");  // no Alt-X, no Alt-N
    h.check([&] {
        EXPECT_TRUE(h.editor->ScreenOpen());
        EXPECT_NE(h.row(2).find(" ALDRIC "), std::string::npos) << h.screen();
        EXPECT_NE(h.screen().find("77 "), std::string::npos) << h.screen();
    });
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Checking for Changes",
                                               "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 184, 77);
}

TEST_F(Flow, AltXWithoutEditsReportsNoChangesAndWritesNothing) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "ALDRIC");
    h.key(kbAltX);
    h.answerBox(&boxes);
    h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Checking for Changes", "No Were Changes Made"}));
    EXPECT_FALSE(written());
    EXPECT_EQ(h.editor->EndLine(), app::TEditorApp::kNoChangesLine);
}

// A view inside the screen that counts the times it is asked whether the
// screen may go, and notes its own destruction.
struct ClosingProbe : TView {
    ClosingProbe(int* asked, bool* gone) : TView(TRect(0, 0, 0, 0)), asked_(asked), gone_(gone) {}
    ~ClosingProbe() override { *gone_ = true; }
    bool valid(std::uint16_t command) override {
        if (command == cmQuit || command == cmClose) ++*asked_;
        return true;
    }
    int* asked_;
    bool* gone_;
};

TEST_F(Flow, AltXAsksTheScreenOnceAndItIsGoneWhenTheRunEnds) {
    EditorHarness h;
    std::vector<std::string> boxes;
    int asked = 0;
    bool gone = false;
    openSave(h);
    giveName(h, "ALDRIC");
    h.check([&] { h.editor->CharScreen()->insert(std::make_unique<ClosingProbe>(&asked, &gone)); });
    h.retype("9");
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Checking for Changes",
                                               "Changes will appear in NEW.DBS"}));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(gone) << "the committed screen is still waiting to be destroyed";
    expectCopyWith(kBase + 184, 9);
}

TEST_F(Flow, AltXWithAnInvalidFieldShowsTheRangeBoxAndKeepsEditing) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "ALDRIC");
    h.key(kbTab);
    h.retype("300");  // field 2
    h.key(kbAltX);
    h.answerBox(&boxes);
    h.check([&] { EXPECT_TRUE(h.editor->ScreenOpen()); });
    h.retype("30");
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Value not in the range 0 to 255", "Making Change",
                                        "Checking for Changes", "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 196, 30);
}

TEST_F(Flow, AltXAfterTheScreenWasClosedRecordsItOnceAndClosesNothingMore) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "ALDRIC");
    h.retype("5");
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.check([&] { EXPECT_FALSE(h.editor->ScreenOpen()); });
    h.key(kbAltX);
    for (int i = 0; i < 2; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Checking for Changes",
                                               "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 184, 5);
}

TEST_F(Flow, NameNotFoundSaysSoAndAsksAgainUntilCancelled) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "zed");
    h.answerBox(&boxes);
    giveName(h, "");
    h.answerBox(&boxes);
    h.check([&] { EXPECT_NE(h.screen().find("Enter First Character's Name"), std::string::npos); });
    h.key(kbEsc);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"No Party Found For ZED",
                                               "Please Type The Name Of The First Character"}));
    EXPECT_FALSE(h.editor->ScreenOpen());
    EXPECT_FALSE(written());
}

// Typed, a later character's name opens that character's first screen in
// the party it belongs to, after saying so once; the party's numbering and
// the navigation hold as for any other position.
TEST_F(Flow, ALaterCharactersNameOpensItsScreenInItsParty) {
    for (int k = 2; k <= savegame::PartySize; ++k) {
        SCOPED_TRACE("character " + std::to_string(k));
        std::filesystem::remove("new.dbs");
        EditorHarness h;
        std::vector<std::string> boxes;
        openSave(h);
        std::string typed = EditorHarness::sampleName(k);
        typed[1] = static_cast<char>(typed[1] + 32);  // case is ignored
        giveName(h, typed);
        h.answerBox(&boxes);
        h.check([&] {
            EXPECT_EQ(h.session.PartyBase, 1000);
            EXPECT_EQ(h.editor->CharScreen()->CharNo, k);
            EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 1);
            ASSERT_TRUE(h.editor->ScreenOpen());
            EXPECT_EQ(h.editor->CharScreen()->CharNo, k);
            EXPECT_NE(h.row(2).find(" " + EditorHarness::sampleName(k) + " "), std::string::npos)
                << h.screen();
            EXPECT_TRUE(TView::commandEnabled(screens::cmPrevChar));
            EXPECT_EQ(TView::commandEnabled(screens::cmNextChar), k < savegame::PartySize);
            EXPECT_FALSE(TView::commandEnabled(screens::cmPrevScr));
            EXPECT_TRUE(TView::commandEnabled(screens::cmNextScr));
        });
        h.retype("77");
        h.key(kbF4);
        h.answerBox(&boxes);
        h.check([&] { EXPECT_EQ(h.editor->CharScreen()->CharNo, k - 1); });
        h.key(kbAltX);
        for (int i = 0; i < 2; ++i) h.answerBox(&boxes);
        run(h);
        EXPECT_EQ(boxes,
                  (std::vector<std::string>{
                      EditorHarness::sampleName(k) + " is the " + "0123456"[k] +
                          (k == 2   ? "nd"
                           : k == 3 ? "rd"
                                    : "th") +
                          " character of ALDRIC's party",
                      "Making Change", "Checking for Changes", "Changes will appear in NEW.DBS"}));
        expectCopyWith(kBase + static_cast<std::size_t>(savegame::CharBlockSize * (k - 1)) + 184,
                       77);
    }
}

// Met first where no party stands before it, the name keeps its place as the
// first character's, and nothing is said.
TEST_F(Flow, ANameOutsideAnyPartyIsTakenWhereItStands) {
    const std::string name = EditorHarness::sampleName(3);
    std::copy(name.begin(), name.end(), input_.begin() + 100);
    dir_.WriteFile("party.dbs", input_);
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, name);
    h.check([&] {
        EXPECT_EQ(h.session.PartyBase, 100);
        EXPECT_EQ(h.editor->CharScreen()->CharNo, 1);
        EXPECT_FALSE(TView::commandEnabled(screens::cmPrevChar));
        EXPECT_TRUE(TView::commandEnabled(screens::cmNextChar));
    });
    h.key(kbAltX);
    for (int i = 0; i < 2; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Checking for Changes", "No Were Changes Made"}));
}

TEST_F(Flow, NameDialogAsItOpens) {
    EditorHarness h;
    openSave(h);
    h.check([&] { EXPECT_TRUE(test::SameScreen(test::Lines(h.screen()), kNameDialog)); });
    h.key(kbEsc);
    run(h);
}

TEST_F(Flow, NameLineTakesTwentyOneCharactersAndEnterDoesNotConfirm) {
    EditorHarness h;
    openSave(h);
    h.type("abcdefghijklmnopqrstuvwxyz");
    h.key(kbEnter);
    h.check([&] {
        EXPECT_NE(h.screen().find("abcdefghijklmnopqrstu "), std::string::npos);
        EXPECT_EQ(h.screen().find("abcdefghijklmnopqrstuv"), std::string::npos);
        EXPECT_NE(h.screen().find("Enter First Character's Name"), std::string::npos);
    });
    h.key(kbEsc);
    run(h);
}

}  // namespace

namespace {

// Ctrl-C with nothing changed ends the run at once, wherever it is pressed.
TEST_F(Flow, CtrlCWithoutChangesEndsAtOnceAsAnInterruption) {
    for (const bool inFileDialog : {true, false}) {
        SCOPED_TRACE(inFileDialog ? "in the file dialog" : "on the character screen");
        EditorHarness h;
        if (!inFileDialog) {
            openSave(h);
            giveName(h, "ALDRIC");
            h.retype("0");  // item 1 as loaded: typed, but no value differs
        }
        h.key(kbCtrlC);
        run(h);
        EXPECT_TRUE(h.editor->Interrupted());
        EXPECT_EQ(h.editor->EndLine(), app::TEditorApp::kInterruptedLine);
        EXPECT_FALSE(written());
    }
}

// With a value changed (here only typed, not yet recorded) Ctrl-C asks; No
// (also Enter, the default there) goes on editing, Yes ends without writing.
TEST_F(Flow, CtrlCWithChangesAsksAndOnlyYesQuitsWithoutWriting) {
    EditorHarness h;
    std::vector<std::string> boxes;
    openSave(h);
    giveName(h, "ALDRIC");
    h.retype("77");
    for (const std::uint16_t answer : {kbAltN, kbEnter}) {
        h.key(kbCtrlC);
        h.check([&] { boxes.push_back(h.boxTitle() + ": " + h.boxText()); });
        h.key(answer);
        h.check([&] {
            EXPECT_FALSE(h.boxShown());
            EXPECT_EQ(h.editor->CharScreen()->field(1)->text(), "77");
        });
    }
    h.key(kbCtrlC);
    h.check([&] { boxes.push_back(h.boxText()); });
    h.key(kbAltY);
    run(h);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Confirm: Quit without writing NEW.DBS?",
                                               "Confirm: Quit without writing NEW.DBS?",
                                               "Quit without writing NEW.DBS?"}));
    EXPECT_TRUE(h.editor->Interrupted());
    EXPECT_EQ(h.editor->EndLine(), app::TEditorApp::kInterruptedLine);
    EXPECT_FALSE(written());
}

// A recorded value set back in the changes window: the copy holds the saved
// game's byte there and only the other edit.
TEST_F(Flow, ARevertedValueIsTheSavedGamesByteInTheCopy) {
    EditorHarness h;
    std::vector<std::string> boxes;
    changeFirstItem(h, boxes);
    h.retype("5");  // Strength
    h.key(kbF2);
    h.key(kbDel);  // the first line: item 1
    h.key(kbEsc);
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Making Change", "Making Change", "Checking for Changes",
                                        "Changes will appear in NEW.DBS"}));
    expectCopyWith(kBase + 368, 5);
    EXPECT_EQ(h.editor->EndLine(), wroteLine(1));
}

// Every recorded change set back in the changes window, all at once or one
// by one: nothing is left to write, and an earlier new.dbs stays as it was.
TEST_F(Flow, RevertingEveryChangeLeavesNoChangesAndWritesNothing) {
    const struct {
        const char* name;
        std::vector<std::uint16_t> keys;  // in the changes window, over two lines
    } cases[] = {
        {"Revert All", {kbAltA, kbAltY}},
        {"one by one", {kbDel, kbDel}},
    };
    const std::vector<std::uint8_t> earlier(100, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.WriteFile("new.dbs", earlier);
        EditorHarness h;
        std::vector<std::string> boxes;
        changeFirstItem(h, boxes);
        h.retype("5");  // Strength
        h.key(kbF6);
        h.answerBox(&boxes);
        h.key(kbF2);
        for (const std::uint16_t key : c.keys) h.key(key);
        h.check([&] { EXPECT_TRUE(h.session.Changes.AtEnd()); });
        h.key(kbEsc);
        h.key(kbAltX);
        for (int i = 0; i < 2; ++i) h.answerBox(&boxes);
        run(h);
        EXPECT_EQ(boxes,
                  (std::vector<std::string>{"Making Change", "Making Change",
                                            "Checking for Changes", "No Were Changes Made"}));
        EXPECT_EQ(readAll("new.dbs"), earlier);
        EXPECT_EQ(h.editor->EndLine(), app::TEditorApp::kNoChangesLine);
    }
}

// A revert is not typing: a value typed back to its loaded text by hand
// stays recorded, and the copy is written.
TEST_F(Flow, AValueTypedBackToItsLoadedTextIsStillWritten) {
    EditorHarness h;
    std::vector<std::string> boxes;
    changeFirstItem(h, boxes);
    h.key(kbF6);
    h.retype("0");
    h.key(kbAltX);
    for (int i = 0; i < 3; ++i) h.answerBox(&boxes);
    run(h);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Making Change", "Making Change", "Checking for Changes",
                                        "Changes will appear in NEW.DBS"}));
    EXPECT_EQ(readAll("new.dbs"), input_);
}

// The file and the name dialogs have help of their own, and no changes to show.
TEST_F(Flow, F1HelpsInTheFileAndNameDialogsWhereF2IsDisabled) {
    EditorHarness h;
    const auto expectDialogHelp = [&](const char* text) {
        h.key(kbF1);
        h.check([&h, text] {
            EXPECT_NE(h.screen().find(text), std::string::npos) << h.screen();
            EXPECT_FALSE(TView::commandEnabled(app::cmChanges));
        });
        h.key(kbEsc);
        h.key(kbF2);
        h.check([&h, text] {
            EXPECT_EQ(h.screen().find(text), std::string::npos);
            EXPECT_EQ(h.screen().find("Changes \u2550"), std::string::npos);
        });
    };
    expectDialogHelp("wildcard such as *.dbs");
    openSave(h);
    expectDialogHelp("Alt-D");
    h.key(kbEsc);  // the name dialog: the run ends
    run(h);
    EXPECT_FALSE(written());
}

}  // namespace
