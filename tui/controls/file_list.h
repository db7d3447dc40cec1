#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "tui/controls/list_viewer.h"

namespace tui {

// One entry of a directory listing.
struct TSearchRec {
    std::string name;
    bool directory = false;
    std::uintmax_t size = 0;
    std::time_t time = 0;  // last modification
};

// True when pattern (with * for any run and ? for any one character) matches
// name, letters compared without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name);
// A directory's name as the list and the name line show it: with the
// system's separator after it ("saves/", on Windows "saves\").
std::string directoryText(const std::string& name);
// True when text holds * or ?.
bool hasWildcards(std::string_view text);

// The entries of one directory in two columns: ".." first (except at the
// root), then the directories, then the files that match the wildcard, each
// group sorted by name without regard to case. Directories show a trailing
// "/". Names that start with a dot are left out. Moving the focus broadcasts
// cmFileFocused to the owner with the focused TSearchRec (null when the list
// is empty); a double click or Space broadcasts cmFileDoubleClicked.
class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, int numCols);

    // Lists directory; what cannot be read is left out, an unreadable
    // directory gives just "..". Focuses the first entry, without broadcasting.
    void readDirectory(const std::string& directory, const std::string& wildCard);

    std::string getText(int item, int maxChars) const override;
    void focusItem(int item) override;
    void selectItem(int item) override;

    const std::vector<TSearchRec>& entries() const { return entries_; }
    const TSearchRec* focusedEntry() const;

  private:
    std::vector<TSearchRec> entries_;
};

}  // namespace tui
