/*
 * Passes the dialog's questions to the run-time library and turns its zero-for-success results
 * into a bool or, for the current directory, an empty string on failure.
 */
#include "app/system_files.h"

#include <sys/stat.h>

#include "runtime/file_system.h"

namespace app {

std::string TSystemFiles::currentDirectory() const {
    std::string directory;
    return rt::CurrentDirectory(directory) == 0 ? directory : std::string();
}

bool TSystemFiles::list(const std::string& directory, std::vector<std::string>& names) const {
    return rt::ListDirectory(directory, names) == 0;
}

bool TSystemFiles::inspect(const std::string& name, tui::TSearchRec& rec) const {
    struct stat info {};
    // Returns before rec is touched, so a failed call leaves the caller's old values in it.
    if (rt::StatName(name, info) != 0) return false;
    rec.directory = S_ISDIR(info.st_mode);
    // st_size of a directory does not measure its contents, hence 0.
    rec.size = rec.directory ? 0 : static_cast<std::uintmax_t>(info.st_size);
    rec.time = info.st_mtime;
    return true;
}

bool TSystemFiles::exists(const std::string& name) const { return rt::EntryExists(name); }

std::vector<std::string> TSystemFiles::drives() const { return rt::SystemDrives(); }

}  // namespace app
