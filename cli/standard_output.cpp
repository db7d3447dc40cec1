/*
 * Buffers std::cout and remembers the first write error. The constructor installs the object as
 * the stream's buffer, Drain empties it to standard output, and Close turns a lost write into
 * kExitWrite. After an error further text is dropped without another try.
 */
#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/exit_status.h"
#include "runtime/file_ops.h"

namespace cli {

TStandardOutput::TStandardOutput() : previous_(std::cout.rdbuf(this)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

TStandardOutput::~TStandardOutput() {
    Drain();
    // std::cout outlives this object and must not keep a pointer to it.
    std::cout.rdbuf(previous_);
}

bool TStandardOutput::Drain() {
    const char* from = pbase();
    while (error_ == 0 && from < pptr()) {
        // A write may take only a part, so the rest is offered again; a negative result carries
        // the errno value.
        const ssize_t n =
            rt::WriteToStandardOutput({from, static_cast<std::size_t>(pptr() - from)});
        if (n > 0) {
            from += n;
        } else if (n < 0) {
            error_ = static_cast<int>(-n);
        }
    }
    // What a failed write did not take is dropped: the report says it is lost.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

TStandardOutput::int_type TStandardOutput::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // An eof argument brings no character to store; not_eof turns it into another value, since
    // returning eof would mean failure.
    return traits_type::not_eof(c);
}

int TStandardOutput::sync() { return Drain() ? 0 : -1; }

int TStandardOutput::Close(int exitCode) {
    Drain();
    if (!closed_) {
        closed_ = true;
        // close can report a write error that came late. EBADF, a descriptor that was not open,
        // does not count as one.
        if (::close(STDOUT_FILENO) != 0 && error_ == 0 && errno != EBADF) error_ = errno;
    }
    if (error_ == 0) return exitCode;
    std::cerr << "partyedit: write error: " << std::strerror(error_) << '\n';
    return kExitWrite;
}

}  // namespace cli
