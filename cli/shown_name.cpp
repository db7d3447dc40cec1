/*
 * Renders file names of arbitrary bytes for text and for JSON, both by walking what
 * utf8::decodeBytes yields for the name.
 */
#include "cli/shown_name.h"

#include "text/hex.h"
#include "text/utf8.h"

namespace cli {

std::string Shown(std::string_view bytes) {
    std::string out;
    for (const char32_t c : utf8::decodeBytes(bytes)) {
        if (c == U'\\') {
            out += "\\\\";
        } else {
            utf8::appendShown(out, c);
        }
    }
    return out;
}

void PutName(TJson& object, const std::string& key, std::string_view bytes) {
    std::string text;
    bool stray = false;
    for (const char32_t c : utf8::decodeBytes(bytes)) {
        // One raw byte anywhere marks the whole name, so the hex copy is added once, after the
        // loop.
        stray = stray || utf8::isRawByte(c);
        utf8::appendChar(text, utf8::isRawByte(c) ? U'\uFFFD' : c);
    }
    object[key] = text;
    if (!stray) return;
    object[key + "_bytes"] = hex::Lower(bytes);
}

}  // namespace cli
