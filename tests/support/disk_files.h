// The file dialog's view of the disk for the framework's own tests, which
// hold no code of the editor: over std::filesystem, names in UTF-8 (as the
// program has them on every system), with drives of the test's choosing.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tui/controls/file_source.h"

namespace test {

class TDiskFiles : public tui::TFileSource {
  public:
    static std::filesystem::path pathOf(const std::string& utf8) {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
    static std::string nameOf(const std::filesystem::path& path) {
        const std::u8string utf8 = path.u8string();
        return {utf8.begin(), utf8.end()};
    }

    std::string currentDirectory() const override {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        return ec ? std::string() : nameOf(here);
    }
    bool list(const std::string& directory, std::vector<std::string>& names) const override {
        names.clear();
        std::error_code ec;
        for (std::filesystem::directory_iterator it(pathOf(directory), ec), end; !ec && it != end;
             it.increment(ec)) {
            names.push_back(nameOf(it->path().filename()));
        }
        return !ec;
    }
    bool inspect(const std::string& name, tui::TSearchRec& rec) const override {
        std::error_code ec;
        const std::filesystem::path path = pathOf(name);
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) return false;
        rec.directory = std::filesystem::is_directory(status);
        rec.size =
            std::filesystem::is_regular_file(status) ? std::filesystem::file_size(path, ec) : 0;
        const auto written = std::filesystem::last_write_time(path, ec);
        rec.time = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
        return true;
    }
    bool exists(const std::string& name) const override {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(pathOf(name), ec));
    }
    std::vector<std::string> drives() const override { return drives_; }

    std::vector<std::string> drives_;  // e.g. {"Q:\\"}: listed after the folders
};

}  // namespace test
