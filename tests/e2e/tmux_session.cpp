/*
 * Drives a program inside a private tmux server and reads back what its pane shows. Each action is
 * one tmux command line, built by Tmux() and run through RunProgram. Start has to succeed first:
 * it creates the session that the other calls address as "e2e:" and records what the teardown
 * needs. Keys, Type and Resize return without waiting for the program to react, so callers follow
 * them with a WaitFor call, which captures the pane into a fresh TScreen until its condition holds
 * or time runs out.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tui/core/text.h"

namespace e2e {

namespace {

// Used for failure messages only. Arguments are not quoted, so one that contains spaces can't be
// told from several.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

}  // namespace

// ---- TScreen ----

TScreen::TScreen(std::string_view captured) {
    std::size_t start = 0;
    // A closing newline adds no row, while an empty line in the middle does: "a\n\nb\n" gives the
    // three rows "a", "" and "b". Without a closing newline, end is the size, and start moves past
    // it to stop the loop.
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string_view::npos) end = captured.size();
        rows_.push_back(tui::decodeUtf8(captured.substr(start, end - start)));
        start = end + 1;
    }
}

// An index outside the screen gives an empty string, so a caller may pass on the -1 of a failed
// search.
std::string TScreen::Row(int row) const {
    if (row < 0 || row >= Height()) return {};
    return tui::encodeUtf8(rows_[static_cast<std::size_t>(row)]);
}

std::string TScreen::Cells(int row, int col, int width) const {
    if (row < 0 || row >= Height() || col < 0 || width <= 0) return {};
    std::u32string cells = rows_[static_cast<std::size_t>(row)];
    // Captured rows lack their trailing blanks, so the copy is padded first; substr would throw
    // for a column past the end. For the row "ab", column 1 and width 3, the copy grows to 4 cells
    // and the result is "b" with two blanks.
    cells.resize(std::max(cells.size(), static_cast<std::size_t>(col + width)), U' ');
    return tui::encodeUtf8(std::u32string_view(cells).substr(static_cast<std::size_t>(col),
                                                             static_cast<std::size_t>(width)));
}

bool TScreen::Contains(std::string_view text) const { return FindRow(text) >= 0; }

// Looks at one row at a time, so text that wraps onto the next row is not found.
int TScreen::FindRow(std::string_view text) const {
    for (int r = 0; r < Height(); ++r)
        if (Row(r).find(text) != std::string::npos) return r;
    return -1;
}

int TScreen::FindColumn(int row, std::string_view text, bool last) const {
    if (row < 0 || row >= Height()) return -1;
    // The search runs on decoded characters, because a byte offset is not a column: in "║ab" the
    // "a" is at column 1 but at byte 3.
    const std::u32string& cells = rows_[static_cast<std::size_t>(row)];
    const std::u32string wanted = tui::decodeUtf8(text);
    const auto at = last ? cells.rfind(wanted) : cells.find(wanted);
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// Tests also compare two results of this to tell whether a screen came back unchanged, so every
// row has to appear in it.
std::string TScreen::Text() const {
    std::ostringstream out;
    for (int r = 0; r < Height(); ++r) out << (r < 10 ? " " : "") << r << "|" << Row(r) << "\n";
    return out.str();
}

// ---- TTmuxSession ----

TTmuxSession::TTmuxSession() {
    // The directory name is unique while it exists, and so is the socket.
    const std::string name = dir_.Path().filename().string();
    // Takes what follows the last dot. Without a dot, rfind gives npos, npos + 1 wraps to 0, and
    // the whole name is used.
    socket_ = "pe2e-" + name.substr(name.rfind('.') + 1);
}

// This body runs before the members are destroyed, so the server is stopped while its working
// directory still exists.
TTmuxSession::~TTmuxSession() {
    if (started_) {
        RunProgram(Tmux({"kill-server"}));
        // The server leaves its socket file behind.
        if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
    }
}

void TTmuxSession::KillServer() {
    if (!started_) return;
    RunProgram(Tmux({"kill-server"}));
    if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
    // Makes a second call, and later the destructor, do nothing.
    started_ = false;
}

bool TTmuxSession::Available(std::string& why) {
    if (RunProgram({"tmux", "-V"}).status != 0) {
        why = "tmux is not installed (or `tmux -V` fails); the end-to-end tests need it";
        return false;
    }
    return true;
}

// Every command must be built here: -L picks this object's own socket, which keeps the user's tmux
// server out of reach, and -f /dev/null keeps the user's settings out.
std::vector<std::string> TTmuxSession::Tmux(std::initializer_list<std::string_view> args) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    for (const std::string_view a : args) argv.emplace_back(a);
    return argv;
}

::testing::AssertionResult TTmuxSession::Start(const std::string& command, int width, int height) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    // remain-on-exit is set before the pane exists, so no exit can be missed.
    const auto argv = Tmux({"start-server",
                            ";",
                            "set-option",
                            "-g",
                            "remain-on-exit",
                            "on",
                            ";",
                            "new-session",
                            "-d",
                            "-s",
                            "e2e",
                            "-x",
                            w,
                            "-y",
                            h,
                            "-c",
                            dir_.Path().string(),
                            "/bin/sh",
                            "-c",
                            command});
    if (const test::TRunResult run = RunProgram(argv); run.status != 0)
        return ::testing::AssertionFailure() << "could not start: " << Join(argv) << "\n"
                                             << run.err;
    // Set only after tmux succeeded, so a failed start leaves nothing to tear down. The socket
    // path is asked for now because only a running server can answer, and the file is removed
    // after the server has gone.
    started_ = true;
    socketPath_ = Format("#{socket_path}");
    return ::testing::AssertionSuccess();
}

void TTmuxSession::Resize(int width, int height) {
    RunProgram(Tmux({"resize-window", "-t", "e2e:", "-x", std::to_string(width), "-y",
                     std::to_string(height)}));
}

void TTmuxSession::Keys(std::initializer_list<std::string_view> keys) {
    std::vector<std::string> argv = Tmux({"send-keys", "-t", "e2e:"});
    for (const std::string_view k : keys) argv.emplace_back(k);
    // The failure is recorded but does not end the test, which goes on to its next wait.
    if (const test::TRunResult run = RunProgram(argv); run.status != 0)
        ADD_FAILURE() << "failed: " << Join(argv) << "\n" << run.err;
}

void TTmuxSession::Type(std::string_view text) {
    // With -l tmux looks up no key names: "Enter" is typed as five letters, and escape sequences
    // such as mouse reports go through as they are.
    const auto argv = Tmux({"send-keys", "-t", "e2e:", "-l", text});
    if (const test::TRunResult run = RunProgram(argv); run.status != 0)
        ADD_FAILURE() << "failed: " << Join(argv) << "\n" << run.err;
}

TScreen TTmuxSession::Capture() const {
    const test::TRunResult run = RunProgram(Tmux({"capture-pane", "-p", "-t", "e2e:"}));
    // A failed capture becomes a screen without rows, which a polling caller sees as text not
    // there yet.
    if (run.status != 0) return TScreen();
    return TScreen(run.out);
}

// Row 0 is the oldest line of the history here, so row numbers do not match those of Capture or
// StyleAt once something has scrolled off.
TScreen TTmuxSession::CaptureWithHistory() const {
    const test::TRunResult run = RunProgram(Tmux({"capture-pane", "-p", "-S", "-", "-t", "e2e:"}));
    if (run.status != 0) return TScreen();
    return TScreen(run.out);
}

// Captures with -e, which keeps the colour sequences, then replays those of the wanted row up to
// the cell. A cell without any styling gives "//"; a position beyond the captured text gives an
// empty string.
std::string TTmuxSession::StyleAt(int col, int row) const {
    const test::TRunResult run = RunProgram(Tmux({"capture-pane", "-p", "-e", "-t", "e2e:"}));
    std::string_view rest = run.out;
    for (int r = 0; r < row && !rest.empty(); ++r) {
        const std::size_t end = rest.find('\n');
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    std::string fg, bg;
    bool bold = false, underline = false, reverse = false;
    // Applies one sequence's parameters, left to right, to the current look. "1;38;5;231;48;5;19"
    // sets bold, foreground 231 and background 19, which reads "231/19/b".
    const auto apply = [&](const std::string& codes) {
        std::vector<std::string> params;
        std::size_t from = 0;
        for (std::size_t semi; (semi = codes.find(';', from)) != std::string::npos; from = semi + 1)
            params.push_back(codes.substr(from, semi - from));
        params.push_back(codes.substr(from));
        for (std::size_t k = 0; k < params.size(); ++k) {
            // An empty parameter counts as 0, so the short form ESC [ m resets everything.
            const int p = params[k].empty() ? 0 : std::stoi(params[k]);
            if (p == 0) {
                fg.clear(), bg.clear();
                bold = underline = reverse = false;
            } else if (p == 1) {
                bold = true;
            } else if (p == 4) {
                underline = true;
            } else if (p == 7) {
                reverse = true;
            } else if (p == 22) {
                bold = false;
            } else if (p == 24) {
                underline = false;
            } else if (p == 27) {
                reverse = false;
            } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
                // The bright colours follow the eight basic ones: 34 becomes "4" and 94 becomes
                // "12".
                fg = std::to_string(p < 90 ? p - 30 : p - 90 + 8);
            } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
                bg = std::to_string(p < 100 ? p - 40 : p - 100 + 8);
            } else if (p == 39) {
                fg.clear();
            } else if (p == 49) {
                bg.clear();
            } else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == "5") {
                (p == 38 ? fg : bg) = params[k + 2];
                // Steps over the 5 and the colour index. Read as codes of their own, an index of 4
                // would switch underline on.
                k += 2;
            }
        }
    };
    int column = 0;
    for (std::size_t i = 0; i < rest.size() && rest[i] != '\n';) {
        if (rest[i] == '\x1b' && i + 1 < rest.size() && rest[i + 1] == '[') {
            // The sequence ends at its first byte from "@" to "~"; digits and semicolons sort
            // below that range. Sequences that end in anything but "m" are skipped, and none of
            // them advances the column.
            const std::size_t end = rest.find_first_of(
                "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
            if (end == std::string_view::npos) break;
            if (rest[end] == 'm') apply(std::string(rest.substr(i + 2, end - i - 2)));
            i = end + 1;
            continue;
        }
        if (rest[i] == '\x1b') {  // another escape: its one following byte
            i += 2;
            continue;
        }
        // Tested before the character is consumed, when all sequences in front of it have been
        // applied.
        if (column == col) {
            return fg + "/" + bg + "/" + (bold ? "b" : "") + (underline ? "u" : "") +
                   (reverse ? "r" : "");
        }
        // One column per character (the editor draws no wide ones).
        ++i;
        while (i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) ++i;
        ++column;
    }
    return {};
}

std::string TTmuxSession::Format(std::string_view format) const {
    // The trailing line break is cut so that callers can compare the answer directly, as with
    // "79,24".
    std::string out = RunProgram(Tmux({"display-message", "-p", "-t", "e2e:", format})).out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

::testing::AssertionResult TTmuxSession::WaitFor(const std::function<bool(const TScreen&)>& done,
                                                 std::string_view what,
                                                 std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    TScreen screen;
    for (;;) {
        screen = Capture();
        // The condition is tested before the deadline, so it gets at least one look even with a
        // timeout of zero. It may ignore the screen and poll something else, such as Format or a
        // file.
        if (done(screen)) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    return ::testing::AssertionFailure()
           << "waited " << timeout.count() << " ms for " << what << "; the screen was:\n"
           << screen.Text();
}

::testing::AssertionResult TTmuxSession::WaitForText(std::string_view text,
                                                     std::chrono::milliseconds timeout) const {
    // Text that is already on the screen satisfies this at once; to see a change, wait for
    // something the earlier screen did not show.
    return WaitFor([text](const TScreen& s) { return s.Contains(text); },
                   "\"" + std::string(text) + "\"", timeout);
}

::testing::AssertionResult TTmuxSession::WaitForFile(const std::filesystem::path& path,
                                                     std::chrono::milliseconds timeout) const {
    // Only the file's existence is checked; its content may still be on its way.
    return WaitFor([&path](const TScreen&) { return std::filesystem::exists(path); },
                   "the file " + path.string(), timeout);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that did not open is at its end from the start, so a missing file and an empty one
    // look the same to the caller.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    // Unsigned values let tests compare bytes above 127 with plain numbers.
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace e2e
