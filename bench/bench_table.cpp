// bench_table: measures each figure side by side with its anchor in the same
// run and prints one table. Started by bench/run.sh, which builds everything
// and generates the saved games.
//
//   bench_table --work DIR --editor PARTYEDIT [--shared-editor PARTYEDIT]
//               [--runs N] [--worst FILE] [--copy-only FILE:BASE:LABEL]...
//               FILE:PARTYBASE:LABEL...
//
// FILE:PARTYBASE:LABEL are saved games from make_savegame (first name MIRELDA)
// with the party at PARTYBASE. --worst is a file of nothing but "A" for the
// worst-case scan; --copy-only games (e.g. on a file system that shares
// blocks) get copy rows only. The helpers locate_party, memchr_floor and
// patched_copy are taken from the directory of this program.
//
// Every time is that of a whole process (start, work, exit), ours and the
// anchor's taken in turn on the same warm files; each ratio is the median of
// the ratios of the pairs, with their minimum and maximum.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/process_timing.h"
#include "bench/term_session.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

constexpr const char* kFirstName = "MIRELDA";
constexpr const char* kStartText = "Press Alt-X When Done";

struct TRow {
    std::string what;
    std::string ours;
    std::string anchor;
    std::string ratio;
    std::string range;
    std::string target;
    std::string met;
};

