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

namespace e2e {

namespace {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = lead;
        if (lead >= 0xF0) {
            extra = 3;
            c = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            c = lead & 0x1Fu;
        }
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        out += c;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string collected;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            collected.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (out != nullptr) *out = std::move(collected);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- TScreen ----

TScreen::TScreen(std::string_view captured) {
    std::size_t start = 0;
    while (start < captured.size()) {
        std::size_t end = captured.find('\n', start);
        if (end == std::string_view::npos) end = captured.size();
        rows_.push_back(DecodeUtf8(captured.substr(start, end - start)));
        start = end + 1;
    }
}

std::string TScreen::Row(int row) const {
    if (row < 0 || row >= Height()) return {};
    return EncodeUtf8(rows_[static_cast<std::size_t>(row)]);
}

std::string TScreen::Cells(int row, int col, int width) const {
    if (row < 0 || row >= Height() || col < 0 || width <= 0) return {};
    std::u32string cells = rows_[static_cast<std::size_t>(row)];
    cells.resize(std::max(cells.size(), static_cast<std::size_t>(col + width)), U' ');
    return EncodeUtf8(std::u32string_view(cells).substr(static_cast<std::size_t>(col),
                                                        static_cast<std::size_t>(width)));
}

bool TScreen::Contains(std::string_view text) const { return FindRow(text) >= 0; }

int TScreen::FindRow(std::string_view text) const {
    for (int r = 0; r < Height(); ++r)
        if (Row(r).find(text) != std::string::npos) return r;
    return -1;
}

int TScreen::FindColumn(int row, std::string_view text, bool last) const {
    if (row < 0 || row >= Height()) return -1;
    const std::u32string& cells = rows_[static_cast<std::size_t>(row)];
    const std::u32string wanted = DecodeUtf8(text);
    const auto at = last ? cells.rfind(wanted) : cells.find(wanted);
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

std::string TScreen::Text() const {
    std::ostringstream out;
    for (int r = 0; r < Height(); ++r) out << (r < 10 ? " " : "") << r << "|" << Row(r) << "\n";
    return out.str();
}

// ---- TTmuxSession ----

TTmuxSession::TTmuxSession() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/partyedit-e2e.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return;
    }
    dir_ = pattern;
    // The directory name is unique while it exists, and so is the socket.
    socket_ = "pe2e-" + dir_.filename().string().substr(std::string("partyedit-e2e.").size());
}

TTmuxSession::~TTmuxSession() {
    if (started_) {
        RunProgram(Tmux({"kill-server"}));
        // The server leaves its socket file behind.
        if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

void TTmuxSession::KillServer() {
    if (!started_) return;
    RunProgram(Tmux({"kill-server"}));
    if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
    started_ = false;
}

bool TTmuxSession::Available(std::string& why) {
    std::string version;
    if (RunProgram({"tmux", "-V"}, &version) != 0) {
        why = "tmux is not installed (or `tmux -V` fails); the end-to-end tests need it";
        return false;
    }
    return true;
}

std::vector<std::string> TTmuxSession::Tmux(std::initializer_list<std::string_view> args) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    for (const std::string_view a : args) argv.emplace_back(a);
    return argv;
}

::testing::AssertionResult TTmuxSession::Start(const std::string& command, int width, int height) {
    if (dir_.empty()) return ::testing::AssertionFailure() << "no working directory";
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
                            dir_.string(),
                            "/bin/sh",
                            "-c",
                            command});
    if (RunProgram(argv) != 0)
        return ::testing::AssertionFailure() << "could not start: " << Join(argv);
    started_ = true;
    socketPath_ = Format("#{socket_path}");
    return ::testing::AssertionSuccess();
}

void TTmuxSession::Keys(std::initializer_list<std::string_view> keys) {
    std::vector<std::string> argv = Tmux({"send-keys", "-t", "e2e:"});
    for (const std::string_view k : keys) argv.emplace_back(k);
    if (RunProgram(argv) != 0) ADD_FAILURE() << "failed: " << Join(argv);
}

void TTmuxSession::Type(std::string_view text) {
    const auto argv = Tmux({"send-keys", "-t", "e2e:", "-l", text});
    if (RunProgram(argv) != 0) ADD_FAILURE() << "failed: " << Join(argv);
}

TScreen TTmuxSession::Capture() const {
    std::string out;
    if (RunProgram(Tmux({"capture-pane", "-p", "-t", "e2e:"}), &out) != 0) return TScreen();
    return TScreen(out);
}

TScreen TTmuxSession::CaptureWithHistory() const {
    std::string out;
    if (RunProgram(Tmux({"capture-pane", "-p", "-S", "-", "-t", "e2e:"}), &out) != 0)
        return TScreen();
    return TScreen(out);
}

std::string TTmuxSession::Format(std::string_view format) const {
    std::string out;
    RunProgram(Tmux({"display-message", "-p", "-t", "e2e:", format}), &out);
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
    return WaitFor([text](const TScreen& s) { return s.Contains(text); },
                   "\"" + std::string(text) + "\"", timeout);
}

::testing::AssertionResult TTmuxSession::WaitForFile(const std::filesystem::path& path,
                                                     std::chrono::milliseconds timeout) const {
    return WaitFor([&path](const TScreen&) { return std::filesystem::exists(path); },
                   "the file " + path.string(), timeout);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace e2e
