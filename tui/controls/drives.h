#pragma once

#include <string>
#include <vector>

namespace tui {

// The roots of the system's drives, as a file dialog lists them beside the
// folders ("C:\", "D:\"); none where one tree holds everything (POSIX).
std::vector<std::string> systemDrives();

}  // namespace tui