std::string Format(const char* format, double value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::string Ms(double seconds) { return Format("%.2f ms", seconds * 1000); }
std::string Ratio(double r) { return Format("%.2fx", r); }

// The least and the greatest of RATIOS, as the times' rows give them.
std::string Spread(const std::vector<double>& ratios) {
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return Ratio(*low) + " - " + Ratio(*high);
}
std::string Verdict(bool met) { return met ? "yes" : "NO"; }

// A row from paired times against a ratio target (none when TARGET <= 0).
TRow TimedRow(const std::string& what, const TPaired& p, const std::string& anchor, double target) {
    return {what,
            Ms(p.ours),
            Ms(p.anchor) + " (" + anchor + ")",
            Ratio(p.ratio),
            Ratio(p.low) + " - " + Ratio(p.high),
            target > 0 ? "<= " + Ratio(target) : "-",
            target > 0 ? Verdict(p.ratio <= target) : "-"};
}

void PrintTable(const std::vector<TRow>& rows) {
    const std::vector<std::string> head = {"Measure",   "Ours",   "Anchor", "Ratio (median)",
                                           "Min - max", "Target", "Met"};
    std::vector<std::vector<std::string>> cells = {head};
    for (const TRow& r : rows)
        cells.push_back({r.what, r.ours, r.anchor, r.ratio, r.range, r.target, r.met});
    std::vector<std::size_t> width(head.size(), 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i) width[i] = std::max(width[i], line[i].size());
    auto print = [&](const std::vector<std::string>& line) {
        std::string out = "|";
        for (std::size_t i = 0; i < line.size(); ++i)
            out += " " + line[i] + std::string(width[i] - line[i].size(), ' ') + " |";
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
    long mib() const { return static_cast<long>(fs::file_size(file) >> 20); }
};

struct TOptions {
    fs::path work;
    fs::path editor;
    fs::path sharedEditor;
    fs::path tools;
    fs::path worst;
    int runs = 9;
    std::vector<TSaveGame> games;
    std::vector<TSaveGame> copyOnly;
    // The saved game of the terminal session (the demo's sample); the first
    // of GAMES when none is given.
    std::optional<TSaveGame> sample;
    // The parts of the table to measure (locate, show, worst, search, copy,
    // set, terminal, start, parties); all when empty.
    std::set<std::string> only;

    bool Measures(const std::string& part) const { return only.empty() || only.contains(part); }
    const TSaveGame& Sample() const { return sample ? *sample : games.front(); }
};

TSaveGame ParseGame(const std::string& arg) {
    const auto c1 = arg.find(':');
    const auto c2 = arg.find(':', c1 == std::string::npos ? c1 : c1 + 1);
    if (c1 == std::string::npos || c2 == std::string::npos) Fail("bad argument " + arg);
    return {fs::absolute(arg.substr(0, c1)), std::atol(arg.substr(c1 + 1, c2 - c1 - 1).c_str()),
            arg.substr(c2 + 1)};
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    o.tools = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--work")
                o.work = value;
            else if (arg == "--editor")
                o.editor = fs::absolute(value);
            else if (arg == "--shared-editor")
                o.sharedEditor = fs::absolute(value);
            else if (arg == "--worst")
                o.worst = fs::absolute(value);
            else if (arg == "--runs")
                o.runs = std::max(1, std::atoi(value.c_str()));
            else if (arg == "--copy-only")
                o.copyOnly.push_back(ParseGame(value));
            else if (arg == "--sample")
                o.sample = ParseGame(value);
            else if (arg == "--only")
                for (std::size_t b = 0, e = 0; b <= value.size(); b = e + 1) {
                    e = std::min(value.find(',', b), value.size());
                    o.only.insert(value.substr(b, e - b));
                }
            else
                Fail("unknown option " + arg);
            continue;
        }
        o.games.push_back(ParseGame(arg));
    }
    if (o.work.empty() || o.editor.empty() || o.games.empty())
        Fail(
            "usage: bench_table --work DIR --editor PARTYEDIT [--runs N] [--sample FILE:BASE:LABEL]"
            " [--only PART,...] FILE:BASE:LABEL...");
    return o;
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

std::vector<std::string> Grep(const std::string& needle, const std::string& file) {
    return {"grep", "-F", "-b", "-o", "-a", "-m1", needle, file};
}

std::vector<std::string> Rg(const std::string& needle, const std::string& file) {
    return {"rg", "-F", "-b", "-o", "-a", "-m1", needle, file};
}

// Locating and loading the party against grep and ripgrep finding the name,
// and against the floor: the file mapped and memchr for the first letter
// (memchr_floor).
std::vector<TRow> LocateRows(const TOptions& o, const TSaveGame& g) {
    TEnvironment env;
    env.Set("LC_ALL", "C");
    const std::string file = g.file.string();
    const fs::path out = o.work / "locate.out";
    const std::vector<std::string> ours = {(o.tools / "locate_party").string(), file, "mirelda"};
    const std::vector<std::string> floor = {(o.tools / "memchr_floor").string(), file, kFirstName};
    const auto grep = Grep(kFirstName, file);
    const auto rg = Rg(kFirstName, file);
    // Each must find the party where make_savegame put it.
    const std::string base = std::to_string(g.base);
    const std::pair<const std::vector<std::string>*, std::string> expected[] = {
        {&ours, base + " " + kFirstName + "\n"},
        {&grep, base + ":" + kFirstName + "\n"},
        {&rg, base + ":" + kFirstName + "\n"},
        {&floor, base + "\n"}};
    for (const auto& [args, want] : expected) {
        TimeProcess(*args, env, out.string());
        if (ReadAll(out) != want) Fail(args->front() + " found: " + ReadAll(out));
    }
    // Short runs are the noisiest: more pairs for the smaller files.
    const int pairs = o.runs * static_cast<int>(std::clamp(256 / std::max(1L, g.mib()), 1L, 9L));
    auto run = [&](const std::vector<std::string>& args) {
        return [&] { return TimeProcess(args, env); };
    };
    const TPaired p = ComparePaired(pairs, run(ours), run(grep));
    const TPaired r = ComparePaired(pairs, run(ours), run(rg));
    const TPaired f = ComparePaired(pairs, run(ours), run(floor));
    const std::string what = "Locate + load party, " + g.label;
    return {TimedRow(what, p, "grep -F -b -o -a -m1", g.mib() >= 64 ? 0.7 : 1.0),
            TimedRow(what, r, "rg -F -b -o -a -m1", 1.0),
            TimedRow(what, f, "floor: mmap + memchr", g.mib() >= 256 ? 1.1 : 0)};
}

// The whole command, partyedit show (start, locate, load, print the table,
// exit), against grep finding the name.
TRow ShowRow(const TOptions& o, const TSaveGame& g) {
    TEnvironment env;
    env.Set("LC_ALL", "C");
    const std::vector<std::string> ours = {o.editor.string(), "show", g.file.string(), "mirelda"};
    const auto grep = Grep(kFirstName, g.file.string());
    const int pairs = o.runs * static_cast<int>(std::clamp(256 / std::max(1L, g.mib()), 1L, 9L));
    const TPaired p = ComparePaired(
        pairs, [&] { return TimeProcess(ours, env); }, [&] { return TimeProcess(grep, env); });
    return TimedRow("partyedit show, " + g.label, p, "grep -F -b -o -a -m1", 1.0);
}

// The worst case of a search: a file of "A" and a name it almost holds
// everywhere, against ripgrep. Neither side finds it.
TRow WorstRow(const TOptions& o, const std::string& needle) {
    TEnvironment env;
    env.Set("LC_ALL", "C");
    const std::string file = o.worst.string();
    const std::vector<std::string> ours = {(o.tools / "locate_party").string(), file, needle};
    const auto rg = Rg(needle, file);
    const TPaired p = ComparePaired(
        std::max(3, o.runs / 3), [&] { return TimeProcess(ours, env, "/dev/null", nullptr, {1}); },
        [&] { return TimeProcess(rg, env, "/dev/null", nullptr, {1}); });
    const long mib = static_cast<long>(fs::file_size(o.worst) >> 20);
    return TimedRow("Worst-case scan, " + std::to_string(mib) + "MiB of A, " + needle, p,
                    "rg -F -b -o -a -m1", 1.0);
}

// The search over the table of names and fillers (search_table, in memory),
// against one pass of memchr over as many bytes: a row for each filler, with
// its slowest name, the range over the names it timed, and the target of
// twice the pass.
std::vector<TRow> SearchTableRows(const TOptions& o, long mib) {
    TEnvironment env;
    const fs::path out = o.work / "search_table.out";
    TimeProcess({(o.tools / "search_table").string(), std::to_string(mib)}, env, out.string());
    struct TWorst {
        std::string name;
        double ours = 0, floor = 0, ratio = 0, low = 1e9;
    };
    std::vector<std::pair<std::string, TWorst>> fillers;
    const std::string text = ReadAll(out);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::vector<std::string> cells;
        for (std::size_t c = at; c <= end;) {
            const std::size_t tab = std::min(text.find('\t', c), end);
            cells.push_back(text.substr(c, tab - c));
            c = tab + 1;
        }
        at = end + 1;
        if (cells.size() < 6) continue;
        if (fillers.empty() || fillers.back().first != cells[0]) fillers.push_back({cells[0], {}});
        const double ratio = std::atof(cells[4].c_str());
        if (ratio <= 0) continue;  // found early: not timed
        TWorst& w = fillers.back().second;
        w.low = std::min(w.low, ratio);
        if (ratio > w.ratio) {
            w = {cells[1], std::atof(cells[2].c_str()), std::atof(cells[3].c_str()), ratio, w.low};
        }
    }
    if (fillers.empty()) Fail("search_table printed nothing");
    std::vector<TRow> rows;
    for (const auto& [filler, w] : fillers) {
        const std::string name = w.name.size() > 24 ? w.name.substr(0, 21) + "..." : w.name;
        rows.push_back({"Search table, " + std::to_string(mib) + "MiB, " + filler +
                            " (slowest: " + name + ", " + std::to_string(w.name.size()) + ")",
                        Ms(w.ours), Ms(w.floor) + " (floor: memchr pass, in memory)",
                        Ratio(w.ratio), Ratio(w.low) + " - " + Ratio(w.ratio), "<= 2.00x",
                        Verdict(w.ratio <= 2.0)});
    }
    return rows;
}

