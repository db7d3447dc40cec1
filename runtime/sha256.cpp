#include "runtime/sha256.h"

#include <nettle/sha2.h>

#include "text/hex.h"

namespace rt {

struct TSha256::TState {
    sha256_ctx context;
};

TSha256::TSha256() : state_(std::make_unique<TState>()) { sha256_init(&state_->context); }

TSha256::~TSha256() = default;

void TSha256::Update(const void* data, std::size_t size) {
    sha256_update(&state_->context, size, static_cast<const std::uint8_t*>(data));
}

std::string TSha256::HexDigest() {
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&state_->context, sizeof digest, digest);  // and starts again
    return hex::Lower(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace rt
