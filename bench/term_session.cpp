/*
 * Runs a program on a pseudo-terminal and gathers what it prints in one growing buffer, output_.
 * The waits pump the pty into that buffer and search the text Visible() makes of it, so an offset
 * taken with Size() before keys are sent separates their answer from earlier output. A wait gives
 * up after about kStepTimeoutMs; WaitQuiet() and WaitText() report that in their result,
 * BytesFor() and Finish() through Fail().
 */
#include "bench/term_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/process_timing.h"

namespace bench {

namespace {
constexpr int kStepTimeoutMs = 10000;
constexpr int kQuietMs = 200;
}  // namespace

TTermSession::TTermSession(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv = Argv(copy);
    TEnvironment env;
    env.Set("TERM", "xterm-256color");
    env.Set("LANG", "C.UTF-8");
    env.Set("LC_ALL", "C.UTF-8");
    env.Set("ESCDELAY", "25");
    env.Set("NO_COLOR", nullptr);
    env.Set("COLUMNS", nullptr);
    env.Set("LINES", nullptr);
    env.Set("DIALOGRC", nullptr);
    std::vector<char*> envp = env.Pointers();
    // Taken before the pty is made, so times measured from Started() include creating the process.
    start_ = Clock::now();
    pty_ = std::make_unique<test::TPty>(
        80, 25,
        [&] {
            // _exit() ends the child without running the parent's exit handlers or flushing stdio
            // buffers copied from it.
            if (::chdir(dir.c_str()) != 0) _exit(126);
            ::execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        },
        true);
    if (!pty_->started()) Fail(std::string("starting on a pty: ") + std::strerror(errno));
}

void TTermSession::Send(std::string_view keys) {
    if (!pty_->send(keys)) Fail("writing to the pty");
}

bool TTermSession::WaitQuiet(std::size_t from, std::string_view text, int quietMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    auto last = Clock::now();
    for (;;) {
        const bool seen = text.empty() || Visible(from).find(text) != std::string::npos;
        const auto now = Clock::now();
        // last starts at the call, so with no text to find and no output at all this turns true
        // after quietMs.
        if (seen && now - last >= std::chrono::milliseconds(quietMs)) return true;
        if (now >= deadline) return false;
        const int got = Pump(quietMs);
        if (got < 0) return false;
        if (got > 0) last = Clock::now();
    }
}

std::optional<Clock::time_point> TTermSession::WaitText(std::string_view text) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    while (Visible(0).find(text) == std::string::npos) {
        if (Clock::now() >= deadline || Pump(20) < 0) return std::nullopt;
    }
    return Clock::now();
}

std::size_t TTermSession::BytesFor(std::string_view keys, std::string_view expect) {
    const std::size_t mark = Size();
    Send(keys);
    if (!WaitQuiet(mark, expect)) {
        std::string shown;
        for (const char c : keys) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
        Fail("no answer to " + shown + " (waiting for \"" + std::string(expect) +
             "\"); seen: " + Visible(mark).substr(0, 300));
    }
    // Raw bytes, escape sequences included, not the length of the visible text.
    return Size() - mark;
}

rusage TTermSession::Finish() {
    rusage usage{};
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    auto last = Clock::now();
    for (;;) {
        if (pty_->ended(nullptr, &usage)) {
            // Output may still be waiting in the pty when the program has ended.
            while (Pump(0) > 0) {
            }
            return usage;
        }
        if (Clock::now() >= deadline) Fail("the program did not end");
        if (Pump(50) > 0) last = Clock::now();
        // After 600 ms of silence Enter is sent; resetting last gives the next box another 600 ms.
        if (Clock::now() - last >= std::chrono::milliseconds(3 * kQuietMs)) {
            Send("\r");
            last = Clock::now();
        }
    }
}

std::string TTermSession::Visible(std::size_t from) const {
    std::string text;
    for (std::size_t i = from; i < output_.size(); ++i) {
        const char c = output_[i];
        if (c != '\x1b') {
            text += c;
            continue;
        }
        if (i + 1 < output_.size() && output_[i + 1] == '[') {
            // Skips the parameters up to the final byte, 0x40 to 0x7e: "a", ESC[5C, "b" becomes "a
            // b", and ESC[1m leaves nothing. A sequence cut off by the end of the buffer is
            // dropped.
            std::size_t j = i + 2;
            while (j < output_.size() && !(output_[j] >= 0x40 && output_[j] <= 0x7e)) ++j;
            if (j < output_.size() && (output_[j] == 'C' || output_[j] == 'H')) text += ' ';
            i = j;
        } else if (i + 1 < output_.size() && (output_[i + 1] == '(' || output_[i + 1] == ')')) {
            i += 2;  // a character set chosen
        } else {
            ++i;
        }
    }
    return text;
}

}  // namespace bench
