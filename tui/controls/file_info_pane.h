#pragma once

#include <optional>
#include <string>

#include "tui/controls/file_list.h"

namespace tui {

// Two lines under a file list: the directory with the wildcard, then the
// focused entry's name, size (or "Directory") and modification date. It
// follows the list through the cmFileFocused broadcast.
class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    // The first line, e.g. "/home/me/games/*.dbs".
    void setPath(std::string path) { path_ = std::move(path); }
    // The second line's entry; none for null.
    void setEntry(const TSearchRec* entry);
    const std::string& path() const { return path_; }
    const std::optional<TSearchRec>& entry() const { return entry_; }

    // "Mar 05, 2024  14:07" in local time.
    static std::string formatTime(std::time_t t);

  private:
    std::string path_;
    std::optional<TSearchRec> entry_;
};

}  // namespace tui
