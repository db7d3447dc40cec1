// The file system by name on Win32: every name reaches the system as UTF-16
// (win32::SystemName) and comes back as UTF-8.

#include <windows.h>

#include <cerrno>

#include "runtime/file_ops.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "runtime/read_in_pieces.h"
#include "runtime/win32_text.h"

namespace rt {

namespace {

// Has to follow the failed call directly, as another system call in between may replace the error.
int LastError() { return -ErrnoFromSystemError(::GetLastError()); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Reads HANDLE to its end into BYTES, at most LIMIT bytes and one more; a
// pipe whose writer has gone has ended.
int ReadToEnd(HANDLE handle, std::size_t limit, std::string& bytes) {
    return rt::ReadInPieces(limit, bytes, [handle](char* at, std::size_t count) -> std::int64_t {
        DWORD got = 0;
        // At the end of a file ReadFile succeeds with got at 0, which is the same answer the ended
        // pipe gives below.
        if (::ReadFile(handle, at, static_cast<DWORD>(count), &got, nullptr) != 0) return got;
        const DWORD error = ::GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
        return -ErrnoFromSystemError(error);
    });
}

}  // namespace

int CurrentDirectory(std::string& directory) {
    // Asked with no buffer, the call gives the size with the terminator; the second call gives the
    // length without it. For "C:\tmp" that is 7, then 6.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return LastError();
    std::wstring wide(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, wide.data());
    // A length not below size means that the working directory became longer between the two
    // calls, and wide does not hold it.
    if (length == 0 || length >= size) return length == 0 ? LastError() : -ERANGE;
    wide.resize(length);
    directory = win32::Narrow(wide);
    return 0;
}

int AbsoluteName(const std::string& name, std::string& absolute) {
    // An empty name becomes ".", so that the result is the working directory, as on POSIX.
    const std::wstring wide = win32::Widen(name.empty() ? std::string(".") : name);
    // Works on the text and the current directory without looking for the file, so a name that
    // does not exist yet is made absolute too. The two calls measure and fill as in
    // CurrentDirectory().
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return LastError();
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return length == 0 ? LastError() : -ERANGE;
    full.resize(length);
    absolute = win32::Narrow(full);
    return 0;
}

bool EntryExists(const std::string& name) {
    // The attributes are those of a link itself, not of its target, so a dangling link is found.
    return ::GetFileAttributesW(win32::SystemName(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int StatName(const std::string& name, struct stat& info) {
    return SystemFileOps().Stat(name, info);
}

int ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    std::string pattern = directory;
    // "dir" becomes "dir\*". "C:" becomes "C:*", the working folder of drive C; a backslash added
    // there would list the root instead. An empty name gives "*", the working directory.
    if (!pattern.empty() && !IsSeparator(pattern.back()) && pattern.back() != ':') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic leaves out the short 8.3 names, which are not used here.
    const HANDLE search = ::FindFirstFileExW(win32::SystemName(pattern).c_str(), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty folder (a drive's root) has no entry at all.
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
    }
    int result = 0;
    do {
        const std::string name = win32::Narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    // FindNextFileW returns zero both at the end and on a failure, and only the error code tells
    // which. It is read before FindClose(), which could replace it. After a failure, names keeps
    // what was found so far.
    if (::GetLastError() != ERROR_NO_MORE_FILES) result = LastError();
    ::FindClose(search);
    return result;
}

int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes) {
    const std::wstring wide = win32::SystemName(name);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // CreateFileW without FILE_FLAG_BACKUP_SEMANTICS refuses a folder as access denied, so a
    // folder is recognised beforehand. When the attributes cannot be had, the open below reports
    // the error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -EISDIR;
    }
    // Sharing all three lets the open succeed while another program has the file open for writing,
    // as long as that program shares reading.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    const int result = ReadToEnd(handle, limit, bytes);
    ::CloseHandle(handle);
    return result;
}

int ReadStandardInput(std::size_t limit, std::string& bytes) {
    // The standard handle belongs to the process and is not closed here.
    return ReadToEnd(::GetStdHandle(STD_INPUT_HANDLE), limit, bytes);
}

TNameParts SplitName(const std::string& name) {
    std::size_t slash = std::string::npos;
    // The test comes before the decrement takes effect, so i runs from the last index down to 0
    // and an empty name skips the loop.
    for (std::size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i])) {
            slash = i;
            break;
        }
    }
    // "C:name" is NAME in the working folder of drive C.
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (slash == std::string::npos) {
        // "C:name" gives "C:" and "name", with no separator added, since "C:\" would be another
        // folder.
        if (drive) return {name.substr(0, 2), name.substr(2)};
        return {"", name};
    }
    std::size_t end = slash;
    while (end > 0 && IsSeparator(name[end - 1])) --end;
    // A root keeps its separator: "\\", "C:\\".
    if (end == 0) return {name.substr(0, 1), name.substr(slash + 1)};
    // For "C:\name" both slash and end are 2, and three characters are kept: "C:\" and "name". Cut
    // to "C:", the folder would mean the working folder of the drive. For "C:\dir\f" end is 6,
    // which gives "C:\dir" and "f".
    if (drive && end == 2) return {name.substr(0, 3), name.substr(slash + 1)};
    return {name.substr(0, end), name.substr(slash + 1)};
}

char NameSeparator() { return '\\'; }

std::vector<std::string> SystemDrives() {
    std::vector<std::string> drives;
    const DWORD present = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A, so a mask of 12 (bits 2 and 3) gives "C:\" and "D:\". A failed call
        // returns 0 and leaves the list empty.
        if ((present & (DWORD{1} << letter)) != 0) {
            drives.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
        }
    }
    return drives;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const std::wstring wide = win32::Widen(name);
    const DWORD size = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    // The size counts the terminator, so a variable set to nothing gives 1 here and ends as an
    // empty string; 0 means that there is no value to be had.
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wide.c_str(), value.data(), size);
    // The value grew between the two calls and did not fit, so the buffer holds nothing usable.
    if (length >= size) return std::nullopt;
    value.resize(length);
    return win32::Narrow(value);
}

}  // namespace rt
