#pragma once
// apply's input as bytes and as text: read through the file seam with a
// bound, and decoded from the encodings an editor or a shell may have
// written it in.

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// The most bytes apply reads (whatever the encoding): show --json prints some
// 10 KB, diff --json of every value some 60 KB; twice that in UTF-16.
inline constexpr std::size_t kMaxApplyInput = 4 * 1024 * 1024;

// How INPUT ("-" for standard input) is named in messages.
std::string InputName(const std::string& input);

// The bytes of INPUT. Throws TCliError: kExitNoInput when it cannot be read
// (with the system's reason), kExitBadChange as soon as it passes
// kMaxApplyInput.
std::string ReadApplyInput(const std::string& input);

// BYTES as UTF-8: UTF-8 with or without a byte-order mark, or UTF-16 (little
// or big end first) after its byte-order mark, as Windows' editors and
// PowerShell write it. Throws TCliError (kExitBadChange) for UTF-16 that
// does not decode; WHERE names the input.
std::string DecodeApplyInput(std::string_view bytes, const std::string& where);

}  // namespace cli
