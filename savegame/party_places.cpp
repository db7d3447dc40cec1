#include "savegame/party_places.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "runtime/byte_file.h"
#include "runtime/cpu_features.h"
#include "runtime/run_error.h"
#include "savegame/layout.h"

namespace savegame {

namespace {

constexpr auto kExtent = static_cast<std::size_t>(PartyExtent);
// The bytes read at once.
constexpr std::size_t kStretch = std::size_t{1} << 20;

bool IsNameLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

bool IsPartyPlace(std::span<const std::uint8_t> bytes, std::size_t base) {
    if (base > 0 && IsNameLetter(bytes[base - 1])) return false;
    for (int i = 0; i < PartySize; ++i) {
        if (!IsNameLetter(bytes[base + static_cast<std::size_t>(CharBlockSize * i)])) return false;
    }
    return true;
}

#if defined(__SSE2__)

// The filter over a vector of places at a time (LANES): a place is kept when
// a letter stands at each of the six names' places and none before it, so
// what it keeps is a place and what it drops is none. The byte before and the
// first four names, asked together, rule out nearly every place of any file,
// so the branch after them is seldom taken and seldom mispredicted.
//
// Returns the first place from BASE (at least 1) before TO, and true; or the
// first place not tested, fewer than a vector's width before TO, and false.
struct TStep {
    std::size_t base;
    bool found;
};

template <class Lanes>
TStep NextByVectors(const std::uint8_t* bytes, std::size_t base, std::size_t to) {
    // Each lane's answer is a bit of a mask, so no vector crosses a function
    // of another target than its own (which some compilers refuse).
    constexpr auto kStride = static_cast<std::size_t>(CharBlockSize);
    for (; base + Lanes::kWidth <= to; base += Lanes::kWidth) {
        const std::uint8_t* const at = bytes + base;
        std::uint64_t kept = ~Lanes::Letters(at - 1) & Lanes::Letters(at);
        kept &= Lanes::Letters(at + kStride) & Lanes::Letters(at + 2 * kStride) &
                Lanes::Letters(at + 3 * kStride);
        if (kept == 0) continue;
        for (std::size_t i = 4; i < static_cast<std::size_t>(PartySize); ++i)
            kept &= Lanes::Letters(at + kStride * i);
        if (kept != 0) return {base + static_cast<std::size_t>(__builtin_ctzll(kept)), true};
    }
    return {base, false};
}

// Letters A..Z, moved to the lowest signed bytes: below this one.
constexpr char kPastLetters = static_cast<char>(-128 + 26);
constexpr char kLetterShift = static_cast<char>(128 - 'A');

// Each kind of vector gives the places of its width from AT that hold a
// letter, one bit each.
struct TSse2Lanes {
    static constexpr std::size_t kWidth = 16;
    static std::uint64_t Letters(const std::uint8_t* at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i shifted = _mm_add_epi8(x, _mm_set1_epi8(kLetterShift));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(kPastLetters), shifted)));
    }
};

#if defined(__GNUC__)
#define PARTYEDIT_HAS_AVX2_PLACES 1

struct TAvx2Lanes {
    static constexpr std::size_t kWidth = 32;
    __attribute__((target("avx2"))) static std::uint64_t Letters(const std::uint8_t* at) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i shifted = _mm256_add_epi8(x, _mm256_set1_epi8(kLetterShift));
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpgt_epi8(_mm256_set1_epi8(kPastLetters), shifted)));
    }
};

// Flattened: the helpers inline only into a function of their own target.
__attribute__((target("avx2"), flatten)) TStep NextByAvx2(const std::uint8_t* bytes,
                                                          std::size_t base, std::size_t to) {
    return NextByVectors<TAvx2Lanes>(bytes, base, to);
}

#if !defined(_WIN32)
#define PARTYEDIT_HAS_AVX512_PLACES 1

// 64 places at a time where the processor has AVX-512BW, the places kept as
// bits. (Not on Windows, whose stack the compiler does not align for 64-byte
// vectors.)
struct TAvx512Lanes {
    static constexpr std::size_t kWidth = 64;
    __attribute__((target("avx512bw"))) static std::uint64_t Letters(const std::uint8_t* at) {
        const __m512i x = _mm512_sub_epi8(_mm512_loadu_si512(at), _mm512_set1_epi8('A'));
        return _mm512_cmplt_epu8_mask(x, _mm512_set1_epi8(26));
    }
};

