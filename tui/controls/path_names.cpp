/*
 * Takes path names apart and puts them together purely as text. rootLength finds where the drive
 * and first separator end, and the functions that cut a path start from there, so that no cut
 * falls inside the root. The style argument decides the separator and whether drives count, so one
 * system's names can be worked on under another.
 */
#include "tui/controls/path_names.h"

#include <cctype>
#include <vector>

namespace tui {

namespace {

// "/" separates in every style, so with the Windows style "a/b\c" has three parts.
bool isSeparator(char c, TPathStyle style) { return c == '/' || c == style.separator; }

// The length of PATH's drive ("C:"), 0 when it has none.
std::size_t driveLength(std::string_view path, TPathStyle style) {
    const bool drive = style.drives && path.size() >= 2 && path[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(path[0]));
    return drive ? 2 : 0;
}

// The root of PATH: its drive and its first separator, either or both.
std::size_t rootLength(std::string_view path, TPathStyle style) {
    // With drives, "C:\a" gives 3, "C:a" 2, "\a" 1 and "a" 0.
    std::size_t n = driveLength(path, style);
    if (n < path.size() && isSeparator(path[n], style)) ++n;
    return n;
}

}  // namespace

std::string joinPath(const std::string& directory, const std::string& name, TPathStyle style) {
    // A name with only a drive, such as "C:x", also counts as rooted and is returned as it stands.
    if (rootLength(name, style) > 0 || directory.empty()) return name;
    if (isSeparator(directory.back(), style)) return directory + name;
    return directory + style.separator + name;
}

std::string normalPath(std::string_view path, TPathStyle style) {
    const std::size_t rootEnd = rootLength(path, style);
    std::string root(path.substr(0, rootEnd));
    // "C:a" has a drive but no separator after it, so it stays relative.
    const bool absolute = rootEnd > driveLength(path, style);
    if (absolute) root.back() = style.separator;
    std::vector<std::string_view> parts;
    std::size_t start = rootEnd;
    // A start equal to the size is still valid for substr and gives an empty part, which is
    // dropped.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end], style)) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // "a/../../b" drops "a", keeps the second ".." and gives "../b"; "/../a" gives "/a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);  // above a relative start; nothing is above a root
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) normal += style.separator;
        normal += parts[i];
    }
    return normal.empty() ? std::string(".") : normal;
}

bool isRootPath(std::string_view path, TPathStyle style) {
    return !path.empty() && rootLength(path, style) == path.size();
}

std::string lastPart(std::string_view path, TPathStyle style) {
    const std::size_t rootEnd = rootLength(path, style);
    // A path that ends in a separator has an empty last part: "saves/" gives "".
    std::size_t cut = path.size();
    while (cut > rootEnd && !isSeparator(path[cut - 1], style)) --cut;
    return std::string(path.substr(cut));
}

std::string folderPart(std::string_view path, TPathStyle style) {
    const std::size_t rootEnd = rootLength(path, style);
    std::size_t cut = path.size();
    while (cut > rootEnd && !isSeparator(path[cut - 1], style)) --cut;
    // Returned before normalPath, which would turn the empty folder of a bare "a" into ".".
    if (cut <= rootEnd) return std::string(path.substr(0, rootEnd));
    return normalPath(path.substr(0, cut), style);
}

bool hasFolderPart(std::string_view text, TPathStyle style) {
    if (driveLength(text, style) > 0) return true;
    for (char c : text) {
        if (isSeparator(c, style)) return true;
    }
    return false;
}

}  // namespace tui
