#include "cli/json_document.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/cli_error.h"
#include "cli/exit_status.h"

namespace cli {

namespace {

// More values than any party's document holds (show --json has some 450,
// diff --json of every value some 3,000): the bound keeps what is built small.
constexpr std::size_t kMaxJsonValues = 100'000;
// A message quotes the library's own words up to this many characters: its
// "last read" can be the whole rest of the input.
constexpr std::size_t kLibraryWords = 200;

[[noreturn]] void Refuse(const std::string& message) { throw TCliError(kExitBadChange, message); }

// The library's message without its "[json.exception.parse_error.101] ".
std::string LibraryWords(const std::string& what) {
    const std::size_t end = what.find("] ");
    return Brief(std::string_view(what).substr(end == std::string::npos ? 0 : end + 2),
                 kLibraryWords);
}

// Builds the document from the parser's events, as the library's own
// builder does, with the bounds kept as it goes.
class TBoundedBuilder final : public nlohmann::json_sax<TJson> {
  public:
    explicit TBoundedBuilder(const std::string& where) : where_(where) {}

    TJson Take() { return std::move(root_); }

    bool null() override { return Put(TJson(nullptr)) != nullptr; }
    bool boolean(bool value) override { return Put(TJson(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return Put(TJson(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Put(TJson(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t& /*text*/) override {
        return Put(TJson(value)) != nullptr;
    }
    bool string(string_t& value) override { return Put(TJson(std::move(value))) != nullptr; }
    bool binary(binary_t& value) override {
        return Put(TJson::binary(std::move(value))) != nullptr;
    }
    bool start_object(std::size_t /*elements*/) override { return Open(TJson::object()); }
    bool start_array(std::size_t /*elements*/) override { return Open(TJson::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        TFrame& frame = open_.back();
        frame.key = key;
        if (!frame.keys.insert(key).second) Refuse(Place() + ": a key given twice");
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& lastToken,
                     const nlohmann::detail::exception& e) override {
        // A number beyond a double's range (1e400) is the one fault the
        // library reports of a value it has read.
        if (e.id == 406) {
            Refuse(Place() + ": the number " + Brief(lastToken) + " is too large");
        }
        Refuse(where_ + ": not JSON: " + LibraryWords(e.what()));
    }

  private:
    // An object or array not yet ended.
    struct TFrame {
        TJson* container;
        std::string key;        // of the value to come, in an object
        std::size_t index = 0;  // of the value to come, in an array
        std::unordered_set<std::string> keys;
    };

    // Where the value to come stands: "characters[0].values", "the input".
    std::string Place() const {
        std::string place;
        for (const TFrame& frame : open_) {
            if (frame.container->is_array()) {
                // An array's open member is the last one put.
                const bool memberOpen = &frame != &open_.back();
                place += "[" + std::to_string(frame.index - (memberOpen ? 1 : 0)) + "]";
            } else {
                place += (place.empty() ? "" : ".") + Brief(frame.key);
            }
        }
        return place.empty() ? "the input" : place;
    }

    // Puts VALUE where the next value goes; returns where it stands.
    TJson* Put(TJson&& value) {
        if (++values_ > kMaxJsonValues) {
            Refuse("the input: more than " + std::to_string(kMaxJsonValues) +
                   " values, more than a party's document holds");
        }
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        TFrame& frame = open_.back();
        ++frame.index;
        if (frame.container->is_array()) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        // The key is new (key() saw to it): added at the end without the
        // map's search for it, which would make a large object quadratic.
        auto& members = frame.container->get_ref<TJson::object_t&>();
        members.emplace_back(frame.key, std::move(value));
        return &members.back().second;
    }

    bool Open(TJson&& container) {
        if (open_.size() == kMaxJsonDepth) {
            Refuse(Place() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels, deeper than a party's document");
        }
        // The place is taken before Put moves the array's index on.
        TJson* const placed = Put(std::move(container));
        open_.push_back(TFrame{placed, {}, 0, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    const std::string& where_;
    TJson root_;
    // Pointers stay good: a container gets no new member while one of its
    // members is open.
    std::vector<TFrame> open_;
    std::size_t values_ = 0;
};

// "line 2, column 5" of the byte at OFFSET, counted as the library counts.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const auto lines = std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + std::to_string(lines + 1) + ", column " +
           std::to_string(offset - lineStart + 1);
}

}  // namespace

TJson ReadJsonDocument(std::string_view text, const std::string& where) {
    TBoundedBuilder builder(where);
    try {
        TJson::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                         /*strict=*/true);
    } catch (const TJson::exception& e) {
        // Nothing else should come from the library; if it does, it is still
        // a refusal of the input.
        Refuse(where + ": not JSON: " + LibraryWords(e.what()));
    }
    // The library takes a NUL byte for the end of its input: whatever
    // follows it is unread, and must not be taken for nothing.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        Refuse(where + ": not JSON: " + LineAndColumn(text, nul) +
               ": a NUL byte after the document");
    }
    return builder.Take();
}

std::string Brief(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size() && seen < characters; ++seen) {
        // To the end of this character: past its continuation bytes.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    if (end == text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "...";
}

std::string BriefValue(const TJson& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string()) {
        return TJson(Brief(value.get_ref<const std::string&>()))
            .dump(-1, ' ', false, TJson::error_handler_t::replace);
    }
    return value.dump();
}

}  // namespace cli
