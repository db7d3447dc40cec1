// make_savegame: writes a synthetic saved game with a party of six, for trying
// out the editor and for the end-to-end tests.
//
//   make_savegame OUT [--size BYTES] [--offset PARTYBASE]
//                     [--names N1,N2,N3,N4,N5,N6] [--seed S] [--filler no-capitals|every-byte]
//   make_savegame --extent
//   make_savegame --help
//
// The file is random filler (by default never an upper-case letter, so the
// first name cannot turn up before the party; with every-byte, any byte
// value, as in a real saved game) with the party's character blocks from
// PARTYBASE, laid out as the editor reads them: the name in upper-case letters
// ended by a 0 byte, and every editable value, each random within its range.
// Prints the first name. --extent prints how many bytes a party takes from
// its first name on (the least --size - --offset).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/layout.h"

namespace {

using savegame::CharBlockSize;
using savegame::PartyExtent;
using savegame::PartySize;

constexpr auto kPartyExtent = static_cast<std::uint64_t>(PartyExtent);
// A name ends before the first value of the block.
constexpr auto kMaxNameLength = static_cast<std::size_t>(
    std::min_element(savegame::Screens.begin(), savegame::Screens.end(),
                     [](const auto& a, const auto& b) { return a.offset < b.offset; })
        ->offset -
    1);

struct TOptions {
    std::string out;
    std::uint64_t size = 8192;
    std::uint64_t offset = 1000;
    std::vector<std::string> names = {"MIRELDA", "TOBRAN",  "KESSANDRA",
                                      "ORVIK",   "LUNETTE", "BRAMWELL"};
    std::uint64_t seed = 1;
    bool everyByte = false;  // the filler may hold upper-case letters
};

// splitmix64: the same sequence for the same seed on every platform.
class TRandom {
  public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    unsigned Below(unsigned bound) { return static_cast<unsigned>(Next() % bound); }

  private:
    std::uint64_t state_;
};

std::uint64_t ParseNumber(std::string_view option, std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        throw std::runtime_error(std::string(option) + ": not a number: " + std::string(text));
    }
    return value;
}

std::string ParseName(std::string_view text) {
    if (text.empty() || text.size() > kMaxNameLength) {
        throw std::runtime_error("--names: each name needs 1 to " + std::to_string(kMaxNameLength) +
                                 " letters");
    }
    std::string name;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            throw std::runtime_error("--names: only the letters A-Z are allowed: " +
                                     std::string(text));
        }
        name += (c >= 'a') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

std::vector<std::string> ParseNames(std::string_view text) {
    std::vector<std::string> names;
    for (;;) {
        const std::size_t comma = text.find(',');
        names.push_back(ParseName(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (names.size() != static_cast<std::size_t>(PartySize)) {
        throw std::runtime_error("--names: give exactly " + std::to_string(PartySize) + " names");
    }
    return names;
}

constexpr std::string_view kUsage =
    "usage: make_savegame OUT [--size BYTES] [--offset PARTYBASE] "
    "[--names N1,N2,N3,N4,N5,N6] [--seed S]\n"
    "                     [--filler no-capitals|every-byte]\n"
    "       make_savegame --extent\n"
    "       make_savegame --help\n";

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            if (i + 1 >= argc) throw std::runtime_error(std::string(arg) + ": needs a value");
            const std::string_view value = argv[++i];
            if (arg == "--size") {
                options.size = ParseNumber(arg, value);
            } else if (arg == "--offset") {
                options.offset = ParseNumber(arg, value);
            } else if (arg == "--names") {
                options.names = ParseNames(value);
            } else if (arg == "--seed") {
                options.seed = ParseNumber(arg, value);
            } else if (arg == "--filler" && (value == "no-capitals" || value == "every-byte")) {
                options.everyByte = value == "every-byte";
            } else {
                throw std::runtime_error("unknown option " + std::string(arg));
            }
        } else if (options.out.empty()) {
            options.out = arg;
        } else {
            throw std::runtime_error("more than one output file given");
        }
    }
    if (options.out.empty()) throw std::runtime_error("no output file given");
    if (options.offset > options.size || options.size - options.offset < kPartyExtent) {
        throw std::runtime_error("the party does not fit: --size must be at least --offset + " +
                                 std::to_string(kPartyExtent));
    }
    return options;
}

std::vector<unsigned char> MakeSaveGame(const TOptions& options) {
    TRandom random(options.seed);
    std::vector<unsigned char> bytes(options.size);
    for (unsigned char& b : bytes) {
        const auto value = static_cast<unsigned char>(random.Next());
        const bool capital = value >= 'A' && value <= 'Z';
        b = capital && !options.everyByte ? static_cast<unsigned char>(value | 0x80) : value;
    }
    for (int i = 0; i < PartySize; ++i) {
        unsigned char* block = bytes.data() + options.offset +
                               static_cast<std::uint64_t>(CharBlockSize) * static_cast<unsigned>(i);
        const std::string& name = options.names[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < name.size(); ++k)
            block[k] = static_cast<unsigned char>(name[k]);
        block[name.size()] = 0;
        for (const savegame::TScreenLayout& group : savegame::Screens) {
            for (int k = 0; k < group.count; ++k) {
                block[group.offset + k * group.stride] = static_cast<unsigned char>(
                    random.Below(static_cast<unsigned>(group.maximum) + 1));
            }
        }
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (AsksForHelp(argc, argv)) {
            std::cout << "make_savegame: writes a synthetic saved game with a party of six and "
                         "prints the first name.\n"
                      << kUsage;
            return 0;
        }
        if (argc == 2 && std::string_view(argv[1]) == "--extent") {
            std::cout << kPartyExtent << '\n';
            return 0;
        }
        const TOptions options = ParseOptions(argc, argv);
        WriteFile(options.out, MakeSaveGame(options));
        std::cout << options.names.front() << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_savegame: " << e.what() << '\n' << kUsage;
        return 1;
    }
}
