// The file seam on Win32: the POSIX-style calls of TFileOps made of Win32
// ones. Descriptors are indices into a table of handles; every failure is
// GetLastError() turned into -errno through the table of errors.

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "runtime/file_ops.h"
#include "runtime/io_error.h"
#include "runtime/win32_text.h"

namespace rt {

namespace {

// Descriptors start above those of the standard streams, as on POSIX.
constexpr int kFirstDescriptor = 3;

std::vector<HANDLE>& Handles() {
    static std::vector<HANDLE> handles;
    return handles;
}

int LastError() { return -ErrnoFromSystemError(::GetLastError()); }

int AddHandle(HANDLE handle) {
    std::vector<HANDLE>& handles = Handles();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        if (handles[i] == INVALID_HANDLE_VALUE) {
            handles[i] = handle;
            return static_cast<int>(i) + kFirstDescriptor;
        }
    }
    handles.push_back(handle);
    return static_cast<int>(handles.size()) - 1 + kFirstDescriptor;
}

HANDLE HandleOf(int fd) {
    const std::vector<HANDLE>& handles = Handles();
    const auto index = static_cast<std::size_t>(fd - kFirstDescriptor);
    if (fd < kFirstDescriptor || index >= handles.size()) return INVALID_HANDLE_VALUE;
    return handles[index];
}

// The largest piece one ReadFile or WriteFile is given.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xffffffffU);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

// FileRenameInfoEx, which MinGW's headers declare only for a later target.
constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// The name part of a path.
std::wstring_view NameOf(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// Renames SOURCE to TARGET in the same folder with POSIX semantics (Windows
// 10 1607 and later); the error of the plain rename, FAILED, when that is
// not to be had.
int RenameOverOpenFile(const std::wstring& source, const std::wstring& target, DWORD failed) {
    const std::wstring_view name = NameOf(target);
    if (source.substr(0, source.size() - NameOf(source).size()) !=
        target.substr(0, target.size() - name.size())) {
        return -ErrnoFromSystemError(failed);
    }
    const HANDLE handle = ::CreateFileW(source.c_str(), DELETE | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -ErrnoFromSystemError(failed);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(WCHAR));
    auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(WCHAR));
    std::copy(name.begin(), name.end(), rename->FileName);
    const bool renamed = ::SetFileInformationByHandle(handle, kRenameInfoEx, rename,
                                                      static_cast<DWORD>(buffer.size())) != 0;
    const DWORD error = ::GetLastError();
    ::FlushFileBuffers(handle);
    ::CloseHandle(handle);
    if (renamed) return 0;
    return -ErrnoFromSystemError(error == ERROR_INVALID_PARAMETER ? failed : error);
}

// The kind, size, time and read-only mark of a file as stat() gives them:
// the mark is the write permission bits left out.
void FillStat(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, FILETIME written,
              struct stat& info) {
    const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool readOnly = !directory && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.st_mode = static_cast<decltype(info.st_mode)>((directory ? S_IFDIR | 0755 : S_IFREG) |
                                                       (readOnly ? 0444 : 0644));
    info.st_size =
        static_cast<decltype(info.st_size)>((static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow);
    // 100 ns steps since 1601 to seconds since 1970.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    constexpr std::uint64_t k1970 = 116444736000000000ULL;
    info.st_mtime =
        ticks > k1970 ? static_cast<decltype(info.st_mtime)>((ticks - k1970) / 10000000) : 0;
}

// Clears the read-only mark of NAME, which a rename over it would refuse;
// true when there was one.
bool ClearReadOnly(const std::wstring& name) {
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        return false;
    }
    return ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

// Renames SOURCE over TARGET.
int MoveOver(const std::wstring& source, const std::wstring& target) {
    // Write-through: the call returns once the new name is on the disk, which
    // is what syncing the directory does on POSIX.
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
        return -ErrnoFromSystemError(error);
    }
    // A target that is open (the saved game written over itself) is replaced
    // as POSIX does it, where the system can: the open file lives on unnamed.
    return RenameOverOpenFile(source, target, error);
}

// Whether another program holds PATH open sharing nothing (as a game holds
// its saved game): replacing such a file is refused as access denied, and
// only an attempt to open it tells the two apart.
bool HeldByAnotherProgram(const std::wstring& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

}  // namespace

int TSystemFileOps::Open(const std::string& path, int flags, mode_t /*mode*/) {
    const bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
    DWORD creation = OPEN_EXISTING;
    if ((flags & O_CREAT) != 0) {
        creation = (flags & O_EXCL) != 0    ? CREATE_NEW
                   : (flags & O_TRUNC) != 0 ? CREATE_ALWAYS
                                            : OPEN_ALWAYS;
    }
    // The saved game is shared: the game may hold it open, and another program
    // may even replace it meanwhile (the open file is what counts).
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD access = (flags & O_RDWR) != 0 ? GENERIC_READ | GENERIC_WRITE
                         : writing             ? GENERIC_WRITE
                                               : GENERIC_READ;
    const HANDLE handle =
        ::CreateFileW(win32::SystemName(path).c_str(), access, share, nullptr, creation,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    return AddHandle(handle);
}

ssize_t TSystemFileOps::Pread(int fd, void* buf, std::size_t count, std::int64_t offset) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece);
    if (!::ReadFile(handle, buf, wanted, &got, &at)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        return LastError();
    }
    return static_cast<ssize_t>(got);
}

