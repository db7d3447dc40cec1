#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A search for one byte string, prepared once and run over any bytes.
//
// Find picks candidates by the needle's first and last bytes together, 32
// places at a time with AVX2 where the processor has it (found out at run
// time), 16 with SSE2 otherwise and for what the wider steps leave, and
// compares only those in full; the last few places, and a needle of one
// byte, go through memchr. Where that comparing grows out of proportion to
// the bytes passed (a run of bytes that keeps matching both ends), the rest
// is searched by Knuth-Morris-Pratt instead, so the time stays linear in the
// size of the bytes whatever they hold. Neither search allocates, so either
// may be abandoned midway (a fault on a mapped file) without leaking.
class TByteSearch {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit TByteSearch(std::string_view needle);

    // The offset of the first place in HAY where the whole needle stands, or
    // npos. An empty needle is found at 0.
    std::size_t Find(std::span<const std::uint8_t> hay) const;
    // The same result by the linear step alone, a byte at a time.
    std::size_t FindLinear(std::span<const std::uint8_t> hay) const;

    std::size_t size() const { return needle_.size(); }

  private:
    std::string needle_;
    // border_[j]: the length of the longest proper border of the needle's first j + 1 bytes.
    std::vector<std::size_t> border_;
};

}  // namespace rt
