#pragma once
// SHA-256 of bytes given in pieces, from the system's libraries: nettle on
// POSIX, BCrypt on Windows (sha256_win32.cpp).

#include <cstddef>
#include <memory>
#include <string>

namespace rt {

class TSha256 {
  public:
    TSha256();
    ~TSha256();
    TSha256(const TSha256&) = delete;
    TSha256& operator=(const TSha256&) = delete;

    // Adds SIZE bytes from DATA.
    void Update(const void* data, std::size_t size);
    // The digest of all the bytes given, as 64 lowercase hexadecimal digits
    // (as sha256sum prints it); empty where the system gives no hash (a
    // Windows without its provider). The hash then begins again from nothing.
    std::string HexDigest();

  private:
    struct TState;
    std::unique_ptr<TState> state_;
};

}  // namespace rt
