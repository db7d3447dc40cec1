#pragma once
// What the file dialog needs of the file system. The framework touches no
// file itself: the program hands its dialogs a TFileSource (the editor's is
// over the run-time library's one door to files).

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tui {

// One entry of a directory listing.
struct TSearchRec {
    std::string name;
    bool directory = false;
    bool drive = false;  // a drive's root ("C:\"), which has no time of its own
    std::uintmax_t size = 0;
    std::time_t time = 0;  // last modification
};

class TFileSource {
  public:
    virtual ~TFileSource() = default;

    // The process's working directory as an absolute name; empty when it
    // has none to be had.
    virtual std::string currentDirectory() const = 0;
    // The names DIRECTORY holds, without "." and ".."; false when it cannot
    // be read.
    virtual bool list(const std::string& directory, std::vector<std::string>& names) const = 0;
    // The kind, size and time of the file NAME names, links followed, into
    // REC (its name left alone); false when it cannot be looked at.
    virtual bool inspect(const std::string& name, TSearchRec& rec) const = 0;
    // Whether an entry of this very name is there (a dangling link is).
    virtual bool exists(const std::string& name) const = 0;
    // The roots of the system's drives ("C:\"); none where one tree holds
    // everything.
    virtual std::vector<std::string> drives() const = 0;
};

}  // namespace tui
