#pragma once
// A program on a pseudo-terminal of 80x25, driven like a user would: send
// keys, wait for text or for the output to go quiet, count the bytes.

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class TTermSession {
  public:
    // Starts ARGS in DIR with TERM=xterm-256color and a UTF-8 locale.
    TTermSession(const std::vector<std::string>& args, const std::filesystem::path& dir);

    Clock::time_point Started() const { return start_; }
    std::size_t Size() const { return output_.size(); }
    const std::string& Output() const { return output_; }

    void Send(std::string_view keys);
    // Reads until the text shown since output offset FROM contains TEXT (when
    // given) and then nothing has come for QUIETMS. False on a timeout or
    // when the program ended first.
    bool WaitQuiet(std::size_t from, std::string_view text, int quietMs = 200);
    // Reads until TEXT shows; the time it was seen.
    std::optional<Clock::time_point> WaitText(std::string_view text);
    // Sends KEYS and counts what comes back until the output is quiet.
    std::size_t BytesFor(std::string_view keys, std::string_view expect = {});
    // Waits for the program to end, answering with Enter every box that stays
    // up. Its resource usage.
    rusage Finish();

  private:
    int Pump(int timeoutMs) { return pty_->pump(timeoutMs, output_); }
    // The output from FROM with the escape sequences taken out (a cursor
    // movement counted as a space), enough to find a line of text in it.
    std::string Visible(std::size_t from) const;

    std::unique_ptr<test::TPty> pty_;
    Clock::time_point start_;
    std::string output_;
};

}  // namespace bench
