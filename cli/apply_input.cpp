/*
 * Reads apply's input as raw bytes up to a bound and turns those bytes into UTF-8 text. The
 * byte-order mark alone picks the decoding: UTF-16 is converted unit by unit and refused at its
 * first fault, while everything else keeps its bytes. Failures leave as TCliError with the input's
 * name in front, so the decoding step has to be given the name to show.
 */
#include "cli/apply_input.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "text/utf8.h"

namespace cli {

namespace {

[[noreturn]] void RefuseUtf16(const std::string& where, std::size_t offset,
                              const std::string& problem) {
    throw TCliError(kExitBadChange,
                    where + ": not UTF-16: " + problem + " at byte " + std::to_string(offset));
}

// UTF-16 from BYTES (after the byte-order mark) to UTF-8.
std::string FromUtf16(std::string_view bytes, bool bigEndian, const std::string& where) {
    // The caller has cut the mark off, so it is added back to make the offsets in messages count
    // from the start of the input.
    constexpr std::size_t kMark = 2;
    if (bytes.size() % 2 != 0) RefuseUtf16(where, kMark + bytes.size() - 1, "an odd byte");
    // Reads two bytes at AT; the even size checked above keeps the second one in range.
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        const char32_t c = unit(at);
        if (c >= 0xDC00 && c <= 0xDFFF) RefuseUtf16(where, kMark + at, "a lone low surrogate");
        if (c < 0xD800 || c > 0xDBFF) {
            utf8::appendChar(text, c);
            continue;
        }
        // At the end of the text 0 stands for the missing unit; it lies outside the low range, so
        // the high surrogate is refused as lone.
        const char32_t low = at + 2 < bytes.size() ? unit(at + 2) : 0;
        if (low < 0xDC00 || low > 0xDFFF) RefuseUtf16(where, kMark + at, "a lone high surrogate");
        // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        utf8::appendChar(text, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        // Together with the loop's own step this passes both units of the pair.
        at += 2;
    }
    return text;
}

}  // namespace

std::string InputName(const std::string& input) { return input == "-" ? "standard input" : input; }

std::string ReadApplyInput(const std::string& input) {
    // A result longer than the bound says there was more: reading stops there.
    std::string bytes;
    const int r = input == "-" ? rt::ReadStandardInput(kMaxApplyInput, bytes)
                               : rt::ReadWholeFile(input, kMaxApplyInput, bytes);
    if (r < 0) {
        throw TCliError(kExitNoInput,
                        InputName(input) + ": cannot be read: " + rt::DescribeErrno(-r));
    }
    if (bytes.size() > kMaxApplyInput) {
        throw TCliError(kExitBadChange, InputName(input) + ": larger than " +
                                            std::to_string(kMaxApplyInput / (1024 * 1024)) +
                                            " MiB, more than a party's document");
    }
    return bytes;
}

std::string DecodeApplyInput(std::string_view bytes, const std::string& where) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false, where);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true, where);
    return std::string(bytes);
}

}  // namespace cli
