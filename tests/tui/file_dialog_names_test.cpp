// File names as the directory holds them: spaces at either end, * and ?,
// control characters, bytes that are not UTF-8, and paths of any length the
// system takes.
#include <gtest/gtest.h>
#include <limits.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tui/file_dialog_fixture.h"
#include "text/utf8.h"
#include "tui/controls/file_list.h"
#include "tui/controls/history.h"
#include "tui/core/keys.h"

using namespace tui;
using namespace test;
namespace fs = std::filesystem;

namespace {

// Checks that the file dialog opens exactly the file whose name was picked or typed, byte for
// byte, while showing unprintable bytes escaped. Each test writes its files into the scratch
// directory, queues keys and screen readings, and only then calls run, which plays the queue;
// values captured by a queued step are valid only after run returns. The files must be written
// before listIndex or pick is called, because both read the directory at once to count the Down
// keys.
class FileDialogNamesTest : public FileDialogTest {
  protected:
    // The place of an entry in the dialog's list of the scratch directory.
    int listIndex(const std::string& name) const {
        // A second list with the dialog's pattern and the same files, used to learn the order
        // without repeating the sorting rules here.
        TFileList list(TRect(0, 0, 43, 10), 2, files);
        list.readDirectory(root_.string(), "*.dbs");
        const auto& entries = list.entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) return static_cast<int>(i);
        // Marks the test as failed but lets it go on; index 0 only keeps the key script well
        // formed.
        ADD_FAILURE() << "not listed: " << name;
        return 0;
    }
    // Moves into the list, down to the entry and presses Enter on it.
    void pick(const std::string& name) {
        h.backend.pushKey(kbTab);
        // The list starts on entry 0, so the index is the number of Down keys: an entry listed
        // after "../", "sub/" and "zdir/" needs three.
        for (int i = listIndex(name); i > 0; --i) h.backend.pushKey(kbDown);
        h.backend.pushKey(kbEnter);
    }
};

enum class EHow { Picked, Typed };

struct ExactCase {
    const char* name;
    std::vector<std::string> files;
    EHow how;
    std::string text;    // the entry picked, or the text typed
    std::string opened;  // relative to the scratch directory; "" when the dialog stays
    std::vector<std::string> listed = {};  // what it then lists
};

// googletest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

// FileDialogTest already derives from testing::Test, so the parameter comes from the interface
// class; TestWithParam would bring in a second Test base.
class FileDialogExactNames : public FileDialogNamesTest,
                             public ::testing::WithParamInterface<ExactCase> {};

TEST_P(FileDialogExactNames, OpensTheFileOfThatVeryName) {
    const ExactCase& c = GetParam();
    for (const std::string& f : c.files) write(f, "x");
    TDataRecord rec{"*.dbs"};
    if (c.how == EHow::Picked) {
        pick(c.text);
    } else {
        h.backend.pushText(c.text);
        h.backend.pushKey(kbEnter);
    }
    // With no file of the typed name, the wildcard becomes the list's filter and the dialog stays
    // open. The list is read in a step queued before Esc, while the dialog is still on the screen.
    if (c.opened.empty()) {
        std::vector<std::string> listed;
        h.backend.then([&] { listed = shownList(h.backend); });
        h.backend.pushKey(kbEsc);
        EXPECT_EQ(run(rec), cmCancel);
        EXPECT_EQ(listed, c.listed);
        return;
    }
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(rec, (TDataRecord{inRoot(c.opened)}));
    // run gives the dialog history 1, and SetUp empties the history, so entry 0 is the name this
    // run has opened.
    EXPECT_EQ(historyStr(1, 0), inRoot(c.opened));
}

// Each pair differs only in what trimming or wildcard matching would blur, so opening the
// neighbour by mistake shows up in the result.
const std::vector<std::string> kLead = {" lead.dbs", "lead.dbs"};
const std::vector<std::string> kWhat = {"wh?t.dbs", "what.dbs"};

