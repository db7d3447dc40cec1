// bench_table: measures each figure side by side with its anchor in the same
// run and prints one table of ratios. Started by bench/run.sh, which builds
// everything and generates the saved games.
//
//   bench_table --work DIR --editor PARTYEDIT [--runs N] FILE:PARTYBASE:LABEL...
//
// FILE:PARTYBASE:LABEL are saved games from make_savegame (first name MIRELDA)
// with the party at PARTYBASE. The helper programs locate_party, patched_copy
// and trivial are taken from the directory of this program. Every time is that
// of a whole process (start, work, exit): the best wall time of N runs, and the
// median user + system time, the two sides taken in turn after one warm-up run
// each, with the page cache warm for both.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstName = "MIRELDA";
constexpr const char* kStartText = "Press Alt-X When Done";
constexpr int kQuietMs = 200;
constexpr int kStepTimeoutMs = 10000;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// The environment of this process with NAME=VALUE set (or NAME removed when
// VALUE is null), for the children.
class TEnvironment {
  public:
    TEnvironment() {
        for (char** e = environ; *e != nullptr; ++e) entries_.emplace_back(*e);
    }
    void Set(const std::string& name, const char* value) {
        std::erase_if(entries_, [&](const std::string& e) { return e.starts_with(name + "="); });
        if (value != nullptr) entries_.push_back(name + "=" + value);
    }
    std::vector<char*> Pointers() {
        std::vector<char*> out;
        for (std::string& e : entries_) out.push_back(e.data());
        out.push_back(nullptr);
        return out;
    }

  private:
    std::vector<std::string> entries_;
};

