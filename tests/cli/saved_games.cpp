/*
 * Sets up the directory of saved games that the command-line tests work on and runs partyedit
 * there. The constructor makes the games with the generator program, patches or joins their bytes,
 * writes them out and last takes a snapshot of the tree, which a test can compare with Contents()
 * after a command. The run helpers start the program in that directory, and ShowJson parses what
 * it prints. A generator run, a write or a mkfifo that fails throws, so no test goes on with half
 * a set of files.
 */
#include "tests/cli/saved_games.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/run_program.h"
#include "text/utf8.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// The generator's output file in DIR.
TBytes Generate(const std::filesystem::path& dir, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {MAKE_SAVEGAME, (dir / "generated").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    if (RunProgram(argv, dir).status != 0) throw std::runtime_error("make_savegame failed");
    TBytes bytes = ReadFileBytes(dir / "generated");
    // Removed before returning, so that the generator's file does not turn up in Initial().
    std::filesystem::remove(dir / "generated");
    return bytes;
}

}  // namespace

test::TRunResult Partyedit(const TSavedGames& games, std::vector<std::string> args,
                           test::TStdout out) {
    args.insert(args.begin(), PARTYEDIT_BINARY);
    return test::RunProgram(args, games.Dir(), out);
}

TBytes ReadFileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector and no error, so a missing file and an
    // empty one look alike here.
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

nlohmann::ordered_json ShowJson(const TSavedGames& games, const std::string& file) {
    const TRunResult run = Partyedit(games, {"show", file, "MIRELDA", "--json"});
    if (run.status != 0) throw std::runtime_error("show failed: " + run.err);
    return nlohmann::ordered_json::parse(run.out);
}

test::TRunResult PartyeditBy(const TSavedGames& games, const std::string& args,
                             const std::string& redirections) {
    // The word after the command string becomes $0, so the program's path needs no quoting, while
    // args and redirections are shell text that the shell splits and expands. With exec the status
    // is that of the program itself.
    return RunProgram(
        {"/bin/sh", "-c", "exec \"$0\" " + args + " " + redirections, PARTYEDIT_BINARY},
        games.Dir());
}

std::string Utf16(const std::string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The braces make a string of these two characters; parentheses would take them as a count
        // and a fill character.
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (const char32_t c : utf8::decodeBytes(text)) {
        if (c < 0x10000) {
            put(c);
        } else {
            // Code points past 0xFFFF become a surrogate pair: for 0x1F600 the rest is 0xF600,
            // which gives 0xD83D and then 0xDE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

TBytes Bytes(const std::string& text) { return TBytes(text.begin(), text.end()); }

TSavedGames::TSavedGames() {
    const std::filesystem::path& dir = Dir();
    party_ = Generate(dir, {"--size", "6000", "--offset", "1000", "--seed", "3"});
    for (const auto& [offset, value] : kKnownValues) party_.at(offset) = value;
    Write("party.dbs", party_);
    // 1368 is MIRELDA's Strength, 5 before; 4328 is 1000 + 5 * 584 + 408, BRAMWELL's Kirijutsu, 84
    // before.
    Write("changed.dbs", Patched({{1368, 18}, {4328, 100}}));
    TBytes two = Generate(dir, {"--size", "4000", "--offset", "0", "--seed", "4", "--names",
                                "ANNA,BEA,CARLA,DORA,EVA,FAY"});
    const TBytes second = Generate(dir, {"--size", "4000", "--offset", "300", "--seed", "5"});
    // Joined behind the first 4000 bytes, the second party's offset 300 becomes 4300.
    two.insert(two.end(), second.begin(), second.end());
    Write("two.dbs", two);
    Write("twins.dbs", Generate(dir, {"--size", "4000", "--offset", "0", "--seed", "6", "--names",
                                      "ANNA,AB,CARLA,AB,EVA,AB"}));
    TBytes none = party_;
    // Without capital letters no name is left to find; other bytes from 65 to 90 are changed too,
    // and the size stays 6000.
    for (std::uint8_t& b : none) {
        if (b >= 'A' && b <= 'Z') b = '.';
    }
    Write("none.dbs", none);
    Write("empty.dbs", {});
    Write("edit.json", Bytes(R"({"characters": [{"values": {"Attributes": {"Strength": 18}}}]})"));
    std::filesystem::create_directory(dir / "dir.dbs");
    std::filesystem::create_directory(dir / "sub");
    if (::mkfifo((dir / "fifo.dbs").c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    // Has to come last: a file made after the snapshot would look like one left by a command.
    initial_ = Contents();
}

TBytes TSavedGames::Patched(const TPatch& patch) const {
    TBytes bytes = party_;
    for (const auto& [offset, value] : patch) bytes.at(offset) = value;
    return bytes;
}

std::map<std::string, TBytes> TSavedGames::Contents() const {
    std::map<std::string, TBytes> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir())) {
        const std::string name = std::filesystem::relative(entry.path(), Dir()).string();
        // Only regular files are read, since opening the FIFO would wait for a writer. The "/" or
        // "|" after other names makes a change of kind show up as a changed key.
        if (entry.is_regular_file()) {
            contents[name] = ReadFileBytes(entry.path());
        } else {
            contents[name + (entry.is_directory() ? "/" : "|")] = {};
        }
    }
    return contents;
}

void TSavedGames::Write(const std::string& name, const TBytes& bytes) const {
    std::ofstream out(Dir() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
}

}  // namespace cli_test
