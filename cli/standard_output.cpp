/*
 * Gathers the commands' output in a fixed buffer and writes it out in large pieces. operator<<
 * copies text into the buffer, Drain hands the buffer to Send, and Send records the first error,
 * after which all later text is dropped. Close turns a recorded error into the exit code, so it
 * has to come after the last output.
 */
#include "cli/standard_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "runtime/file_ops.h"

namespace cli {

namespace {

TStandardOutput* current = nullptr;

}  // namespace

// Instances form a stack through previous_, so they must be destroyed in the reverse order of
// their construction.
TStandardOutput::TStandardOutput() : previous_(current) { current = this; }

TStandardOutput::~TStandardOutput() {
    Drain();
    current = previous_;
}

TStandardOutput& Out() {
    if (current != nullptr) return *current;
    static TStandardOutput lasting;
    return lasting;
}

TStandardOutput& TStandardOutput::operator<<(std::string_view text) {
    // What a failed write did not take is dropped: the report says it is lost.
    if (text.size() > buffer_.size() - used_ && !Drain()) return *this;
    // A text this long never fits beside buffered bytes, so those were drained above and the order
    // is kept.
    if (text.size() >= buffer_.size()) {
        Send(text);  // too long for the buffer: straight out
        return *this;
    }
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
}

TStandardOutput& TStandardOutput::Spaces(std::size_t count) {
    constexpr std::string_view kBlanks = "                ";
    while (count > 0) {
        const std::size_t n = std::min(count, kBlanks.size());
        *this << kBlanks.substr(0, n);
        count -= n;
    }
    return *this;
}

void TStandardOutput::Send(std::string_view text) {
    while (error_ == 0 && !text.empty()) {
        const ssize_t n = rt::WriteToStandardOutput(text);
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else {
            // A write that takes nothing would take nothing again.
            error_ = n < 0 ? static_cast<int>(-n) : EIO;
        }
    }
}

bool TStandardOutput::Drain() {
    Send({buffer_.data(), used_});
    // Emptied even after a failure, so that lost bytes are not sent again.
    used_ = 0;
    return error_ == 0;
}

int TStandardOutput::Close(int exitCode) {
    Drain();
    if (!closed_) {
        closed_ = true;
        // EBADF is no error here: a command that wrote nothing to a descriptor already closed
        // keeps its exit code.
        if (::close(STDOUT_FILENO) != 0 && error_ == 0 && errno != EBADF) error_ = errno;
    }
    if (error_ == 0) return exitCode;
    rt::WriteToStandardError(std::string("partyedit: write error: ") + std::strerror(error_) +
                             "\n");
    return kExitWrite;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.append(width - padded.size(), ' ');
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string padded(width > text.size() ? width - text.size() : 0, ' ');
    padded += text;
    return padded;
}

}  // namespace cli
