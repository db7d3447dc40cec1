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
// Find picks candidates by two of the needle's bytes together, chosen when
// the search is prepared: the rarest byte of the needle and the rarest byte
// that differs from it, at their places in the needle (two places of the
// same byte where it holds one only). It tests 32 places at a time with AVX2
// where the processor has it (found out at run time), 16 with SSE2 otherwise
// and for what the wider steps leave, and compares only the candidates in
// full; the last few places, and a needle of one byte, go through memchr.
// Where that comparing grows out of proportion to the bytes passed (bytes
// that keep holding both chosen bytes at their distance), the rest is
// searched by a whole-needle vector test of every place, which needs no
// comparing: sixteen of the needle's places are asked of 512 places at once
// (256 with AVX2) from bitmaps of where each of their bytes stands, made once
// for each byte of the hay, and the places that pass are asked the rest a
// vector at a time; a place that ruled out such places is asked with the
// sixteen from then on, so bytes with a period are ruled out as fast as
// bytes at random. Without those vectors, twelve places are asked of each
// vector of places together. A needle too long for that test goes through
// Knuth-Morris-Pratt instead. Either way the time stays linear in the size of the bytes
// whatever they hold. No search allocates, so one may be abandoned midway (a
// fault on a mapped file) without leaking.
class TByteSearch {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // The longest needle the whole-needle vector test takes.
    static constexpr std::size_t kVectorTestMax = 255;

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
    // The places in the needle of the filter's two bytes.
    std::size_t first_ = 0;
    std::size_t second_ = 0;
    // For a needle the whole-needle test takes, its places in the order they
    // are first tested: the filter's two, then the others from the rarest byte.
    std::vector<std::uint8_t> order_;
};

}  // namespace rt
