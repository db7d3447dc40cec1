/*
 * Supplies an empty drive list, so listings gain no drive entries.
 */
#include "tui/controls/drives.h"

namespace tui {

std::vector<std::string> systemDrives() { return {}; }

}  // namespace tui
