#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// A child process on a new pseudo-terminal: the terminal is its controlling
// terminal and its standard input and output (and standard error when asked).
// The parent holds the terminal's other side: what it writes the child reads
// as typed, what the child shows the parent reads. The child is killed and
// reaped when the object goes, if it has not ended before.
class TPty {
  public:
    // Starts CHILD in the new process; it must not return (exec or _exit).
    TPty(int columns, int rows, const std::function<void()>& child, bool withStderr = false);
    ~TPty();
    TPty(const TPty&) = delete;
    TPty& operator=(const TPty&) = delete;

    bool started() const { return pid_ > 0; }
    int master() const { return master_; }
    // The child's process id, while it has not been reaped.
    pid_t pid() const { return pid_; }

    // Writes all of BYTES; false when the terminal is gone.
    bool send(std::string_view bytes) const;
    void resize(int columns, int rows) const;
    // Waits up to TIMEOUTMS for output and appends what there is to INTO:
    // the bytes read, 0 when none came in time, -1 once the child has closed
    // the terminal.
    int pump(int timeoutMs, std::string& into) const;
    // True once the child has ended, with its status as waitpid gives it
    // and its resource usage; WAIT blocks until then.
    bool ended(int* status = nullptr, rusage* usage = nullptr, bool wait = false);
    // Kills the child if it still runs, and reaps it.
    void stop();

  private:
    int master_ = -1;
    pid_t pid_ = -1;
};

}  // namespace test