std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (std::string& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Wall time (spawn to the end of wait4) and CPU time (user + system) of a run.
struct TTime {
    double wall = 0;
    double cpu = 0;
    TTime operator+(const TTime& o) const { return {wall + o.wall, cpu + o.cpu}; }
};

double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs ARGS (looked up in PATH) with standard output to /dev/null or to the
// file CAPTURE and times it. A failing exit status ends the benchmark.
TTime TimeProcess(std::vector<std::string> args, TEnvironment& env,
                  const std::string& capture = "/dev/null", rusage* usage = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, capture.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = Argv(args);
    std::vector<char*> envp = env.Pointers();
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) Fail("cannot start " + args[0] + ": " + std::strerror(rc));
    int status = 0;
    rusage local{};
    rusage& used = usage != nullptr ? *usage : local;
    while (wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {
    }
    const Clock::time_point end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(args[0] + " failed");
    return {Seconds(start, end), CpuSeconds(used)};
}

std::string ReadAll(const fs::path& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Times two alternatives in turn: one warm-up run of each, then RUNS timed
// runs of each, A B A B ... The wall time is the best run (the one least
// disturbed by anything else on the machine), the CPU time the median.
struct TComparison {
    TTime a;
    TTime b;
};

TComparison Compare(int runs, const std::function<TTime()>& a, const std::function<TTime()>& b) {
    a();
    b();
    std::vector<double> wa, wb, ca, cb;
    for (int i = 0; i < runs; ++i) {
        const TTime x = a();
        const TTime y = b();
        wa.push_back(x.wall);
        ca.push_back(x.cpu);
        wb.push_back(y.wall);
        cb.push_back(y.cpu);
    }
    return {{*std::min_element(wa.begin(), wa.end()), Median(ca)},
            {*std::min_element(wb.begin(), wb.end()), Median(cb)}};
}

// ---------------------------------------------------------------- the pty

// The editor (or any program) on a pseudo-terminal of 80x25 opened here.
class TPty {
  public:
    TPty(const std::vector<std::string>& args, const fs::path& dir) {
        std::vector<std::string> copy = args;
        std::vector<char*> argv = Argv(copy);
        TEnvironment env;
        env.Set("TERM", "xterm-256color");
        env.Set("LANG", "C.UTF-8");
        env.Set("LC_ALL", "C.UTF-8");
        env.Set("ESCDELAY", "25");
        env.Set("NO_COLOR", nullptr);
        env.Set("COLUMNS", nullptr);
        env.Set("LINES", nullptr);
        std::vector<char*> envp = env.Pointers();
        start_ = Clock::now();
        pty_ = std::make_unique<test::TPty>(
            80, 25,
            [&] {
                if (::chdir(dir.c_str()) != 0) _exit(126);
                ::execve(argv[0], argv.data(), envp.data());
            },
            true);
        if (!pty_->started()) Fail(std::string("starting on a pty: ") + std::strerror(errno));
    }

    Clock::time_point Started() const { return start_; }
    const std::string& Output() const { return output_; }
    std::size_t Size() const { return output_.size(); }

    void Send(std::string_view keys) {
        if (!pty_->send(keys)) Fail("writing to the pty");
    }

    // Reads until the text shown since output offset FROM contains TEXT (when
    // given) and then nothing has come for QUIET ms. False on a timeout or
    // when the program ended first.
    bool WaitQuiet(std::size_t from, std::string_view text, int quietMs = kQuietMs) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
        Clock::time_point last = Clock::now();
        for (;;) {
            const bool seen = text.empty() || Visible(from).find(text) != std::string::npos;
            const Clock::time_point now = Clock::now();
            if (seen && now - last >= std::chrono::milliseconds(quietMs)) return true;
            if (now >= deadline) return false;
            const int got = Pump(quietMs);
            if (got < 0) return false;
            if (got > 0) last = Clock::now();
        }
    }

    // Reads until TEXT shows; returns the time it was seen.
    std::optional<Clock::time_point> WaitText(std::string_view text) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
        while (Visible(0).find(text) == std::string::npos) {
            if (Clock::now() >= deadline || Pump(50) < 0) return std::nullopt;
        }
        return Clock::now();
    }

    // Waits for the program to end, reading its output meanwhile; answers every
    // notice that stays up with Enter. Returns the rusage of the program.
    rusage Finish() {
        rusage usage{};
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
        Clock::time_point last = Clock::now();
        for (;;) {
            if (pty_->ended(nullptr, &usage)) {
                while (Pump(0) > 0) {
                }
                return usage;
            }
            if (Clock::now() >= deadline) Fail("the program did not end");
            const int got = Pump(50);
            if (got > 0) last = Clock::now();
            if (Clock::now() - last >= std::chrono::milliseconds(3 * kQuietMs)) {
                Send("\r");
                last = Clock::now();
            }
        }
    }

  private:
    // One poll and read: bytes read, 0 for none in time, -1 at the end.
    int Pump(int timeoutMs) { return pty_->pump(timeoutMs, output_); }

    // The output from FROM with the escape sequences taken out (and a cursor
    // movement counted as a space), enough to find a line of text in it.
    std::string Visible(std::size_t from) const {
        std::string text;
        for (std::size_t i = from; i < output_.size(); ++i) {
            const char c = output_[i];
            if (c != '\x1b') {
                text += c;
                continue;
            }
            if (i + 1 < output_.size() && output_[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < output_.size() && !(output_[j] >= 0x40 && output_[j] <= 0x7e)) ++j;
                if (j < output_.size() && (output_[j] == 'C' || output_[j] == 'H')) text += ' ';
                i = j;
            } else {
                ++i;
            }
        }
        return text;
    }

    std::unique_ptr<test::TPty> pty_;
    Clock::time_point start_;
    std::string output_;
};

// ---------------------------------------------------------------- the table

struct TRow {
    std::string what;
    std::string value;
    std::string anchor;
    double ratio;
    std::string cpuRatio;  // user + system time, ours against the anchor's
    std::string target;
    bool met;
};

std::string Ms(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1000);
    return buf;
}

std::string Text(const char* format, double value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

void PrintTable(const std::vector<TRow>& rows) {
    const std::vector<std::string> head = {"Measure",   "Value",  "Anchor", "Ratio",
                                           "CPU ratio", "Target", "Met"};
    std::vector<std::vector<std::string>> cells = {head};
    for (const TRow& r : rows) {
        cells.push_back({r.what, r.value, r.anchor, Text("%.2fx", r.ratio), r.cpuRatio, r.target,
                         r.met ? "yes" : "NO"});
    }
    std::vector<std::size_t> width(head.size(), 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i) width[i] = std::max(width[i], line[i].size());
    auto print = [&](const std::vector<std::string>& line) {
        std::string out = "|";
        for (std::size_t i = 0; i < line.size(); ++i) {
            out += " " + line[i] + std::string(width[i] - line[i].size(), ' ') + " |";
        }
        std::puts(out.c_str());
    };
    print(cells[0]);
    std::string rule = "|";
    for (const std::size_t w : width) rule += std::string(w + 2, '-') + "|";
    std::puts(rule.c_str());
    for (std::size_t i = 1; i < cells.size(); ++i) print(cells[i]);
}

struct TSaveGame {
    fs::path file;
    long base;
    std::string label;
};

struct TOptions {
    fs::path work;
    fs::path editor;
    fs::path tools;
    int runs = 9;
    std::vector<TSaveGame> games;
};

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    o.tools = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--work" || arg == "--editor" || arg == "--runs") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--work") o.work = value;
            if (arg == "--editor") o.editor = fs::absolute(value);
            if (arg == "--runs") o.runs = std::max(1, std::atoi(value.c_str()));
            continue;
        }
        const auto c1 = arg.find(':');
        const auto c2 = arg.find(':', c1 == std::string::npos ? c1 : c1 + 1);
        if (c1 == std::string::npos || c2 == std::string::npos) Fail("bad argument " + arg);
        o.games.push_back({fs::absolute(arg.substr(0, c1)),
                           std::atol(arg.substr(c1 + 1, c2 - c1 - 1).c_str()), arg.substr(c2 + 1)});
    }
    if (o.work.empty() || o.editor.empty() || o.games.empty())
        Fail("usage: bench_table --work DIR --editor PARTYEDIT [--runs N] FILE:BASE:LABEL...");
    return o;
}

