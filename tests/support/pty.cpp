/*
 * Runs a child on the slave side of a pseudo-terminal while the parent keeps the master side for
 * typing, reading and resizing. A positive pid_ means a child not yet reaped; both ended and stop
 * set it back to -1 after reaping.
 */
#include "tests/support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace test {

TPty::TPty(int columns, int rows, const std::function<void()>& child, bool withStderr) {
    // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slaveName = ::ptsname(master_);
    // Set before the fork, so the child finds the right size from its first look.
    resize(columns, rows);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(master_);
        ::setsid();
        const int slave = ::open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        if (withStderr) ::dup2(slave, STDERR_FILENO);
        // Closes the extra descriptor only if it is not itself one of the standard three.
        if (slave > STDERR_FILENO) ::close(slave);
        child();
        ::_exit(127);
    }
}

TPty::~TPty() {
    stop();
    if (master_ >= 0) ::close(master_);
}

void TPty::stop() {
    // The guard matters: kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool TPty::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the loop goes on with the rest.
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void TPty::resize(int columns, int rows) const {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

int TPty::pump(int timeoutMs, std::string& into) const {
    pollfd p{master_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r <= 0) return 0;
    char buf[65536];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
        into.append(buf, static_cast<std::size_t>(n));
        return static_cast<int>(n);
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return -1;  // EIO once the child has closed the terminal
}

bool TPty::ended(int* status, rusage* usage, bool wait) {
    if (pid_ <= 0) return true;
    int st = 0;
    pid_t done;
    do {
        done = ::wait4(pid_, &st, wait ? 0 : WNOHANG, usage);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG, wait4 returns 0 while the child still runs, which ends up here as false.
    if (done != pid_) return false;
    pid_ = -1;
    if (status) *status = st;
    return true;
}

}  // namespace test