ssize_t TSystemFileOps::Write(int fd, const void* buf, std::size_t count) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    DWORD written = 0;
    const auto wanted = static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece);
    if (!::WriteFile(handle, buf, wanted, &written, nullptr)) return LastError();
    return static_cast<ssize_t>(written);
}

ssize_t TSystemFileOps::ShareRange(int /*in*/, std::int64_t /*offset*/, int /*out*/,
                                   std::size_t /*count*/) {
    return -ENOSYS;  // no blocks shared between open handles: the buffer copies
}

int TSystemFileOps::Reserve(int /*fd*/, std::int64_t /*offset*/, std::int64_t /*count*/) {
    return -ENOSYS;  // a hint: each write finds its room as it goes
}

int TSystemFileOps::StartWriteback(int /*fd*/, std::int64_t /*offset*/, std::int64_t /*count*/) {
    return 0;
}

int TSystemFileOps::Fstat(int fd, struct stat& info) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    info = {};
    const DWORD type = ::GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        info.st_mode = type == FILE_TYPE_PIPE ? S_IFIFO : S_IFCHR;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION file{};
    if (!::GetFileInformationByHandle(handle, &file)) return LastError();
    FillStat(file.dwFileAttributes, file.nFileSizeHigh, file.nFileSizeLow, file.ftLastWriteTime,
             info);
    info.st_nlink = static_cast<decltype(info.st_nlink)>(file.nNumberOfLinks);
    return 0;
}

int TSystemFileOps::Stat(const std::string& path, struct stat& info) {
    info = {};
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (!::GetFileAttributesExW(win32::SystemName(path).c_str(), GetFileExInfoStandard, &file)) {
        return LastError();
    }
    FillStat(file.dwFileAttributes, file.nFileSizeHigh, file.nFileSizeLow, file.ftLastWriteTime,
             info);
    return 0;
}

int TSystemFileOps::TakeModeAndOwner(int fd, const struct stat& like) {
    // Windows files have no permission bits or owner of this kind: a new
    // file takes the access rules of its folder. The read-only mark is kept.
    if ((like.st_mode & S_IWUSR) != 0) return 0;
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        return LastError();
    }
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) ? 0
                                                                                     : LastError();
}

int TSystemFileOps::SetBlocking(int /*fd*/) { return 0; }

int TSystemFileOps::Fsync(int fd) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    return ::FlushFileBuffers(handle) ? 0 : LastError();
}

int TSystemFileOps::Close(int fd) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    Handles()[static_cast<std::size_t>(fd - kFirstDescriptor)] = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) ? 0 : LastError();
}

int TSystemFileOps::Rename(const std::string& from, const std::string& to) {
    const std::wstring source = win32::SystemName(from);
    const std::wstring target = win32::SystemName(to);
    // A read-only target is replaced as on POSIX, where the folder decides;
    // the mark comes back when it is not.
    const bool readOnly = ClearReadOnly(target);
    int result = MoveOver(source, target);
    if (result == -EACCES && HeldByAnotherProgram(target)) result = -ETXTBSY;
    if (result != 0 && readOnly) {
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            ::SetFileAttributesW(target.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
        }
    }
    return result;
}

int TSystemFileOps::Unlink(const std::string& path) {
    return ::DeleteFileW(win32::SystemName(path).c_str()) ? 0 : LastError();
}

int TSystemFileOps::SyncDir(const std::string& /*dir*/) {
    return 0;  // the rename was written through
}

int TSystemFileOps::Map(int fd, std::size_t size, const void*& address) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -EBADF;
    const HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return LastError();
    void* const view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    const int result = view == nullptr ? LastError() : 0;
    // The view keeps the mapping alive until it is unmapped.
    ::CloseHandle(mapping);
    if (result == 0) address = view;
    return result;
}

int TSystemFileOps::Unmap(const void* address, std::size_t /*size*/) {
    return ::UnmapViewOfFile(address) ? 0 : LastError();
}

namespace {

// The handles themselves: the C library's text mode would add carriage returns.
ssize_t WriteToStandard(DWORD stream, std::string_view text) {
    DWORD written = 0;
    const auto wanted = static_cast<DWORD>(std::min(text.size(), kMaxPiece));
    const HANDLE handle = ::GetStdHandle(stream);
    // A console is written in UTF-16, whatever its code page is by then (the
    // terminal puts the user's back before the end line is written).
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = win32::Widen(text.substr(0, wanted));
        DWORD units = 0;
        if (::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &units,
                            nullptr)) {
            return static_cast<ssize_t>(wanted);
        }
    }
    if (!::WriteFile(handle, text.data(), wanted, &written, nullptr)) {
        // A pipe whose reader is gone, as EPIPE says on POSIX.
        return ::GetLastError() == ERROR_NO_DATA ? -EPIPE : LastError();
    }
    return static_cast<ssize_t>(written);
}

}  // namespace

ssize_t WriteToStandardOutput(std::string_view text) {
    return WriteToStandard(STD_OUTPUT_HANDLE, text);
}

void WriteToStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = WriteToStandard(STD_ERROR_HANDLE, text);
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

TFileOps& SystemFileOps() {
    static TSystemFileOps ops;
    return ops;
}

}  // namespace rt
