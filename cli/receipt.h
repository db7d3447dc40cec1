#pragma once
// The receipt of set --json and apply --json: one JSON document of what was
// written, printed in place of the text report.

#include <cstdint>
#include <string>

#include "cli/fields.h"
#include "cli/party_json.h"
#include "cli/saved_game.h"

namespace cli {

// {"file", "party_offset" (show --json's), "output" (its full path, or the
// name as given where none can be made; names that are not UTF-8 with
// "file_bytes" and "output_bytes" as show --json has them), "changes" (each
// as diff --json's differences: slot, name, group, field, label, offset, old,
// new), "count", "written"; "dry_run": true for --dry-run; once written,
// "size", "sha256" and "verified": true}.
class TReceipt {
  public:
    TReceipt(const TParty& party, const std::string& output, bool dryRun);

    void AddChange(int charNo, const TField& field, int oldValue, int newValue);
    // The copy of SIZE bytes was written, read back and found right, and
    // read back it had the hash SHA256.
    void Written(std::int64_t size, const std::string& sha256);
    // The document on standard output.
    void Print() const;

  private:
    const TParty& party_;
    TJson document_;
    TJson changes_ = TJson::array();
    bool dryRun_;
    std::int64_t size_ = -1;  // not written
    std::string sha256_;
};

}  // namespace cli
