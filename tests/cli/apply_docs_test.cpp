// What the documents say of apply: the replay of diff --json, what it
// refuses and its bound, where a player looks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/cli/saved_games.h"

namespace cli_test {

namespace {

std::string TextFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// TEXT from the line HEADING to the next heading of its level ("\n## ").
std::string Section(const std::string& text, const std::string& heading) {
    const std::size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find("\n## ", start + 1) - start);
}

// "partyedit diff ... --json |", then on the same line or the next "partyedit
// apply ... -": the replay, as a shell takes it (the manual page's dashes
// are "\-"). Searched by hand: GCC 12 warns inside std::regex under the
// sanitizers.
bool HasReplay(std::string text) {
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    const auto lineEnd = [&](std::size_t from) {
        return std::min(text.find('\n', from), text.size());
    };
    for (std::size_t diff = text.find("partyedit diff "); diff != std::string::npos;
         diff = text.find("partyedit diff ", diff + 1)) {
        const std::size_t end = lineEnd(diff);
        const std::size_t pipe = text.substr(diff, end - diff).find("--json |");
        if (pipe == std::string::npos) continue;
        const std::size_t from = diff + pipe;
        const std::size_t apply = text.find("partyedit apply ", from);
        if (apply == std::string::npos || apply > lineEnd(std::min(end + 1, text.size()))) continue;
        const std::string line = text.substr(apply, lineEnd(apply) - apply);
        if (line.find(" - ") != std::string::npos || line.ends_with(" -")) return true;
    }
    return false;
}

struct TDocument {
    const char* name;
    std::string text;
    const char* bound;  // how it writes 4 MiB
};

TEST(ApplyDocs, ShowTheReplayAndTheBound) {
    const std::vector<TDocument> documents = {
        {"the manual page", TextFile(MANUAL_PAGE), "4\\~MiB"},
        {"doc/command-line.md", TextFile(COMMAND_LINE_DOC), "4 MiB"},
    };
    for (const TDocument& document : documents) {
        ASSERT_FALSE(document.text.empty()) << document.name;
        EXPECT_TRUE(HasReplay(document.text)) << document.name;
        EXPECT_NE(document.text.find(document.bound), std::string::npos) << document.name;
        for (const char* refused : {"given twice", "deeper than 8", "UTF-16", "cannot be read"}) {
            EXPECT_NE(document.text.find(refused), std::string::npos)
                << document.name << " does not say \"" << refused << "\"";
        }
    }
    const std::string readme = Section(TextFile(README_FILE), "## From the command line");
    EXPECT_TRUE(HasReplay(readme)) << "the README's command-line section";
}

}  // namespace
}  // namespace cli_test
