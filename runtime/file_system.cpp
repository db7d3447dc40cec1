/*
 * Looks up, lists and reads files by name on POSIX. A TNameAt turns a name into a folder
 * descriptor and a remainder that is handed to fstatat() or openat() with it, so the object has to
 * live until that call returns. Reading a whole file opens it through SystemFileOps() instead and
 * shares its read loop with standard input. AbsoluteName() builds on CurrentDirectory(), while
 * SplitName() works on the text alone.
 */
#include "runtime/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/file_ops.h"
#include "runtime/long_name.h"
#include "runtime/read_in_pieces.h"

namespace rt {

namespace {

// Opening a folder only to go on from it needs no right to read it.
#if defined(O_PATH)
constexpr int kPassThrough = O_PATH;
#elif defined(O_SEARCH)
constexpr int kPassThrough = O_SEARCH;
#else
// O_RDONLY does ask for the right to read, so a folder that may be passed through but not read
// stops the walk.
constexpr int kPassThrough = O_RDONLY;
#endif

// Reads FD to its end into BYTES, at most LIMIT bytes and one more.
int ReadToEnd(int fd, std::size_t limit, std::string& bytes) {
    // read() goes on from the descriptor's own position, so nothing here needs to seek.
    return rt::ReadInPieces(limit, bytes, [fd](char* at, std::size_t count) -> std::int64_t {
        return RetryOnInterrupt([&] { return ::read(fd, at, count); });
    });
}

}  // namespace

// A name that fits stays relative to AT_FDCWD and opens nothing. With PATH_MAX 4096, an absolute
// name of 5000 bytes starts at 1 and is searched backwards from index 4095; a slash found at 4000
// gives a part of 3999 bytes and moves start to 4001, and the 999 bytes left end the walk.
TNameAt::TNameAt(const std::string& name) : folder_(AT_FDCWD), rest_(name) {
    if (rest_.size() < PATH_MAX) return;
    std::size_t start = 0;
    if (rest_[0] == '/') {
        folder_ = RetryOnInterrupt([] { return ::open("/", kPassThrough | O_CLOEXEC); });
        start = 1;
    }
    // Folder parts as long as one call takes, until what is left fits.
    while (folder_ != -1 && error_ == 0 && rest_.size() - start >= PATH_MAX) {
        // Searching from here keeps the part and its terminator within PATH_MAX. A slash found
        // only before start means that a single part is too long to pass on.
        const std::size_t cut = rest_.rfind('/', start + PATH_MAX - 2);
        if (cut == std::string::npos || cut < start) {
            error_ = -ENAMETOOLONG;
            break;
        }
        const std::string part = rest_.substr(start, cut - start);
        const int next = RetryOnInterrupt([&] {
            // The part is empty where two slashes meet; "." then stays in the same folder, where
            // openat() would refuse an empty name.
            return ::openat(folder_, part.empty() ? "." : part.c_str(),
                            kPassThrough | O_DIRECTORY | O_CLOEXEC);
        });
        if (folder_ != AT_FDCWD) ::close(folder_);
        // Forgets the closed descriptor before next is checked; otherwise the destructor would
        // close it a second time after a failure.
        folder_ = AT_FDCWD;
        if (next < 0) {
            error_ = next;
            break;
        }
        folder_ = next;
        start = cut + 1;
    }
    if (folder_ == -1) error_ = -errno;
    rest_.erase(0, start);
}

TNameAt::~TNameAt() {
    // AT_FDCWD is negative, so only a descriptor opened by the walk is closed.
    if (folder_ >= 0) ::close(folder_);
}

int CurrentDirectory(std::string& directory) {
    // Past PATH_MAX the C library finds the name by walking up the folders.
    for (std::size_t size = PATH_MAX;; size *= 2) {
        std::string buffer(size, '\0');
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            directory = std::move(buffer);
            return 0;
        }
        // Only ERANGE, a buffer too small, is worth another round; the bound on size keeps the
        // doubling from going on for ever.
        if (errno != ERANGE || size > (std::size_t{1} << 24)) return -errno;
    }
}

int AbsoluteName(const std::string& name, std::string& absolute) {
    if (!name.empty() && name[0] == '/') {
        absolute = name;
        return 0;
    }
    std::string directory;
    if (const int r = CurrentDirectory(directory); r < 0) return r;
    if (name.empty()) {
        absolute = directory;
    } else {
        // In the root the directory already ends in a slash: "/" and "a" give "/a", not "//a".
        absolute = directory + (directory.back() == '/' ? "" : "/") + name;
    }
    return 0;
}

bool EntryExists(const std::string& name) {
    const TNameAt at(name);
    struct stat info {};
    // Without AT_SYMLINK_NOFOLLOW a dangling link would count as missing. Any failure on the way
    // also gives false.
    return at.Error() == 0 && ::fstatat(at.Folder(), at.Rest(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int StatName(const std::string& name, struct stat& info) {
    const TNameAt at(name);
    if (at.Error() != 0) return at.Error();
    return RetryOnInterrupt([&] { return ::fstatat(at.Folder(), at.Rest(), &info, 0); });
}

int ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    const TNameAt at(directory);
    if (at.Error() != 0) return at.Error();
    const int fd = RetryOnInterrupt([&] {
        return ::openat(at.Folder(), at.Rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    });
    if (fd < 0) return fd;
    DIR* const dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // Kept before close(), which may change errno. Once fdopendir() succeeds the stream owns
        // fd, and closedir() closes it.
        const int error = -errno;
        ::close(fd);
        return error;
    }
    int result = 0;
    for (;;) {
        // readdir() returns null both at the end and on an error and leaves errno alone at the
        // end, so only a zero set beforehand tells them apart. After an error, names keeps the
        // entries read so far.
        errno = 0;
        const dirent* const entry = ::readdir(dir);
        if (entry == nullptr) {
            result = -errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return result;
}

int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes) {
    // Read as a stream, not by offset: a pipe (a shell's <(...)) is a file too.
    const int fd = SystemFileOps().Open(name, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return fd;
    struct stat info {};
    int result = SystemFileOps().Fstat(fd, info);
    // Opening a folder for reading succeeds on POSIX, so the kind is checked before any read.
    if (result == 0 && S_ISDIR(info.st_mode)) result = -EISDIR;
    if (result == 0) result = ReadToEnd(fd, limit, bytes);
    SystemFileOps().Close(fd);
    return result;
}

int ReadStandardInput(std::size_t limit, std::string& bytes) {
    return ReadToEnd(STDIN_FILENO, limit, bytes);
}

TNameParts SplitName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {"", name};
    // Steps back over a run of slashes: "a//b" gives "a" and "b", "a/" gives "a" and "". When
    // nothing is left, as for "/b", the folder is the root.
    std::size_t end = slash;
    while (end > 0 && name[end - 1] == '/') --end;
    return {end == 0 ? std::string("/") : name.substr(0, end), name.substr(slash + 1)};
}

char NameSeparator() { return '/'; }

std::vector<std::string> SystemDrives() { return {}; }

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* const value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied, since a later change to the environment may invalidate the pointer. A variable set
    // to nothing gives an empty string, not nullopt.
    return std::string(value);
}

}  // namespace rt
