/*
 * Runs child processes to completion and compares two timings in pairs. TimeProcess spawns a
 * program with the variables held by TEnvironment, waits for it and returns its wall time,
 * throwing through Fail when the run goes wrong. ComparePaired calls two timing functions in turn
 * and reduces their samples with Median.
 */
#include "bench/process_timing.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace bench {

TEnvironment::TEnvironment() {
    for (char** e = environ; *e != nullptr; ++e) entries_.emplace_back(*e);
}

void TEnvironment::Set(const std::string& name, const char* value) {
    // The "=" in the prefix keeps setting LC from also removing LC_ALL.
    std::erase_if(entries_, [&](const std::string& e) { return e.starts_with(name + "="); });
    if (value != nullptr) entries_.push_back(name + "=" + value);
}

// The pointers refer into entries_, so they hold only until the next Set or the end of this
// object.
std::vector<char*> TEnvironment::Pointers() {
    std::vector<char*> out;
    for (std::string& e : entries_) out.push_back(e.data());
    out.push_back(nullptr);
    return out;
}

std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

double TimeProcess(std::vector<std::string> args, TEnvironment& env, const std::string& capture,
                   rusage* usage, const std::vector<int>& ok) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = Argv(args);
    std::vector<char*> envp = env.Pointers();
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) Fail("cannot start " + args[0] + ": " + std::strerror(rc));
    int status = 0;
    rusage local{};
    // A signal can interrupt the wait before the child ends; only then is it repeated.
    while (wait4(pid, &status, 0, usage != nullptr ? usage : &local) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    // A child killed by a signal has no exit status and counts as failed.
    if (!WIFEXITED(status) || std::find(ok.begin(), ok.end(), WEXITSTATUS(status)) == ok.end()) {
        Fail(args[0] + " failed");
    }
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) return 0;
    // An even count averages the middle two: 1, 2, 4, 10 gives 3.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TPaired ComparePaired(int runs, const std::function<double()>& ours,
                      const std::function<double()>& anchor) {
    // These warm-up results are dropped.
    ours();
    anchor();
    std::vector<double> a, b, ratios;
    for (int i = 0; i < runs; ++i) {
        a.push_back(ours());
        b.push_back(anchor());
        ratios.push_back(a.back() / b.back());
    }
    // Needs at least one run, since the minimum and maximum of an empty list cannot be
    // dereferenced.
    return {Median(a), Median(b), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end())};
}

}  // namespace bench
