#pragma once
// Standard output of the commands.

#include <array>
#include <streambuf>

namespace cli {

// While it lives, std::cout writes through it: buffered, written with
// write(2), and the reason of the first failed write kept, so that output
// lost to a full disk or a bad descriptor is not taken for success. (A
// closed pipe ends the program with SIGPIPE, as it ends other tools; where
// SIGPIPE is ignored, the broken pipe is a write error like any other.)
class TStandardOutput : public std::streambuf {
  public:
    TStandardOutput();
    ~TStandardOutput() override;
    TStandardOutput(const TStandardOutput&) = delete;
    TStandardOutput& operator=(const TStandardOutput&) = delete;

    // Writes what is buffered and closes the descriptor. After a failure
    // "partyedit: write error: REASON" goes to stderr and the result is
    // kExitWrite; otherwise EXITCODE.
    int Close(int exitCode);

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    // Writes the buffer out; false once a write has failed.
    bool Drain();

    std::streambuf* previous_;
    std::array<char, 16384> buffer_{};
    // The errno of the first failed write; 0 while none failed.
    int error_ = 0;
    bool closed_ = false;
};

}  // namespace cli
