#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Reads to the end into BYTES, at most LIMIT bytes and one more (so that a
// caller sees the limit passed), by READ_PIECE(at, count): the bytes read, 0
// at the end, or -errno. Read in place, in the string itself: no buffer on
// the stack, where a limited address space may leave no room for one. 0, or
// the -errno of the piece that failed.
template <typename ReadPiece>
int ReadInPieces(std::size_t limit, std::string& bytes, ReadPiece readPiece) {
    constexpr std::size_t kPiece = 64 * 1024;
    bytes.clear();
    while (bytes.size() <= limit) {
        const std::size_t have = bytes.size();
        const std::size_t room = limit + 1 - have;
        const std::size_t piece = room < kPiece ? room : kPiece;
        bytes.resize(have + piece);
        const std::int64_t n = readPiece(bytes.data() + have, piece);
        bytes.resize(have + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n < 0) return static_cast<int>(n);
        if (n == 0) break;
    }
    return 0;
}

}  // namespace rt
