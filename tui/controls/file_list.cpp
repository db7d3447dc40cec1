/*
 * Fills a list viewer with one directory's entries and matches names against wildcards.
 * readDirectory asks the file source for names, inspects each one, sorts directories and files
 * apart and rebuilds entries_; the other methods then read that vector by item number. The
 * viewer's range has to equal the size of entries_, so setRange follows the rebuild. The owner
 * receives pointers into entries_, which the next readDirectory makes invalid.
 */
#include "tui/controls/file_list.h"

#include <algorithm>
#include <cctype>

#include "tui/controls/path_names.h"
#include "tui/core/text.h"

namespace tui {

namespace {
// std::tolower is undefined for negative values other than EOF, so a byte above 0x7F has to pass
// through unsigned char first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Names that differ only in case tie in both comparisons, and the plain byte order then decides:
// "README" comes before "readme", whatever order the source gave them in.
bool lessByName(const TSearchRec& a, const TSearchRec& b) {
    const auto cmp = [](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     cmp))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     cmp))
        return false;
    return a.name < b.name;
}
}  // namespace

// Keeps one point to fall back on: the last star (starP) and the end of the run it has taken
// (starN). For "*.txt" and "a.b.txt" the star first takes "a"; the "t" then fails on "b", so the
// star grows to "a.b" and the rest matches.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Let the last star take one more character.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so only stars, which match an empty run, may be left: "a*" matches "a",
    // "a?" does not.
    return p == pattern.size();
}

std::string directoryText(const std::string& name) {
    const char separator = systemPathStyle().separator;
    if (!name.empty() && name.back() == separator) return name;  // a drive's root
    return name + separator;
}

bool hasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

TFileList::TFileList(const TRect& bounds, int numCols, const TFileSource& files)
    : TListViewer(bounds, numCols), files_(files) {}

void TFileList::readDirectory(const std::string& directory, const std::string& wildCard) {
    std::vector<TSearchRec> dirs, files;
    std::vector<std::string> names;
    files_.list(directory, names);
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') continue;
        TSearchRec rec;
        rec.name = name;
        if (!files_.inspect(joinPath(directory, name), rec)) continue;  // e.g. a dangling link
        // Directories are not held against the wildcard, so "*.txt" still leaves the way into
        // subdirectories open.
        if (rec.directory)
            dirs.push_back(std::move(rec));
        else if (wildcardMatch(wildCard, name))
            files.push_back(std::move(rec));
    }
    std::sort(dirs.begin(), dirs.end(), lessByName);
    std::sort(files.begin(), files.end(), lessByName);
    entries_.clear();
    if (!isRootPath(directory)) {
        TSearchRec up;
        up.name = "..";
        up.directory = true;
        // The result is not tested: the way up stays listed even when ".." cannot be looked at.
        files_.inspect(joinPath(directory, ".."), up);
        entries_.push_back(std::move(up));
    }
    entries_.insert(entries_.end(), dirs.begin(), dirs.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    // The drives last, named by their roots ("C:\"), where the system has them.
    for (std::string& drive : files_.drives()) {
        TSearchRec rec;
        rec.name = std::move(drive);
        rec.directory = true;
        rec.drive = true;
        entries_.push_back(std::move(rec));
    }
    setRange(static_cast<int>(entries_.size()));
    // A new listing is not a move: it focuses the first entry without a word.
    TListViewer::focusItem(0);
}

std::string TFileList::getText(int item, int maxChars) const {
    if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
    const TSearchRec& rec = entries_[static_cast<std::size_t>(item)];
    // A drive is marked as a directory too; directoryText leaves "C:\" with its one separator.
    return shownName(rec.directory ? directoryText(rec.name) : rec.name, maxChars);
}

void TFileList::focusItem(int item) {
    TListViewer::focusItem(item);
    // The base has to move the focus first, since focusedEntry reads focused().
    notifyOwner(cmFileFocused, const_cast<TSearchRec*>(focusedEntry()));
}

void TFileList::selectItem(int item) {
    if (item < 0 || item >= static_cast<int>(entries_.size())) return;
    notifyOwner(cmFileDoubleClicked, &entries_[static_cast<std::size_t>(item)]);
}

const TSearchRec* TFileList::focusedEntry() const {
    if (entries_.empty() || focused() >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(focused())];
}

}  // namespace tui