// partyedit parties walking the whole file against a read loop over it
// (read_floor: read(2) into one buffer of 1 MiB).
TRow PartiesRow(const TOptions& o, const fs::path& file, const std::string& label, double target) {
    TEnvironment env;
    const std::vector<std::string> ours = {o.editor.string(), "parties", file.string()};
    const std::vector<std::string> floor = {(o.tools / "read_floor").string(), file.string()};
    const TPaired p = ComparePaired(
        std::max(3, o.runs / 2), [&] { return TimeProcess(ours, env); },
        [&] { return TimeProcess(floor, env); });
    return TimedRow("partyedit parties, " + label, p, "floor: read loop, 1 MiB buffer", target);
}

// The nine changes partyedit set makes in the bench: an item and a value of
// every character.
const std::vector<std::string> kSetChanges = {"1.Strength=18", "1.Item3=200",   "3.Strength=17",
                                              "3.Item3=9",     "6.Strength=12", "6.Item3=7",
                                              "2.Strength=11", "4.Strength=10", "5.Strength=9"};

// The anchor of the copy rows: cp of FILE to a fresh PLAIN, then sync of it.
double CopyAndSync(const fs::path& file, const fs::path& plain, TEnvironment& env) {
    fs::remove(plain);
    return TimeProcess({"cp", file.string(), plain.string()}, env) +
           TimeProcess({"sync", plain.string()}, env);
}