// Row 1: locating and loading the party against grep finding the name.
TRow LocateRow(const TOptions& o, const TSaveGame& g) {
    TEnvironment env;
    env.Set("LC_ALL", "C");
    const std::string file = g.file.string();
    const fs::path out = o.work / "locate.out";
    const std::vector<std::string> ours = {(o.tools / "locate_party").string(), file, "mirelda"};
    const std::vector<std::string> grep = {"grep", "-F", "-b", "-o", "-m1", "-a", kFirstName, file};
    // Both must find the party where make_savegame put it.
    TimeProcess(ours, env, out.string());
    const std::string expectOurs = std::to_string(g.base) + " " + kFirstName + "\n";
    if (ReadAll(out) != expectOurs) Fail("locate_party found: " + ReadAll(out));
    TimeProcess(grep, env, out.string());
    if (ReadAll(out) != std::to_string(g.base) + ":" + kFirstName + "\n")
        Fail("grep found: " + ReadAll(out));

    const auto [a, b] = Compare(
        o.runs, [&] { return TimeProcess(ours, env); }, [&] { return TimeProcess(grep, env); });
    return {"Locate + load party, " + g.label,
            Ms(a.wall),
            Ms(b.wall) + " (grep -F -b -o -m1)",
            a.wall / b.wall,
            Text("%.2fx", a.cpu / b.cpu),
            "<= 1.5x",
            a.wall / b.wall <= 1.5};
}

// Row 2: the patched copy against cp + sync of the copy.
TRow CopyRow(const TOptions& o, const TSaveGame& g) {
    TEnvironment env;
    const fs::path dir = o.work / "copy";
    fs::create_directories(dir);
    const fs::path target = dir / "new.dbs";
    const fs::path plain = dir / "copy";
    const std::vector<std::string> ours = {(o.tools / "patched_copy").string(), g.file.string(),
                                           std::to_string(g.base), dir.string()};
    const std::vector<std::string> cp = {"cp", g.file.string(), plain.string()};
    const std::vector<std::string> sync = {"sync", plain.string()};
    // Each run writes a new file, as the first session in a directory would.
    auto runOurs = [&] {
        fs::remove(target);
        return TimeProcess(ours, env);
    };
    auto runCp = [&] {
        fs::remove(plain);
        const TTime copied = TimeProcess(cp, env);
        return copied + TimeProcess(sync, env);
    };
    const auto [a, b] = Compare(o.runs, runOurs, runCp);
    if (fs::file_size(target) != fs::file_size(g.file)) Fail("new.dbs has the wrong size");
    fs::remove(target);
    fs::remove(plain);
    return {"Patched copy (9 changes), " + g.label,
            Ms(a.wall),
            Ms(b.wall) + " (cp + sync FILE)",
            a.wall / b.wall,
            Text("%.2fx", a.cpu / b.cpu),
            "<= 1.5x",
            a.wall / b.wall <= 1.5};
}

// Row 3 and the memory row: one session of the editor on the pty.
struct TSession {
    std::size_t frameBytes = 0;
    std::size_t digitBytes = 0;
    long maxRssKiB = 0;
};

