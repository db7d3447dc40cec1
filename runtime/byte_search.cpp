#include "runtime/byte_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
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
// The same for the wider filter, which passes two cache lines per step and
// needs them asked for further ahead to keep up.
constexpr std::size_t kWidePrefetchAhead = 4096;

bool OverBudget(std::size_t work, std::size_t passed) {
    return work > kCompareSlack + kComparePerByte * passed;
}

// One run of Find: the bytes, the needle, and how far the filters have come.
struct TScan {
    const std::uint8_t* hay;
    const std::uint8_t* pattern;
    std::size_t m;       // the needle's length, at least 2
    std::size_t places;  // where a match may start: [0, places)
    std::size_t p = 0;   // the first place not yet filtered
    std::size_t work = 0;
    std::size_t found = TByteSearch::npos;
    bool overBudget = false;

    // Compares the candidates of MASK (bit k: place q + k), whose first and
    // last bytes match, in full; true when one matched (at found).
    bool Verify(std::size_t q, std::uint64_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = q + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (std::memcmp(hay + at + 1, pattern + 1, m - 2) == 0) {
                found = at;
                return true;
            }
            work += m;
        }
        return false;
    }
};

// The filters pick candidates by the needle's first and last bytes together,
// one vector of places at a time, and stop at a match, when the comparing
// goes over budget (the caller then goes linear from p), or when too few
// places are left for their steps. Each returns true when the search is over
// or must go linear. A wide step tests four vectors at once while no
// candidate turns up.

#if defined(__SSE2__)

bool FilterSse2(TScan& s) {
    const __m128i wantFirst = _mm_set1_epi8(static_cast<char>(s.pattern[0]));
    const __m128i wantLast = _mm_set1_epi8(static_cast<char>(s.pattern[s.m - 1]));
    const std::uint8_t* const h = s.hay;
    const std::size_t tail = s.m - 1;
    const auto candidates = [&](std::size_t q) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + q + tail));
        return _mm_and_si128(_mm_cmpeq_epi8(a, wantFirst), _mm_cmpeq_epi8(b, wantLast));
    };
    const auto mask = [](__m128i c) { return static_cast<std::uint64_t>(_mm_movemask_epi8(c)); };
    for (; s.p + 64 <= s.places; s.p += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(h + s.p) + kPrefetchAhead, _MM_HINT_T0);
        const __m128i c0 = candidates(s.p);
        const __m128i c1 = candidates(s.p + 16);
        const __m128i c2 = candidates(s.p + 32);
        const __m128i c3 = candidates(s.p + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
        if (_mm_movemask_epi8(any) == 0) continue;
        const std::uint64_t all = mask(c0) | mask(c1) << 16 | mask(c2) << 32 | mask(c3) << 48;
        if (s.Verify(s.p, all)) return true;
        if (OverBudget(s.work, s.p)) {
            s.p += 64;
            return s.overBudget = true;
        }
    }
    for (; s.p + 16 <= s.places; s.p += 16) {
        if (s.Verify(s.p, mask(candidates(s.p)))) return true;
    }
    return false;
}

#if defined(__GNUC__)
#define PARTYEDIT_HAS_AVX2_FILTER 1

// The candidates among the 32 places from AT: first byte FIRST, last byte
// LAST (TAIL bytes further on).
__attribute__((target("avx2"))) __m256i CandidatesAvx2(const std::uint8_t* at, std::size_t tail,
                                                       __m256i first, __m256i last) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + tail));
    return _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last));
}

__attribute__((target("avx2"))) std::uint64_t MaskAvx2(__m256i c) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(c));
}

// The same filter 32 places per vector, for processors that have AVX2, in
// wide steps only: the last places of a step's width go to the SSE2 filter.
// (Helpers, not lambdas: a lambda would not share the function's target.)
__attribute__((target("avx2"))) bool FilterAvx2(TScan& s) {
    const __m256i first = _mm256_set1_epi8(static_cast<char>(s.pattern[0]));
    const __m256i last = _mm256_set1_epi8(static_cast<char>(s.pattern[s.m - 1]));
    const std::uint8_t* const h = s.hay;
    const std::size_t tail = s.m - 1;
    for (; s.p + 128 <= s.places; s.p += 128) {
        _mm_prefetch(reinterpret_cast<const char*>(h + s.p) + kWidePrefetchAhead, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(h + s.p) + kWidePrefetchAhead + 64, _MM_HINT_T0);
        const __m256i c0 = CandidatesAvx2(h + s.p, tail, first, last);
        const __m256i c1 = CandidatesAvx2(h + s.p + 32, tail, first, last);
        const __m256i c2 = CandidatesAvx2(h + s.p + 64, tail, first, last);
        const __m256i c3 = CandidatesAvx2(h + s.p + 96, tail, first, last);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c2, c3));
        if (_mm256_testz_si256(any, any) != 0) continue;
        if (s.Verify(s.p, MaskAvx2(c0) | MaskAvx2(c1) << 32) ||
            s.Verify(s.p + 64, MaskAvx2(c2) | MaskAvx2(c3) << 32))
            return true;
        if (OverBudget(s.work, s.p)) {
            s.p += 128;
            return s.overBudget = true;
        }
    }
    return false;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

#endif  // __GNUC__
#endif  // __SSE2__

// The last places, fewer than a vector: memchr for the first byte.
bool FilterByMemchr(TScan& s) {
    const std::uint8_t* const h = s.hay;
    while (s.p < s.places) {
        const auto* hit =
            static_cast<const std::uint8_t*>(std::memchr(h + s.p, s.pattern[0], s.places - s.p));
        if (hit == nullptr) {
            s.p = s.places;
            return false;
        }
        const auto at = static_cast<std::size_t>(hit - h);
        s.p = at + 1;
        if (h[at + s.m - 1] == s.pattern[s.m - 1] && s.Verify(at, 1)) return true;
        if (OverBudget(s.work, s.p)) return s.overBudget = true;
    }
    return false;
}

// The widest filter the processor has; it leaves the places too few for it
// to the next, down to SSE2's.
bool FilterWide(TScan& s) {
#if defined(PARTYEDIT_HAS_AVX2_FILTER)
    if (HasAvx2() && FilterAvx2(s)) return true;
#endif
#if defined(__SSE2__)
    return FilterSse2(s);
#else
    static_cast<void>(s);
    return false;
#endif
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
    if (m == 1) {
        const void* hit = std::memchr(hay.data(), needle_[0], hay.size());
        return hit == nullptr
                   ? npos
                   : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - hay.data());
    }
    TScan s{hay.data(), reinterpret_cast<const std::uint8_t*>(needle_.data()), m,
            hay.size() - m + 1};
    if (!FilterWide(s)) FilterByMemchr(s);
    if (!s.overBudget) return s.found;
    const std::size_t found = FindLinear(hay.subspan(s.p));
    return found == npos ? npos : s.p + found;
}

}  // namespace rt
