#pragma once

#include "tui/controls/file_source.h"

namespace app {

// The file dialog's view of the file system, through the run-time library's
// one door to files (on Windows: UTF-16 names, the system's folder search).
class TSystemFiles : public tui::TFileSource {
  public:
    std::string currentDirectory() const override;
    bool list(const std::string& directory, std::vector<std::string>& names) const override;
    bool inspect(const std::string& name, tui::TSearchRec& rec) const override;
    bool exists(const std::string& name) const override;
    std::vector<std::string> drives() const override;
};

}  // namespace app
