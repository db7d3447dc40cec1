/*
 * Runs a program to its end and collects its output, error text and exit status or signal. The
 * parent drains both pipes before it waits, because a child blocked on a full pipe would never
 * exit. If a pipe or the fork fails, the result keeps its default values.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace test {

namespace {

// Reads both pipes to their ends, whichever has something first.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, including a bare hang-up, where read returns 0 and marks
            // the end.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips entries with a negative descriptor, so the finished pipe no longer
                // wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

TRunResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                      TStdout stdoutTo) {
    TRunResult result;
    int out[2];
    int err[2];
    // Close-on-exec keeps the original pipe ends out of the program; the copies made by dup2 do
    // not carry the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    // Nobody reads that pipe: the first write gets SIGPIPE.
    if (stdoutTo == TStdout::ClosedPipe) ::close(out[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        // As a shell starts a pipeline, whatever the test runner ignores.
        if (stdoutTo == TStdout::ClosedPipe) ::signal(SIGPIPE, SIG_DFL);
        if (stdoutTo == TStdout::FullDisk) {
            ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
        } else {
            ::dup2(out[1], STDOUT_FILENO);
        }
        ::dup2(err[1], STDERR_FILENO);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The read end is already closed, so /dev/null stands in: Drain sees its end at once, and the
    // close below has a valid descriptor.
    if (stdoutTo == TStdout::ClosedPipe) out[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (pid > 0) Drain(out[0], err[0], result.out, result.err);
    ::close(out[0]);
    ::close(err[0]);
    if (pid < 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // An exit gives its code and signal 0; a death by signal gives -1 and the signal's number.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

}  // namespace test