// The typed cases fix an order: a file of the exact name wins, and only without one are outer
// spaces dropped or wildcards applied. So "  lead.dbs " opens "lead.dbs", not " lead.dbs".
INSTANTIATE_TEST_SUITE_P(
    Names, FileDialogExactNames,
    ::testing::Values(
        ExactCase{"LeadingSpacePicked", kLead, EHow::Picked, " lead.dbs", " lead.dbs"},
        ExactCase{"NameBesideItPicked", kLead, EHow::Picked, "lead.dbs", "lead.dbs"},
        ExactCase{"LeadingSpaceTypedWhereItExists", kLead, EHow::Typed, " lead.dbs", " lead.dbs"},
        ExactCase{"SpacesTypedWhereNoSuchFile", kLead, EHow::Typed, "  lead.dbs ", "lead.dbs"},
        ExactCase{"TrailingSpaceTypedWhereItExists",
                  {"trail.dbs ", "trail.dbs"},
                  EHow::Typed,
                  "trail.dbs ",
                  "trail.dbs "},
        ExactCase{"Latin1Picked", {"caf\xe9.dbs"}, EHow::Picked, "caf\xe9.dbs", "caf\xe9.dbs"},
        ExactCase{"ControlCharactersPicked",
                  {"\x1b[2J\x7f.dbs"},
                  EHow::Picked,
                  "\x1b[2J\x7f.dbs",
                  "\x1b[2J\x7f.dbs"},
        ExactCase{"QuestionMarkPicked", kWhat, EHow::Picked, "wh?t.dbs", "wh?t.dbs"},
        ExactCase{"StarPicked", {"st*r.dbs"}, EHow::Picked, "st*r.dbs", "st*r.dbs"},
        ExactCase{"QuestionMarkTypedWhereItExists", kWhat, EHow::Typed, "wh?t.dbs", "wh?t.dbs"},
        ExactCase{"StarTypedWhereItExists", {"st*r.dbs"}, EHow::Typed, "st*r.dbs", "st*r.dbs"},
        ExactCase{"WildcardTypedWhereNoSuchFile",
                  kWhat,
                  EHow::Typed,
                  "wh?t.*",
                  "",
                  {"../", "sub/", "zdir/", "wh?t.dbs", "what.dbs"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileDialogNamesTest, ControlCharactersAndStrayBytesAreShownEscapedInListLineAndPane) {
    write("\x1b]0;X\x07.dbs", "x");
    write("caf\xe9.dbs", "12345");
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> listed;
    std::string line, info;
    h.backend.pushKey(kbTab);
    for (int i = listIndex("caf\xe9.dbs"); i > 0; --i) h.backend.pushKey(kbDown);
    h.backend.then([&] {
        listed = shownList(h.backend);
        line = lineText(h.backend);
        info = h.backend.row(kInfoRow + 1);
    });
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(run(rec), cmCancel);
    // SetUp's other files are absent: "c.txt" does not match the pattern, and the hidden file and
    // the dangling link are not listed.
    EXPECT_EQ(listed, (std::vector<std::string>{"../", "sub/", "zdir/", "\\x1b]0;X\\x07.dbs",
                                                "a.dbs", "B.DBS", "caf\\xe9.dbs"}));
    EXPECT_EQ(line, "caf\\xe9.dbs");
    // The space after the name makes sure that it ends there, and it must start at column 9 + 2 =
    // 11.
    EXPECT_EQ(ColumnOf(info, "caf\\xe9.dbs "), kDlgX + 2) << info;
}

TEST_F(FileDialogNamesTest, ANameFromTheHistoryKeepsItsBytes) {
    write("caf\xe9.dbs", "x");
    TDataRecord first{"*.dbs"};
    pick("caf\xe9.dbs");
    ASSERT_EQ(run(first), cmFileOpen);

    TDataRecord second{"*.dbs"};
    std::string dropped;
    h.backend.pushKey(kbDown);  // drops the history down
    h.backend.then([&] { dropped = cells(h.backend, kLineRow + 2, kDlgX + 3, 40); });
    h.backend.pushKey(kbEnter);
    // The first Enter takes the name from the history into the line, the second opens it.
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(second), cmFileOpen);
    // The drop-down shows the escaped path, cut to 38 characters, but the record must hold the raw
    // byte.
    EXPECT_EQ(dropped, utf8::escape(inRoot("caf\xe9.dbs")).substr(0, 38));
    EXPECT_EQ(second, (TDataRecord{inRoot("caf\xe9.dbs")}));
}

TEST_F(FileDialogNamesTest, ATypedPathAsLongAsTheSystemTakesIsOpenedWhole) {
    // Directories down to a file whose absolute path is PATH_MAX - 1 bytes
    // long, the longest the system opens; no part longer than a name can be.
    const std::size_t longest = PATH_MAX - 1;
    fs::path dir = root_;
    // Bytes left for one more name after the separator that joins it to dir.
    const auto rest = [&] { return longest - dir.string().size() - 1; };
    while (rest() > 250) {
        // Each step uses the name's length plus a separator: with 300 bytes left, a name of 200
        // leaves 99. Stopping at 250 or less keeps the file's own name within the limit, and the
        // 51 held back leaves it at least 50 bytes.
        dir /= std::string(std::min<std::size_t>(200, rest() - 51), 'd');
        fs::create_directory(dir);
    }
    // The 4 bytes taken off are those of ".dbs", so the name fills the rest exactly.
    const std::string path = (dir / (std::string(rest() - 4, 'f') + ".dbs")).string();
    ASSERT_EQ(path.size(), longest);
    write(path, "x");
    ASSERT_TRUE(fs::exists(path));
    TDataRecord rec{"*.dbs"};
    h.backend.pushText(path);
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmFileOpen);
    EXPECT_EQ(rec, (TDataRecord{path}));
}

}  // namespace
