#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/controls/file_source.h"
#include "tui/controls/list_viewer.h"

namespace tui {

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
// group sorted by name without regard to case, and the drives last. Directories show a trailing
// "/". Names that start with a dot are left out. Moving the focus broadcasts
// cmFileFocused to the owner with the focused TSearchRec (null when the list
// is empty); a double click or Space broadcasts cmFileDoubleClicked.
class TFileList : public TListViewer {
  public:
    // FILES is what it lists; it outlives the list.
    TFileList(const TRect& bounds, int numCols, const TFileSource& files);

    // Lists directory; what cannot be read is left out, an unreadable
    // directory gives just "..". Focuses the first entry, without broadcasting.
    void readDirectory(const std::string& directory, const std::string& wildCard);

    std::string getText(int item, int maxChars) const override;
    void focusItem(int item) override;
    void selectItem(int item) override;

    const std::vector<TSearchRec>& entries() const { return entries_; }
    const TSearchRec* focusedEntry() const;

  private:
    const TFileSource& files_;
    std::vector<TSearchRec> entries_;
};

}  // namespace tui
