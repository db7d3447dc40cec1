#pragma once
// How the command line prints names of files, which are any bytes.

#include <string>
#include <string_view>

#include "cli/party_json.h"

namespace cli {

// In text: as utf8::escape shows it (control characters and bytes that are
// not UTF-8 as "\x1b", "\xe9"), with a backslash doubled, so that a name
// that holds the text "\x1b" and one that holds ESC look different.
std::string Shown(std::string_view bytes);

// In JSON, losslessly: {KEY: the name} when it is UTF-8 (JSON's escapes
// carry its control characters); otherwise KEY holds the name with each
// byte that is not UTF-8 as U+FFFD, and KEY_bytes all of its bytes, two
// lower-case hex digits each.
void PutName(TJson& object, const std::string& key, std::string_view bytes);

}  // namespace cli
