#include "runtime/byte_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace rt {

namespace {

// Full comparisons may cost this many bytes plus a few per byte passed
// before the search goes over to the linear step.
constexpr std::size_t kCompareSlack = 4096;
constexpr std::size_t kComparePerByte = 4;
// How far ahead of the filter the next bytes are asked for: with it, a scan
// of the page cache runs near the memory's rate instead of a fifth below it.
constexpr std::size_t kPrefetchAhead = 1024;

bool OverBudget(std::size_t work, std::size_t passed) {
    return work > kCompareSlack + kComparePerByte * passed;
}

}  // namespace

TByteSearch::TByteSearch(std::string_view needle) : needle_(needle), border_(needle.size(), 0) {
    for (std::size_t j = 1, k = 0; j < needle_.size(); ++j) {
        while (k > 0 && needle_[j] != needle_[k]) k = border_[k - 1];
        if (needle_[j] == needle_[k]) ++k;
        border_[j] = k;
    }
}

std::size_t TByteSearch::FindLinear(std::span<const std::uint8_t> hay) const {
    const std::size_t m = needle_.size();
    if (m == 0) return 0;
    if (m > hay.size()) return npos;
    const auto* const pattern = reinterpret_cast<const std::uint8_t*>(needle_.data());
    std::size_t matched = 0;
    for (std::size_t i = 0; i < hay.size(); ++i) {
        while (matched > 0 && hay[i] != pattern[matched]) matched = border_[matched - 1];
        if (hay[i] == pattern[matched]) ++matched;
        if (matched == m) return i + 1 - m;
    }
    return npos;
}

std::size_t TByteSearch::Find(std::span<const std::uint8_t> hay) const {
    const std::size_t m = needle_.size();
    if (m == 0) return 0;
    if (m > hay.size()) return npos;
    const std::uint8_t* const h = hay.data();
    const auto* const pattern = reinterpret_cast<const std::uint8_t*>(needle_.data());
    const std::uint8_t first = pattern[0];
    const std::uint8_t last = pattern[m - 1];
    // The bytes between the two ends, which a candidate must also match.
    const std::size_t inner = m > 2 ? m - 2 : 0;
    const std::size_t places = hay.size() - m + 1;  // where a match may start
    std::size_t work = 0;
    std::size_t p = 0;

    auto linearFrom = [&](std::size_t from) {
        const std::size_t found = FindLinear(hay.subspan(from));
        return found == npos ? npos : from + found;
    };

#if defined(__SSE2__)
    const __m128i wantFirst = _mm_set1_epi8(static_cast<char>(first));
    const __m128i wantLast = _mm_set1_epi8(static_cast<char>(last));
    // The candidates among the 16 places from q on, one bit each.
    auto candidates = [&](std::size_t q) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + q + m - 1));
        return _mm_and_si128(_mm_cmpeq_epi8(a, wantFirst), _mm_cmpeq_epi8(b, wantLast));
    };
    // Compares the candidates of MASK in full; true when one matched at FOUND.
    auto verify = [&](std::size_t q, unsigned mask, std::size_t& found) {
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = q + static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(h + at + 1, pattern + 1, inner) == 0) {
                found = at;
                return true;
            }
            work += m;
        }
        return false;
    };
    std::size_t found = npos;
    // 64 places per step while no candidate turns up: one test for four blocks.
    for (; p + 64 <= places; p += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(h + p) + kPrefetchAhead, _MM_HINT_T0);
        const __m128i c0 = candidates(p);
        const __m128i c1 = candidates(p + 16);
        const __m128i c2 = candidates(p + 32);
        const __m128i c3 = candidates(p + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
        if (_mm_movemask_epi8(any) == 0) continue;
        const __m128i blocks[4] = {c0, c1, c2, c3};
        for (std::size_t k = 0; k < 4; ++k) {
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(blocks[k]));
            if (verify(p + 16 * k, mask, found)) return found;
        }
        if (OverBudget(work, p)) return linearFrom(p + 64);
    }
    for (; p + 16 <= places; p += 16) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidates(p)));
        if (verify(p, mask, found)) return found;
    }
#endif
    while (p < places) {
        const auto* hit = static_cast<const std::uint8_t*>(std::memchr(h + p, first, places - p));
        if (hit == nullptr) return npos;
        const auto at = static_cast<std::size_t>(hit - h);
        if (h[at + m - 1] == last) {
            if (std::memcmp(h + at + 1, pattern + 1, inner) == 0) return at;
            work += m;
        }
        p = at + 1;
        if (OverBudget(work, p)) return linearFrom(p);
    }
    return npos;
}

}  // namespace rt