TSession RunSession(const TOptions& o, const TSaveGame& g) {
    const fs::path dir = o.work / "session";
    fs::create_directories(dir);
    fs::copy_file(g.file, dir / "party.dbs", fs::copy_options::overwrite_existing);
    TSession s;
    TPty pty({o.editor.string()}, dir);
    if (!pty.WaitQuiet(0, kStartText)) Fail("no start notice");
    s.frameBytes = pty.Size();
    std::size_t mark = pty.Size();
    pty.Send("\r");
    if (!pty.WaitQuiet(mark, "Saved Game")) Fail("no file dialog");
    mark = pty.Size();
    pty.Send("party.dbs\r");
    if (!pty.WaitQuiet(mark, "Enter First Character's Name")) Fail("no name dialog");
    mark = pty.Size();
    pty.Send(
        "mirelda\x1b"
        "d");
    if (!pty.WaitQuiet(mark, "Item")) Fail("no character screen");
    mark = pty.Size();
    pty.Send("7");
    if (!pty.WaitQuiet(mark, "")) Fail("no answer to the digit");
    s.digitBytes = pty.Size() - mark;
    if (pty.Output().find('7', mark) == std::string::npos) Fail("the digit was not echoed");
    pty.Send("\x1bx");
    const rusage usage = pty.Finish();
    s.maxRssKiB = usage.ru_maxrss;
    fs::remove_all(dir);
    return s;
}

// Start-up: exec to the start notice on the pty, against exec to exit of true.
// Best of the runs each.
TComparison StartUp(const TOptions& o) {
    const fs::path dir = o.work / "start";
    fs::create_directories(dir);
    auto editor = [&] {
        TPty pty({o.editor.string()}, dir);
        const auto seen = pty.WaitText(kStartText);
        if (!seen) Fail("no start notice");
        const TTime t{Seconds(pty.Started(), *seen), 0};
        // Enter, then Esc in the file dialog ends the program.
        pty.Send("\r");
        pty.WaitText("Saved Game");
        pty.Send("\x1b");
        pty.Finish();
        return t;
    };
    const std::string trueProgram = fs::exists("/bin/true") ? "/bin/true" : "/usr/bin/true";
    auto anchor = [&] {
        TPty pty({trueProgram}, dir);
        pty.Finish();
        return TTime{Seconds(pty.Started(), Clock::now()), 0};
    };
    return Compare(std::max(o.runs, 10), editor, anchor);
}

long TrivialRss(const TOptions& o) {
    TEnvironment env;
    rusage usage{};
    TimeProcess({(o.tools / "trivial").string()}, env, "/dev/null", &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const TOptions o = ParseOptions(argc, argv);
        fs::create_directories(o.work);
        std::vector<TRow> rows;
        for (const TSaveGame& g : o.games) {
            std::fprintf(stderr, "bench: locate %s\n", g.label.c_str());
            rows.push_back(LocateRow(o, g));
        }
        for (const TSaveGame& g : o.games) {
            std::fprintf(stderr, "bench: copy %s\n", g.label.c_str());
            rows.push_back(CopyRow(o, g));
        }
        std::fprintf(stderr, "bench: editor session on the pty\n");
        const TSession s = RunSession(o, o.games.front());
        const double digitRatio =
            static_cast<double>(s.digitBytes) / static_cast<double>(s.frameBytes);
        rows.push_back({"Bytes to the terminal for one typed digit",
                        std::to_string(s.digitBytes) + " B",
                        std::to_string(s.frameBytes) + " B (first full 80x25 frame)", digitRatio,
                        "-", "<= 64 B", s.digitBytes <= 64});
        std::fprintf(stderr, "bench: start-up\n");
        const auto [start, anchor] = StartUp(o);
        rows.push_back({"Start-up to the first frame", Ms(start.wall),
                        Ms(anchor.wall) + " (true on the same pty)", start.wall / anchor.wall, "-",
                        "< 20 ms", start.wall < 0.020});
        const long trivial = TrivialRss(o);
        rows.push_back({"Peak resident memory (session, " + o.games.front().label + ")",
                        Text("%.2f MiB", static_cast<double>(s.maxRssKiB) / 1024),
                        Text("%.2f MiB (trivial C++ program)", static_cast<double>(trivial) / 1024),
                        static_cast<double>(s.maxRssKiB) / static_cast<double>(trivial), "-",
                        "< 8 MiB", s.maxRssKiB < 8 * 1024});
        std::printf("\n");
        PrintTable(rows);
        std::printf(
            "\nTimes: best wall time of %d runs of the whole process each side (start-up: "
            "of %d), the sides taken in turn after a warm-up run each; CPU ratio: median "
            "user + system time. Page cache warm for both sides (no cache drop).\n",
            o.runs, std::max(o.runs, 10));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table: %s\n", e.what());
        return 1;
    }
}
