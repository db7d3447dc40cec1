// The key table: the status line and the help window are made from it, and
// the manual page and the README list its keys.
#include "app/key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/editor_harness.h"
#include "tui/core/keys.h"

namespace {

using app::EditorKeys;
using app::TEditorKey;

// A file that cannot be opened gives an empty string; the tests below then fail in their
// comparison or at the missing table header.
std::string TextFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Being a set, it compares which keys are listed, not their order or how often one is listed.
std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    for (const TEditorKey& key : EditorKeys()) keys.emplace(key.key);
    return keys;
}

TEST(KeyTable, TheManualPagesKeysAreTheTables) {
    std::set<std::string> listed;
    std::istringstream page(TextFile(MANUAL_PAGE));
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        // Worked out anew at each section heading, so the items of the sections before and after
        // KEYS are left out.
        if (line.starts_with(".Sh ")) inside = line == ".Sh KEYS";
        if (inside && line.starts_with(".It ")) listed.insert(line.substr(4));
    }
    EXPECT_EQ(listed, TableKeys());
}

TEST(KeyTable, TheReadmesKeyTableHasARowForEachKeyAndNoOther) {
    const std::string readme = TextFile(README_FILE);
    const std::size_t start = readme.find("| Key | Does |");
    // Has to stop the test here: substr with npos would throw.
    ASSERT_NE(start, std::string::npos);
    std::set<std::string> rows;
    std::istringstream table(readme.substr(start));
    std::string line;
    std::getline(table, line);  // the header
    std::getline(table, line);  // its rule
    while (std::getline(table, line) && line.starts_with("| ")) {
        // The key lies between the leading "| " and the next " |": in "| F2 | text" that is found
        // at 4, so 4 - 2 = 2 characters are taken from position 2.
        rows.insert(line.substr(2, line.find(" |", 2) - 2));
    }
    EXPECT_EQ(rows, TableKeys());
}

TEST(KeyTable, TheStatusLineShowsTheTablesItemsInItsOrder) {
    test::EditorHarness h;
    h.openFirstScreen();
    h.check([&] {
        const std::string screen = h.screen();
        // The last row: the search starts at size - 2 to step over the newline that ends the text,
        // and finds the one before the row.
        const std::string status = screen.substr(screen.rfind('\n', screen.size() - 2) + 1);
        std::size_t at = 0;
        for (const TEditorKey& key : EditorKeys()) {
            for (const app::TKeyBinding& binding : key.bindings) {
                if (binding.statusText.empty()) continue;
                std::string shown(binding.statusText);
                // The tildes are markup and are not drawn, so they must go before the search.
                std::erase(shown, '~');
                const std::size_t found = status.find(shown, at);
                EXPECT_NE(found, std::string::npos) << shown << " in " << status;
                // Searching on from behind the last match is what proves the order; a missing item
                // leaves the place unchanged for the next.
                if (found != std::string::npos) at = found + shown.size();
            }
        }
    });
    h.runLoop();
}

}  // namespace
