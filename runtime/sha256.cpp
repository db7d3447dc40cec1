#include "runtime/sha256.h"

#include <dlfcn.h>
#include <nettle/sha2.h>

#include "text/hex.h"

namespace rt {

namespace {

// nettle is opened when the first hash is made rather than linked: most runs
// make none, and a library linked is mapped, relocated and set up (nettle
// asks the processor what it has) at every start.
struct TNettle {
    decltype(&nettle_sha256_init) init = nullptr;
    decltype(&nettle_sha256_update) update = nullptr;
    decltype(&nettle_sha256_digest) digest = nullptr;
};

// Null where the library or one of its functions is missing.
const TNettle* Nettle() {
    static const TNettle* const nettle = []() -> const TNettle* {
        void* const library = ::dlopen(PARTYEDIT_NETTLE_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static TNettle found;
        found.init = reinterpret_cast<decltype(found.init)>(::dlsym(library, "nettle_sha256_init"));
        found.update =
            reinterpret_cast<decltype(found.update)>(::dlsym(library, "nettle_sha256_update"));
        found.digest =
            reinterpret_cast<decltype(found.digest)>(::dlsym(library, "nettle_sha256_digest"));
        if (found.init == nullptr || found.update == nullptr || found.digest == nullptr)
            return nullptr;
        return &found;
    }();
    return nettle;
}

}  // namespace

struct TSha256::TState {
    sha256_ctx context;
    // Whether the context has been begun (with the first bytes or digest).
    bool begun = false;
};

TSha256::TSha256() : state_(std::make_unique<TState>()) {}

TSha256::~TSha256() = default;

void TSha256::Update(const void* data, std::size_t size) {
    const TNettle* const nettle = Nettle();
    if (nettle == nullptr) return;
    if (!state_->begun) nettle->init(&state_->context);
    state_->begun = true;
    nettle->update(&state_->context, size, static_cast<const std::uint8_t*>(data));
}

std::string TSha256::HexDigest() {
    const TNettle* const nettle = Nettle();
    if (nettle == nullptr) return {};
    if (!state_->begun) nettle->init(&state_->context);
    state_->begun = false;
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    nettle->digest(&state_->context, sizeof digest, digest);  // and starts again
    return hex::Lower(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace rt
