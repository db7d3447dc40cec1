#include "savegame/party_places.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "runtime/byte_file.h"
#include "runtime/cpu_features.h"
#include "runtime/file_map.h"
#include "runtime/run_error.h"
#include "savegame/layout.h"

namespace savegame {

namespace {

constexpr auto kExtent = static_cast<std::size_t>(PartyExtent);
// The bytes read (or tested in a mapping) at once.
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

// The walk of a stretch of places: the letters of its bytes asked once, as
// one bit a byte, then every place of a word of 64 tested at once against the
// bits of the byte before and of the six names' places. A name's place lies
// a whole number of bitmap bytes further (CharBlockSize is a multiple of 8),
// so each is one unaligned load of a word, and the file's bytes are read once
// instead of once for each name.
static_assert(CharBlockSize % 8 == 0);
constexpr std::size_t kNameStrideBytes = static_cast<std::size_t>(CharBlockSize) / 8;
// The places tested in one block, and the bitmap words past them the names need.
constexpr std::size_t kBlockWords = 512;
constexpr std::size_t kTailWords = (kExtent + 63) / 64 + 1;

// Bit j of OUT[w] tells whether BYTES[START + 64 w + j] is a letter; bytes
// past the end count as none.
template <class Lanes>
void LetterWordsBy(const std::uint8_t* at, std::size_t words, std::uint64_t* out) {
    for (std::size_t w = 0; w < words; ++w, at += 64) {
        std::uint64_t bits = 0;
        for (std::size_t h = 0; h < 64; h += Lanes::kWidth) bits |= Lanes::Letters(at + h) << h;
        out[w] = bits;
    }
}

#if defined(PARTYEDIT_HAS_AVX2_PLACES)
__attribute__((target("avx2"), flatten)) void LetterWordsByAvx2(const std::uint8_t* at,
                                                                std::size_t words,
                                                                std::uint64_t* out) {
    LetterWordsBy<TAvx2Lanes>(at, words, out);
}
#endif
#if defined(PARTYEDIT_HAS_AVX512_PLACES)
__attribute__((target("avx512bw"), flatten)) void LetterWordsByAvx512(const std::uint8_t* at,
                                                                      std::size_t words,
                                                                      std::uint64_t* out) {
    LetterWordsBy<TAvx512Lanes>(at, words, out);
}
#endif

void LetterWords(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t words,
                 std::uint64_t* out) {
#if defined(__SSE2__)
    const std::size_t whole =
        std::min(words, start < bytes.size() ? (bytes.size() - start) / 64 : 0);
    const std::uint8_t* const at = bytes.data() + start;
#if defined(PARTYEDIT_HAS_AVX512_PLACES)
    if (rt::HasAvx512Bw()) {
        LetterWordsByAvx512(at, whole, out);
    } else
#endif
#if defined(PARTYEDIT_HAS_AVX2_PLACES)
        if (rt::HasAvx2()) {
        LetterWordsByAvx2(at, whole, out);
    } else
#endif
    {
        LetterWordsBy<TSse2Lanes>(at, whole, out);
    }
#else
    const std::size_t whole = 0;
#endif
    for (std::size_t w = whole; w < words; ++w) {
        std::uint64_t bits = 0;
        for (std::size_t j = 0; j < 64; ++j) {
            const std::size_t place = start + 64 * w + j;
            if (place < bytes.size() && IsNameLetter(bytes[place])) bits |= std::uint64_t{1} << j;
        }
        out[w] = bits;
    }
}

// KEPT[w] for each of WORDS words of places: the places whose byte before is
// no letter and whose six names' places hold one, from the bitmap LETTERS
// (word 0 the bits before the block's). N words at a time.
template <std::size_t N>
void KeptWordsBy(const std::uint64_t* letters, std::size_t words, std::uint64_t* kept) {
    using TWords [[gnu::vector_size(8 * N)]] = std::uint64_t;
    const auto* const bits = reinterpret_cast<const std::uint8_t*>(letters + 1);
    for (std::size_t w = 0; w < words; w += N) {
        TWords here;
        TWords before;
        std::memcpy(&here, letters + 1 + w, sizeof here);
        std::memcpy(&before, letters + w, sizeof before);
        TWords k = here & ~((here << 1) | (before >> 63));
        for (std::size_t i = 1; i < static_cast<std::size_t>(PartySize); ++i) {
            TWords name;
            std::memcpy(&name, bits + 8 * w + kNameStrideBytes * i, sizeof name);
            k &= name;
        }
        std::memcpy(kept + w, &k, sizeof k);
    }
}

#if defined(PARTYEDIT_HAS_AVX512_PLACES)
__attribute__((target("avx512bw"), flatten)) void KeptWordsByAvx512(const std::uint64_t* letters,
                                                                    std::size_t words,
                                                                    std::uint64_t* kept) {
    KeptWordsBy<8>(letters, words, kept);
}
#endif
#if defined(PARTYEDIT_HAS_AVX2_PLACES)
__attribute__((target("avx2"), flatten)) void KeptWordsByAvx2(const std::uint64_t* letters,
                                                              std::size_t words,
                                                              std::uint64_t* kept) {
    KeptWordsBy<4>(letters, words, kept);
}
#endif

void KeptWords(const std::uint64_t* letters, std::size_t words, std::uint64_t* kept) {
#if defined(PARTYEDIT_HAS_AVX512_PLACES)
    if (rt::HasAvx512Bw()) return KeptWordsByAvx512(letters, words, kept);
#endif
#if defined(PARTYEDIT_HAS_AVX2_PLACES)
    if (rt::HasAvx2()) return KeptWordsByAvx2(letters, words, kept);
#endif
    KeptWordsBy<2>(letters, words, kept);
}

// Calls FOUND with each place from FROM before TO, in ascending order.
template <class Found>
void ForEachPartyPlace(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to,
                       Found found) {
    to = std::min(to, PlacesEnd(bytes));
    if constexpr (std::endian::native != std::endian::little) {
        // The bitmap's bytes are its words' bytes in order only where the
        // low byte comes first.
        for (std::size_t at = NextPartyPlace(bytes, from, to); at < to;
             at = NextPartyPlace(bytes, at + 1, to))
            found(at);
        return;
    }
    if (from == 0 && from < to) {
        if (IsPartyPlace(bytes, 0)) found(std::size_t{0});
        from = 1;
    }
    // Word 0 holds the bit of the byte before the block (its top bit), word
    // 1 on those of the block's bytes.
    std::uint64_t letters[1 + kBlockWords + kTailWords] = {};
    std::uint64_t kept[kBlockWords] = {};
    for (std::size_t block = from; block < to; block += 64 * kBlockWords) {
        const std::size_t places = std::min(to - block, 64 * kBlockWords);
        const std::size_t words = (places + 63) / 64;
        letters[0] = IsNameLetter(bytes[block - 1]) ? std::uint64_t{1} << 63 : 0;
        LetterWords(bytes, block, words + kTailWords, letters + 1);
        KeptWords(letters, words, kept);
        if (places % 64 != 0) kept[words - 1] &= (std::uint64_t{1} << (places % 64)) - 1;
        for (std::size_t w = 0; w < words; ++w) {
            for (std::uint64_t k = kept[w]; k != 0; k &= k - 1)
                found(block + 64 * w + static_cast<std::size_t>(std::countr_zero(k)));
        }
    }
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
        ForEachPartyPlace(bytes, from, from + kStretch, [&](std::size_t at) {
            places.push_back(static_cast<std::int32_t>(first + static_cast<std::int64_t>(at)));
        });
        // After the stretch: FOUND may move the file's position.
        for (const std::int32_t base : places) found(base);
    }
}

// The walk through a mapping of the file, where one is allowed: the bytes
// are tested where the page cache holds them, with no copy first, and the
// pages of each stretch are dropped from the resident set behind it, so the
// memory used stays that of a few stretches. False, with nothing done, when the
// file cannot be mapped.
bool WalkMapped(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    const auto size = static_cast<std::size_t>(file.FileSize());
    rt::TFileMap map;
    if (!map.Map(file.FileOps(), file.Descriptor(), size)) return false;
    const std::span<const std::uint8_t> all = map.Bytes();
    // Filled under the guard, where nothing may be allocated.
    std::vector<std::int32_t> places;
    places.reserve(kStretch);
    constexpr std::size_t kKeptBehind = std::size_t{64} << 10;
    std::size_t dropped = 0;
    for (std::size_t start = 0; start + kExtent <= size; start += kStretch) {
        // The stretch's places with the party behind the last.
        const std::size_t end = std::min(size, start + kStretch + kExtent - 1);
        places.clear();
        const bool read = map.Guarded([&] {
            ForEachPartyPlace(all.first(end), start, start + kStretch, [&](std::size_t at) {
                places.push_back(static_cast<std::int32_t>(at));
            });
        });
        // A page past the end of a file cut meanwhile faults; the bytes of
        // the last page past its new end read as nothing, so its size is
        // asked too.
        if (!read || file.SizeOnDisk() < static_cast<std::int64_t>(end))
            rt::RunError(rt::kDiskReadError, "reading " + file.Name());
        // All but the stretch's last 64 KiB, whose last byte the next stretch
        // asks: dropped, the kernel would map them again around that byte.
        map.Release(dropped, start + kStretch - kKeptBehind - dropped);
        dropped = start + kStretch - kKeptBehind;
        // After the stretch: FOUND may move the file's position.
        for (const std::int32_t base : places) found(base);
    }
    return true;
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
    ForEachPartyPlace(bytes, 0, PlacesEnd(bytes),
                      [&](std::size_t at) { places.push_back(static_cast<std::int32_t>(at)); });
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
    // Read, not mapped, where a mapping would keep other programs from
    // shortening the file for as long as the walk takes.
    if (rt::TFileMap::MappingHoldsTheFile() || !WalkMapped(file, found)) WalkRead(file, found);
}

}  // namespace savegame
