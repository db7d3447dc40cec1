#pragma once
// The arithmetic of path names as the file dialog does it: on the bytes of
// the names, nothing converted and nothing looked up on the disk.

#include <string>
#include <string_view>

namespace tui {

// How the system writes names: its separator, and whether a name may start
// with a drive ("C:").
struct TPathStyle {
    char separator = '/';
    bool drives = false;
};

// The system's own (path_style.cpp, on Windows path_style_win32.cpp).
TPathStyle systemPathStyle();

// NAME in DIRECTORY; NAME as it stands when it is absolute.
std::string joinPath(const std::string& directory, const std::string& name,
                     TPathStyle style = systemPathStyle());
// Without "." parts, ".." parts taken back and doubled separators, and
// without a trailing separator but at a root ("/", "C:\"); "." when nothing
// is left of a relative name.
std::string normalPath(std::string_view path, TPathStyle style = systemPathStyle());
// Whether PATH (normal) is a root, above which there is nothing.
bool isRootPath(std::string_view path, TPathStyle style = systemPathStyle());
// The last part of PATH, and all before it (normal; "" when there is none).
std::string lastPart(std::string_view path, TPathStyle style = systemPathStyle());
std::string folderPart(std::string_view path, TPathStyle style = systemPathStyle());
// Whether TEXT names a folder too (holds a separator, or a drive).
bool hasFolderPart(std::string_view text, TPathStyle style = systemPathStyle());

}  // namespace tui