// partyedit set itself (start, locate, load, the copy with its sync and
// read-back, the rename) against cp + sync, each writing a fresh file
// beside the saved game.
TRow SetRow(const TOptions& o, const TSaveGame& g) {
    TEnvironment env;
    const fs::path dir = g.file.parent_path() / "set";
    fs::create_directories(dir);
    const fs::path target = dir / "new.dbs";
    const fs::path plain = dir / "copy";
    std::vector<std::string> ours = {o.editor.string(), "set", g.file.string(), "mirelda"};
    ours.insert(ours.end(), kSetChanges.begin(), kSetChanges.end());
    ours.insert(ours.end(), {"-o", target.string()});
    auto runOurs = [&] {
        fs::remove(target);
        return TimeProcess(ours, env);
    };
    auto runCp = [&] { return CopyAndSync(g.file, plain, env); };
    const TPaired p = ComparePaired(o.runs, runOurs, runCp);
    if (fs::file_size(target) != fs::file_size(g.file)) Fail("set wrote the wrong size");
    fs::remove_all(dir);
    return TimedRow("partyedit set (9 changes, read back), " + g.label, p, "cp + sync", 1.0);
}

// The patched copy against cp + sync and against dd conv=fsync, each writing
// a fresh file beside the saved game.
std::vector<TRow> CopyRows(const TOptions& o, const TSaveGame& g, const std::string& where) {
    TEnvironment env;
    const fs::path dir = g.file.parent_path() / "copy";
    fs::create_directories(dir);
    const fs::path target = dir / "new.dbs";
    const fs::path plain = dir / "copy";
    const std::vector<std::string> ours = {(o.tools / "patched_copy").string(), g.file.string(),
                                           std::to_string(g.base), dir.string()};
    auto runOurs = [&] {
        fs::remove(target);
        return TimeProcess(ours, env);
    };
    auto runCp = [&] { return CopyAndSync(g.file, plain, env); };
    auto runDd = [&] {
        fs::remove(plain);
        return TimeProcess({"dd", "if=" + g.file.string(), "of=" + plain.string(), "bs=128K",
                            "conv=fsync", "status=none"},
                           env);
    };
    const TPaired cp = ComparePaired(o.runs, runOurs, runCp);
    if (fs::file_size(target) != fs::file_size(g.file)) Fail("new.dbs has the wrong size");
    const TPaired dd = ComparePaired(o.runs, runOurs, runDd);
    fs::remove_all(dir);
    const std::string what = "Patched copy (9 changes), " + g.label + where;
    return {TimedRow(what, cp, "cp + sync", 1.0), TimedRow(what, dd, "dd bs=128K conv=fsync", 0)};
}

