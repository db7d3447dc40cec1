#pragma once

#include <string>

namespace app {

// Every message of the editor's own: an information box with one OK button.
// Returns when the user has dismissed it.
void ShowNotice(const std::string& message);

}  // namespace app
