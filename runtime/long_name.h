#pragma once
// POSIX: a name of any length, reached folder by folder where it is longer
// than the system takes in one call (PATH_MAX), as the *at() calls want it.

#include <string>

namespace rt {

// The folder to start from (AT_FDCWD, or a descriptor of a folder part of
// the name) and the rest of the name from there.
class TNameAt {
  public:
    explicit TNameAt(const std::string& name);
    ~TNameAt();
    TNameAt(const TNameAt&) = delete;
    TNameAt& operator=(const TNameAt&) = delete;

    // 0, or -errno when a folder on the way could not be opened.
    int Error() const { return error_; }
    int Folder() const { return folder_; }
    const char* Rest() const { return rest_.c_str(); }

  private:
    int folder_;
    int error_ = 0;
    std::string rest_;
};

}  // namespace rt