// ---------------------------------------------------------------- terminal

// Sessions of each, in turn, for the peak resident size.
constexpr int kSessions = 7;

// What one session shows: bytes per step, and the peak resident size.
struct TBytes {
    std::size_t frame = 0;
    std::size_t firstDigit = 0;
    std::size_t digit = 0;
    std::size_t nextField = 0;
    std::size_t screenChange = 0;
    long maxRssKiB = 0;
};

// The editor: start notice, file and name dialogs, screen 1; then Tab, F5
// (screen 2) and F6 (back) without edits, two digits into the first field,
// Alt-X (the change is recorded and new.dbs written).
TBytes EditorSession(const TOptions& o, const TSaveGame& g) {
    const fs::path dir = o.work / "session";
    fs::create_directories(dir);
    fs::copy_file(g.file, dir / "party.dbs", fs::copy_options::overwrite_existing);
    TBytes b;
    TTermSession s({o.editor.string()}, dir);
    if (!s.WaitQuiet(0, kStartText)) Fail("no start notice");
    b.frame = s.Size();
    s.BytesFor("\r", "Saved Game");
    s.BytesFor("party.dbs\r", "Enter First Character's Name");
    s.BytesFor(
        "mirelda\x1b"
        "d",
        "Item");
    b.nextField = s.BytesFor("\t");
    b.screenChange = s.BytesFor("\x1b[15~", "Strength");
    s.BytesFor("\x1b[17~", "Item");
    b.firstDigit = s.BytesFor("7");
    b.digit = s.BytesFor("8");
    s.Send(
        "\x1b"
        "x");
    b.maxRssKiB = s.Finish().ru_maxrss;
    if (!fs::exists(dir / "new.dbs")) Fail("the editor wrote no new.dbs");
    fs::remove_all(dir);
    return b;
}

// A form of ten fields of three digits, twice (Enter on the first shows the second).
std::vector<std::string> DialogForm() {
    std::vector<std::string> args = {"dialog", "--form", "Values", "20", "50", "10"};
    for (int i = 1; i <= 10; ++i) {
        for (const std::string& a :
             {std::to_string(i) + ".", std::to_string(i), std::string("1"), std::string("123"),
              std::to_string(i), std::string("6"), std::string("8"), std::string("8")})
            args.push_back(a);
    }
    std::vector<std::string> twice = args;
    twice.push_back("--and-widget");
    twice.insert(twice.end(), args.begin() + 1, args.end());
    twice[twice.size() - args.size() + 2] = "Others";
    return twice;
}

TBytes DialogSession(const TOptions& o) {
    TBytes b;
    TTermSession s(DialogForm(), o.work);
    if (!s.WaitQuiet(0, "Values")) Fail("dialog showed no form");
    b.frame = s.Size();
    b.firstDigit = s.BytesFor("7");
    b.digit = s.BytesFor("8");
    b.nextField = s.BytesFor("\x1bOB");
    b.screenChange = s.BytesFor("\r", "10.");
    s.Send("\r");
    b.maxRssKiB = s.Finish().ru_maxrss;
    return b;
}

