// make_savegame: writes a synthetic saved game with a party of six, for trying
// out the editor and for the end-to-end tests.
//
//   make_savegame OUT [--size BYTES] [--offset PARTYBASE]
//                     [--names N1,N2,N3,N4,N5,N6] [--seed S]
//
// The file is random filler (never an upper-case letter, so the first name
// cannot turn up before the party) with six character blocks 584 bytes apart
// from PARTYBASE: the name in upper-case letters ended by a 0 byte, and the 51
// editable values, each random within its range. Prints the first name.

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPartySize = 6;
constexpr std::uint64_t kBlockSize = 584;
constexpr std::uint64_t kPartyExtent = 5 * kBlockSize + 409;  // up to the last lore skill
constexpr std::size_t kMaxNameLength = 183;                   // the items start at 184

// An editable range of a character block: COUNT values from OFFSET, 0..MAX.
struct TValueRange {
    std::size_t offset;
    std::size_t count;
    std::size_t stride;
    unsigned max;
};

constexpr TValueRange kRanges[] = {
    {184, 10, 12, 255},  // items
    {368, 8, 1, 20},     // attributes
    {376, 10, 1, 100},   // weapon skills
    {386, 8, 1, 100},    // general skills
    {394, 6, 1, 100},    // special skills
    {400, 9, 1, 100},    // lore skills
};

struct TOptions {
    std::string out;
    std::uint64_t size = 8192;
    std::uint64_t offset = 1000;
    std::vector<std::string> names = {"MIRELDA", "TOBRAN",  "KESSANDRA",
                                      "ORVIK",   "LUNETTE", "BRAMWELL"};
    std::uint64_t seed = 1;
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
        throw std::runtime_error("--names: each name needs 1 to 183 letters");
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
    if (names.size() != kPartySize) throw std::runtime_error("--names: give exactly six names");
    return names;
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
        b = (value >= 'A' && value <= 'Z') ? static_cast<unsigned char>(value | 0x80) : value;
    }
    for (int i = 0; i < kPartySize; ++i) {
        unsigned char* block =
            bytes.data() + options.offset + kBlockSize * static_cast<unsigned>(i);
        const std::string& name = options.names[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < name.size(); ++k)
            block[k] = static_cast<unsigned char>(name[k]);
        block[name.size()] = 0;
        for (const TValueRange& range : kRanges) {
            for (std::size_t k = 0; k < range.count; ++k) {
                block[range.offset + k * range.stride] =
                    static_cast<unsigned char>(random.Below(range.max + 1));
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
        const TOptions options = ParseOptions(argc, argv);
        WriteFile(options.out, MakeSaveGame(options));
        std::cout << options.names.front() << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_savegame: " << e.what() << '\n'
                  << "usage: make_savegame OUT [--size BYTES] [--offset PARTYBASE] "
                     "[--names N1,N2,N3,N4,N5,N6] [--seed S]\n";
        return 1;
    }
}
