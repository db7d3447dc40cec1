#pragma once
// The file system by name: the other half of the one door to files, beside
// the descriptor calls of TFileOps (file_ops.h). Nothing above the runtime
// touches the file system but through these two. Names are UTF-8 inside the
// program; on Windows they reach the system as UTF-16 (file_system_win32.cpp),
// on POSIX they are the bytes given. Every call gives 0 (or a size) on
// success and a negative errno on failure.
//
// On POSIX a name longer than the system takes in one call (PATH_MAX, as in
// a deep working directory) is reached folder by folder, so that what is
// there can be listed, looked at and opened.

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The process's working directory as an absolute name, or -errno (a folder
// above it that may not be read, on a path longer than the system names).
int CurrentDirectory(std::string& directory);

// NAME made absolute: as it stands when it is, else joined to the working
// directory (without resolving links or ".."). -errno when the working
// directory has no name to be had; NAME is then still usable as it stands.
int AbsoluteName(const std::string& name, std::string& absolute);

// Whether an entry of this very name is there (a dangling link is).
bool EntryExists(const std::string& name);

// Of the file NAME names, a symbolic link followed (as TFileOps::Stat, for a
// name of any length). 0, or -errno.
int StatName(const std::string& name, struct stat& info);

// The names in DIRECTORY, without "." and "..", in the system's order. 0, or
// -errno when it cannot be read.
int ListDirectory(const std::string& directory, std::vector<std::string>& names);

// Reads the file NAME from its start, at most LIMIT bytes and one more: a
// result longer than LIMIT says there is more. 0, or -errno (EISDIR for a
// folder).
int ReadWholeFile(const std::string& name, std::size_t limit, std::string& bytes);

// The same for standard input, read to its end.
int ReadStandardInput(std::size_t limit, std::string& bytes);

// The folder part of NAME ("" when it has none) and its last part, split at
// the last separator ('/'; on Windows '\\' and a drive's "C:" too). Bytes
// only: nothing is converted.
struct TNameParts {
    std::string folder;
    std::string last;
};
TNameParts SplitName(const std::string& name);

// The separator the system's names show ('/', on Windows '\\').
char NameSeparator();

// The roots of the system's drives ("C:\\", "D:\\"); none where one tree
// holds everything (POSIX).
std::vector<std::string> SystemDrives();

// An environment variable's value as UTF-8 (on Windows read as UTF-16), or
// nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

}  // namespace rt