std::vector<TRow> TerminalRows(const TBytes& ours, const TBytes& dialog) {
    auto row = [](const std::string& what, std::size_t a, std::size_t b, const std::string& how,
                  const std::string& target, const std::string& met) {
        return TRow{what,
                    std::to_string(a) + " B",
                    std::to_string(b) + " B (" + how + ")",
                    Ratio(static_cast<double>(a) / static_cast<double>(b)),
                    "-",
                    target,
                    met};
    };
    const bool digitMet = ours.digit <= dialog.digit && ours.digit <= 25;
    return {
        row("Bytes for one typed digit", ours.digit, dialog.digit, "dialog --form, a digit",
            "<= dialog's, <= 25 B", Verdict(digitMet)),
        row("Bytes for the first digit (replaces the text)", ours.firstDigit, dialog.firstDigit,
            "dialog --form, first digit", "-", "-"),
        row("Bytes for Tab to the next field", ours.nextField, dialog.nextField,
            "dialog --form, Down", "<= 110 B", Verdict(ours.nextField <= 110)),
        row("Bytes for a screen change (F5)", ours.screenChange, dialog.screenChange,
            "dialog, the next form", "-", "-"),
        row("Bytes of the first frame", ours.frame, dialog.frame, "dialog --form", "-", "-"),
    };
}

// Exec to the start notice's text on the pty, against dialog --msgbox with
// the same text.
TPaired StartUp(const TOptions& o, const fs::path& editor) {
    const fs::path dir = o.work / "start";
    fs::create_directories(dir);
    auto ours = [&] {
        TTermSession s({editor.string()}, dir);
        const auto seen = s.WaitText(kStartText);
        if (!seen) Fail("no start notice");
        const double t = std::chrono::duration<double>(*seen - s.Started()).count();
        s.Send("\r");
        s.WaitText("Saved Game");
        s.Send("\x1b");
        s.Finish();
        return t;
    };
    auto anchor = [&] {
        TTermSession s({"dialog", "--msgbox", kStartText, "7", "40"}, dir);
        const auto seen = s.WaitText(kStartText);
        if (!seen) Fail("dialog showed no box");
        const double t = std::chrono::duration<double>(*seen - s.Started()).count();
        s.Send("\r");
        s.Finish();
        return t;
    };
    return ComparePaired(std::max(o.runs, 15), ours, anchor);
}

std::string MiB(long kib) { return Format("%.2f MiB", static_cast<double>(kib) / 1024); }

