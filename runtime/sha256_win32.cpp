// SHA-256 from the system's BCrypt (CNG) provider.

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>

#include "runtime/sha256.h"
#include "text/hex.h"

namespace rt {

namespace {

// An NTSTATUS is signed: error codes are negative, zero and above count as success.
bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

struct TSha256::TState {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;

    // Where the provider or the hash cannot be had, failed is set: Update then takes nothing and
    // HexDigest gives an empty string.
    void Begin() {
        failed = algorithm == nullptr ||
                 !Succeeded(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    }
    void End() {
        if (hash != nullptr) ::BCryptDestroyHash(hash);
        hash = nullptr;
    }
};

TSha256::TSha256() : state_(std::make_unique<TState>()) {
    if (!Succeeded(::BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM,
                                                 nullptr, 0))) {
        // Null is what Begin and the destructor test, so a provider that did not open is neither
        // used nor closed.
        state_->algorithm = nullptr;
    }
    state_->Begin();
}

TSha256::~TSha256() {
    state_->End();
    if (state_->algorithm != nullptr) ::BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

void TSha256::Update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A buffer of 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB; a failed piece ends the loop and
    // voids the digest.
    while (!state_->failed && size > 0) {
        // BCrypt takes a ULONG count.
        const std::size_t piece = std::min<std::size_t>(size, std::size_t{1} << 30);
        state_->failed = !Succeeded(::BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes),
                                                     static_cast<ULONG>(piece), 0));
        bytes += piece;
        size -= piece;
    }
}

std::string TSha256::HexDigest() {
    unsigned char digest[32];
    const bool ok =
        !state_->failed && Succeeded(::BCryptFinishHash(state_->hash, digest, sizeof digest, 0));
    // A finished BCrypt hash takes no more data, so a new one replaces it; ok is worked out first
    // because Begin sets failed anew.
    state_->End();
    state_->Begin();
    return ok ? hex::Lower(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest))
              : std::string();
}

}  // namespace rt
