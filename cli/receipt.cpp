/*
 * Gathers the receipt in steps and prints it as one document. The constructor takes the party and
 * the output name, AddChange appends in the order of its calls, and Written marks the copy as
 * made. Print comes last and builds on a copy of the stored head.
 */
#include "cli/receipt.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "runtime/file_system.h"

namespace cli {

TReceipt::TReceipt(const TParty& party, const std::string& output, bool dryRun)
    : party_(party), document_(PartyJson(party)), dryRun_(dryRun) {
    std::string absolute;
    if (rt::AbsoluteName(output, absolute) < 0) absolute = output;
    PutName(document_, "output", absolute);
}

void TReceipt::AddChange(int charNo, const TField& field, int oldValue, int newValue) {
    TJson change = FieldJson(party_, charNo, field);
    change["old"] = oldValue;
    change["new"] = newValue;
    changes_.push_back(std::move(change));
}

void TReceipt::Written(std::int64_t size, const std::string& sha256) {
    // Only a system without its hash provider gives none; the copy stands.
    if (sha256.empty()) throw TCliError(kExitWrite, "the system gives no SHA-256 of the copy");
    // Set after the hash check, so a size of 0 or more implies a hash.
    size_ = size;
    sha256_ = sha256;
}

void TReceipt::Print() const {
    TJson document = document_;
    document["changes"] = changes_;
    document["count"] = changes_.size();
    document["written"] = size_ >= 0;
    // Without a dry run the key is absent, not false.
    if (dryRun_) document["dry_run"] = true;
    if (size_ >= 0) {
        document["size"] = size_;
        document["sha256"] = sha256_;
        document["verified"] = true;
    }
    Out() << document.dump(2) << '\n';
}

}  // namespace cli