// partyedit parties walks the whole file, whatever its size: its peak resident
// memory, once each place has been printed, against 8 MiB.
TRow PartiesMemoryRow(const TOptions& o, const fs::path& file, const std::string& label) {
    TEnvironment env;
    rusage usage{};
    const double seconds = TimeProcess({o.editor.string(), "parties", file.string()}, env,
                                       "/dev/null", &usage, {0, 1});
    return {"Peak resident memory (parties, " + label + ")",
            MiB(usage.ru_maxrss),
            Ms(seconds) + " (one run)",
            "-",
            "-",
            "<= 8 MiB",
            Verdict(usage.ru_maxrss <= 8 * 1024)};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const TOptions o = ParseOptions(argc, argv);
        fs::create_directories(o.work);
        std::vector<TRow> rows;
        if (o.Measures("locate")) {
            for (const TSaveGame& g : o.games) {
                std::fprintf(stderr, "bench: locate %s\n", g.label.c_str());
                for (TRow& r : LocateRows(o, g)) rows.push_back(r);
            }
        }
        if (o.Measures("show")) {
            std::fprintf(stderr, "bench: show\n");
            rows.push_back(ShowRow(o, o.games.front()));
        }
        if (!o.worst.empty() && o.Measures("worst")) {
            std::fprintf(stderr, "bench: worst-case scan\n");
            rows.push_back(WorstRow(o, "AAAAAAAAAAAAAAAAAAAAB"));
            rows.push_back(WorstRow(o, "AAAAAAAAAABAAAAAAAAA"));
        }
        if (o.Measures("search")) {
            std::fprintf(stderr, "bench: search table\n");
            for (TRow& r : SearchTableRows(o, 256)) rows.push_back(r);
        }
        if (o.Measures("copy")) {
            for (const TSaveGame& g : o.games) {
                if (g.label.find("every-byte") != std::string::npos)
                    continue;  // same bytes to copy
                std::fprintf(stderr, "bench: copy %s\n", g.label.c_str());
                for (TRow& r : CopyRows(o, g, "")) rows.push_back(r);
            }
            for (const TSaveGame& g : o.copyOnly) {
                std::fprintf(stderr, "bench: copy %s\n", g.label.c_str());
                for (TRow& r : CopyRows(o, g, "")) rows.push_back(r);
            }
        }
        if (o.Measures("set")) {
            for (const TSaveGame& g : o.games) {
                if (g.label.find("every-byte") != std::string::npos || g.mib() < 64) continue;
                std::fprintf(stderr, "bench: set %s\n", g.label.c_str());
                rows.push_back(SetRow(o, g));
            }
        }
        if (o.Measures("terminal")) {
            std::fprintf(stderr, "bench: terminal sessions\n");
            // The bytes are the same in every session; the peak is not: where
            // the randomised addresses put the pages a session touches
            // decides how many of their neighbours the kernel maps along. So
            // the peak is the median of sessions taken in turn.
            const TBytes ours = EditorSession(o, o.Sample());
            const TBytes dialog = DialogSession(o);
            std::vector<double> ourPeaks = {static_cast<double>(ours.maxRssKiB)};
            std::vector<double> dialogPeaks = {static_cast<double>(dialog.maxRssKiB)};
            std::vector<double> ratios = {ourPeaks.back() / dialogPeaks.back()};
            for (int i = 1; i < kSessions; ++i) {
                ourPeaks.push_back(static_cast<double>(EditorSession(o, o.Sample()).maxRssKiB));
                dialogPeaks.push_back(static_cast<double>(DialogSession(o).maxRssKiB));
                ratios.push_back(ourPeaks.back() / dialogPeaks.back());
            }
            for (TRow& r : TerminalRows(ours, dialog)) rows.push_back(r);
            const double ourPeak = Median(ourPeaks);
            const double dialogPeak = Median(dialogPeaks);
            rows.push_back({"Peak resident memory (session, " + o.Sample().label + ")",
                            MiB(static_cast<long>(ourPeak)),
                            MiB(static_cast<long>(dialogPeak)) + " (dialog --form session)",
                            Ratio(Median(ratios)), Spread(ratios), "<= dialog's",
                            Verdict(Median(ratios) <= 1.0)});
        }
        if (o.Measures("start")) {
            std::fprintf(stderr, "bench: start-up\n");
            rows.push_back(TimedRow("Start-up to the first frame", StartUp(o, o.editor),
                                    "dialog --msgbox", 0.9));
            if (!o.sharedEditor.empty()) {
                rows.push_back(TimedRow("Start-up, shared libstdc++ (distribution build)",
                                        StartUp(o, o.sharedEditor), "dialog --msgbox", 0));
            }
        }
        if (o.Measures("parties")) {
            std::fprintf(stderr, "bench: parties\n");
            rows.push_back(PartiesRow(o, o.games.back().file, o.games.back().label, 1.5));
            if (!o.worst.empty()) rows.push_back(PartiesRow(o, o.worst, "worst-case file", 2.0));
            rows.push_back(PartiesMemoryRow(o, o.games.back().file, o.games.back().label));
            if (!o.worst.empty()) rows.push_back(PartiesMemoryRow(o, o.worst, "worst-case file"));
        }
        std::printf("\n");
        PrintTable(rows);
        std::printf(
            "\nMemory of the sessions: medians of %d in turn. Times: medians of %d pairs of "
            "whole-process runs (start-up: %d; locating in files "
            "under 256 MiB: up to 9 times as many), ours and the "
            "anchor in turn after a warm-up run each, page cache warm; the ratio is the median "
            "of the pairs' ratios, with their minimum and maximum.\n",
            kSessions, o.runs, std::max(o.runs, 15));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table: %s\n", e.what());
        return 1;
    }
}
