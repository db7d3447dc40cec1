/*
 * Builds drive roots from the system's bit mask of drives.
 */
#include <windows.h>

#include "tui/controls/drives.h"

namespace tui {

std::vector<std::string> systemDrives() {
    std::vector<std::string> drives;
    const DWORD present = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if ((present & (DWORD{1} << letter)) != 0) {
            drives.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
        }
    }
    return drives;
}

}  // namespace tui