__attribute__((target("avx512bw"), flatten)) TStep NextByAvx512(const std::uint8_t* bytes,
                                                                std::size_t base, std::size_t to) {
    return NextByVectors<TAvx512Lanes>(bytes, base, to);
}

#endif  // _WIN32

#endif  // __GNUC__

// The same by the widest vectors the processor has, then SSE2's.
TStep NextByWidestVectors(const std::uint8_t* bytes, std::size_t base, std::size_t to) {
#if defined(PARTYEDIT_HAS_AVX512_PLACES)
    if (rt::HasAvx512Bw()) {
        const TStep step = NextByAvx512(bytes, base, to);
        if (step.found) return step;
        base = step.base;
    }
#endif
#if defined(PARTYEDIT_HAS_AVX2_PLACES)
    if (rt::HasAvx2()) {
        const TStep step = NextByAvx2(bytes, base, to);
        if (step.found) return step;
        base = step.base;
    }
#endif
    return NextByVectors<TSse2Lanes>(bytes, base, to);
}

#endif  // __SSE2__

// One past the last offset in BYTES with the whole party inside.
std::size_t PlacesEnd(std::span<const std::uint8_t> bytes) {
    return bytes.size() < kExtent ? 0 : bytes.size() - kExtent + 1;
}

void WalkRead(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    const std::int64_t size = file.FileSize();
    // A stretch of places with the party behind the last, and the byte before the first.
    std::vector<std::uint8_t> window(1 + kStretch + kExtent);
    std::vector<std::int32_t> places;
    for (std::int64_t start = 0; start + PartyExtent <= size;
         start += static_cast<std::int64_t>(kStretch)) {
        const std::int64_t first = start > 0 ? start - 1 : 0;
        file.Seek(static_cast<std::int32_t>(first));
        const std::size_t read = file.BlockRead(window);
        // Short of the size the file had when it was opened: it was cut meanwhile.
        if (read < std::min(window.size(), static_cast<std::size_t>(size - first)))
            rt::RunError(rt::kDiskReadError, "reading " + file.Name());
        const std::span<const std::uint8_t> bytes(window.data(), read);
        const auto from = static_cast<std::size_t>(start - first);
        places.clear();
        for (std::size_t at = NextPartyPlace(bytes, from, from + kStretch);
             at < std::min(from + kStretch, PlacesEnd(bytes));
             at = NextPartyPlace(bytes, at + 1, from + kStretch)) {
            places.push_back(static_cast<std::int32_t>(first + static_cast<std::int64_t>(at)));
        }
        // After the stretch: FOUND may move the file's position.
        for (const std::int32_t base : places) found(base);
    }
}

}  // namespace

std::size_t NextPartyPlace(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    to = std::min(to, PlacesEnd(bytes));
    std::size_t base = from;
#if defined(__SSE2__)
    // The vectors ask the byte before each place: the first place of all
    // has none and is asked alone.
    if (base == 0 && base < to) {
        if (IsPartyPlace(bytes, 0)) return 0;
        base = 1;
    }
    if (base < to) {
        const TStep step = NextByWidestVectors(bytes.data(), base, to);
        if (step.found) return step.base;
        base = step.base;
    }
#endif
    for (; base < to; ++base) {
        if (IsPartyPlace(bytes, base)) return base;
    }
    return to;
}

std::vector<std::int32_t> PartyPlaces(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> places;
    const std::size_t end = PlacesEnd(bytes);
    for (std::size_t at = NextPartyPlace(bytes, 0, end); at < end;
         at = NextPartyPlace(bytes, at + 1, end)) {
        places.push_back(static_cast<std::int32_t>(at));
    }
    return places;
}

bool IsPartyPlaceIn(rt::TByteFile& file, std::int64_t base) {
    if (base < 0 || base + PartyExtent > file.FileSize()) return false;
    const std::int64_t first = base > 0 ? base - 1 : 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(base - first) + kExtent);
    const std::int32_t pos = file.FilePos();
    file.Seek(static_cast<std::int32_t>(first));
    const std::size_t read = file.BlockRead(bytes);
    file.Seek(pos);
    return read == bytes.size() && IsPartyPlace(bytes, static_cast<std::size_t>(base - first));
}

void WalkPartyPlaces(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    // Read rather than mapped: the kernel may map far more of a mapped file
    // than the walk has reached, while a window read at a time keeps the
    // memory used small whatever the file's size.
    WalkRead(file, found);
}

}  // namespace savegame
