#pragma once

#include <string>
#include <string_view>

// Bytes as hexadecimal digits, two to a byte, lowercase: a digest as
// sha256sum prints it, a name's bytes in JSON.
namespace hex {

std::string Lower(std::string_view bytes);

}  // namespace hex
