/*
 * Advances through the buffer by whatever each write(2) call accepts, so a short write resumes at
 * the first unsent byte.
 */
#include "tui/terminal/terminal_modes.h"

#include <unistd.h>

#include <cerrno>

namespace tui::terminal_modes {

bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tui::terminal_modes
