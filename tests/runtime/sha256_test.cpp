// The system's SHA-256 (nettle, or BCrypt on Windows) as sha256sum has it.
#include "runtime/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds text to one hash in slices of piece bytes, the last one cut to what is left. Empty text
// makes no Update call at all, so its digest is that of a hash never fed. A piece of 0 would loop
// for ever.
std::string Digest(const std::string& text, std::size_t piece) {
    rt::TSha256 hash;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        hash.Update(text.data() + at, std::min(piece, text.size() - at));
    }
    return hash.HexDigest();
}

TEST(Sha256, GivesTheKnownDigestsInPiecesOfAnySize) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // 63 is one short of SHA-256's 64-byte block, so slices straddle block borders; 1 << 20
        // takes the million letters in one call.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{1} << 20}) {
            if (piece == 1 && c.text.size() > 1000) continue;
            SCOPED_TRACE(std::to_string(c.text.size()) + " bytes in pieces of " +
                         std::to_string(piece));
            EXPECT_EQ(Digest(c.text, piece), c.digest);
        }
    }
}

TEST(Sha256, BeginsAgainAfterADigest) {
    rt::TSha256 hash;
    hash.Update("xyz", 3);
    // The digest is dropped: this call only ends the first message, so that "abc" is not hashed as
    // "xyzabc".
    hash.HexDigest();
    hash.Update("abc", 3);
    EXPECT_EQ(hash.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
