#pragma once
// Standard output of the commands.

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// The commands' standard output while it lives (Out() returns it): buffered,
// written with write(2), and the reason of the first failed write kept, so
// that output lost to a full disk or a bad descriptor is not taken for
// success. (A closed pipe ends the program with SIGPIPE, as it ends other
// tools; where SIGPIPE is ignored, the broken pipe is a write error like any
// other.) It is no std::ostream: building the C++ streams builds the whole
// classic locale, which costs every command a quarter of its start.
class TStandardOutput {
  public:
    TStandardOutput();
    ~TStandardOutput();
    TStandardOutput(const TStandardOutput&) = delete;
    TStandardOutput& operator=(const TStandardOutput&) = delete;

    TStandardOutput& operator<<(std::string_view text);
    TStandardOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <std::integral N>
    requires(!std::same_as<N, char> && !std::same_as<N, bool>) TStandardOutput& operator<<(
        N number) {
        return Right(number, 0);
    }
    // NUMBER on the right of a column of WIDTH bytes.
    template <std::integral N>
    requires(!std::same_as<N, char> &&
             !std::same_as<N, bool>) TStandardOutput& Right(N number, std::size_t width) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        const auto count = static_cast<std::size_t>(end - digits);
        return Spaces(width > count ? width - count : 0) << std::string_view(digits, count);
    }
    // COUNT blanks.
    TStandardOutput& Spaces(std::size_t count);

    // Writes what is buffered and closes the descriptor. After a failure
    // "partyedit: write error: REASON" goes to stderr and the result is
    // kExitWrite; otherwise EXITCODE.
    int Close(int exitCode);

  private:
    // Writes TEXT out unless a write has failed.
    void Send(std::string_view text);
    // Writes the buffer out; false once a write has failed.
    bool Drain();

    TStandardOutput* previous_;
    // Only the first used_ bytes are ever read: left unfilled, the buffer
    // costs a start nothing but the stack pages it is written into.
    std::array<char, 16384> buffer_;
    std::size_t used_ = 0;
    // The errno of the first failed write; 0 while none failed.
    int error_ = 0;
    bool closed_ = false;
};

// The standard output of the command being run (one that lasts to the
// program's end when none is).
TStandardOutput& Out();

// TEXT in a column of WIDTH bytes, on its left (PadRight) or on its right
// (PadLeft); text as wide or wider stays as it is.
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);

}  // namespace cli
