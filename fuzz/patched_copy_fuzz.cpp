// The patched copy of a saved game, through the real file system.
//
// Input: byte 0 = flags (bit 0: the source is the target itself), bytes 1-2 =
// the source's length (little-endian, at most kMaxSource; fewer if the input
// runs out), then the source's bytes, then changes of three bytes each: an
// offset code (two bytes) and a value. Offsets are mostly near the source
// (including just below 0 and just past the end), sometimes raw 16-bit
// values, sometimes the 32-bit extremes.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "savegame/change_list.h"
#include "savegame/patched_copy.h"
#include "savegame/session.h"

namespace {

using savegame::TChange;

constexpr std::size_t kMaxSource = 6000;
const std::string kTarget = "new.dbs";
const std::string kSource = "game.dbs";

using fuzz_support::Require;
using fuzz_support::ScratchBase;

struct ScratchDir {
    std::string path;
    ScratchDir() {
        std::string pattern = ScratchBase() + "/patched_copy_fuzz.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
        path = pattern;
    }
    ~ScratchDir() {
        for (const std::string& name : Entries()) ::unlink((path + "/" + name).c_str());
        ::rmdir(path.c_str());
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) __builtin_trap();
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        ::closedir(dir);
        return names;
    }
};

ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    Require(static_cast<bool>(out));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Require(static_cast<bool>(in));
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::int32_t OffsetFrom(std::uint8_t lo, std::uint8_t hi, std::size_t sourceSize) {
    const auto raw = static_cast<std::uint16_t>(lo | (hi << 8));
    switch (hi >> 6) {
        case 0:
        case 1:  // near the source: -8 .. size + 7
            return static_cast<std::int32_t>(raw % (sourceSize + 16)) - 8;
        case 2:
            return static_cast<std::int16_t>(raw);
        default:
            return (lo & 1) != 0 ? std::numeric_limits<std::int32_t>::max()
                                 : std::numeric_limits<std::int32_t>::min() + lo;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool inPlace = (data[0] & 1) != 0;
    std::size_t pos = 3;
    const std::size_t wanted =
        static_cast<std::size_t>(data[1] | (data[2] << 8)) % (kMaxSource + 1);
    const std::size_t sourceSize = std::min(wanted, size - pos);
    const std::vector<std::uint8_t> source(data + pos, data + pos + sourceSize);
    pos += sourceSize;

    std::vector<TChange> changes;
    for (; pos + 3 <= size; pos += 3) {
        changes.push_back({OffsetFrom(data[pos], data[pos + 1], sourceSize), data[pos + 2]});
    }

    // The copy takes its changes in offset order, as the change list keeps them.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TChange& a, const TChange& b) { return a.Offset < b.Offset; });
    // The expected copy: of the entries for one offset the first one counts,
    // out-of-range ones none.
    std::vector<std::uint8_t> expected = source;
    std::vector<bool> patched(sourceSize, false);
    for (const TChange& change : changes) {
        if (change.Offset < 0 || static_cast<std::size_t>(change.Offset) >= sourceSize) continue;
        const auto at = static_cast<std::size_t>(change.Offset);
        if (patched[at]) continue;
        patched[at] = true;
        expected[at] = change.Value;
    }

    ScratchDir& dir = Scratch();
    const std::string targetPath = dir.path + "/" + kTarget;
    const std::string sourcePath = inPlace ? targetPath : dir.path + "/" + kSource;
    ::unlink((dir.path + "/" + kSource).c_str());
    ::unlink(targetPath.c_str());
    WriteFile(sourcePath, source);

    // The session as the editor's would be after loading, with no party
    // bytes noted. The list puts a repeated offset in front of the earlier
    // records, so recording them from the last makes the first one count.
    savegame::TSession session;
    session.SaveFileName = sourcePath;
    session.SaveFile.Assign(sourcePath);
    session.SaveFile.Reset();
    const auto record = [&] {
        session.Changes.Init();
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            session.Changes.Insert(*change);
        }
    };
    // libFuzzer's timeout timer sends SIGALRM, which the copy stops for; the
    // writer begins again a few times, and here it is asked again.
    savegame::TCopyOutcome outcome;
    do {
        record();
        outcome = savegame::WritePatchedCopyTo(session, targetPath);
    } while (outcome.step == savegame::TCopyStep::Interrupted);
    Require(outcome.ok);
    Require(outcome.error == 0);
    Require(outcome.step == savegame::TCopyStep::None);

    const std::vector<std::uint8_t> copy = ReadFile(targetPath);
    Require(copy.size() == source.size());
    Require(copy == expected);
    if (!inPlace) Require(ReadFile(sourcePath) == source);

    // Nothing but the source and the target: no temporary file left behind.
    std::set<std::string> wantedEntries{kTarget};
    if (!inPlace) wantedEntries.insert(kSource);
    Require(dir.Entries() == wantedEntries);
    return 0;
}
