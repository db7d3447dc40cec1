#pragma once
// The values a command changes in a loaded party, and how they are written:
// set and apply share it, with the editor's one writer behind it.

#include <cstdint>
#include <map>
#include <string>

#include "cli/fields.h"
#include "cli/saved_game.h"

namespace cli {

// Throws TCliError (kExitUsage) for an output that names no file ("sub/").
void CheckOutputName(const std::string& output);

class TPendingChanges {
  public:
    explicit TPendingChanges(TParty& party) : party_(party) {}

    // Value FIELD of character CHARNO is to become VALUE; returns what it is
    // before, with the earlier changes of this command in it.
    int Change(int charNo, const TField& field, int value);

    // With no value different from the saved game's: "no change, nothing
    // written"; with DRYRUN the count of changes; otherwise the patched copy
    // written to OUTPUT by the editor's writer, read back and found right, and
    // "wrote OUTPUT: N changes, verified". With JSON, the receipt in place of
    // that line (TReceipt). Throws TCliError (kExitWrite) when the copy could
    // not be written; nothing is printed then.
    void Write(const std::string& output, bool dryRun, bool json);

  private:
    // A value named by the changes: the byte in the file and the one it
    // becomes, and whose value it is.
    struct TPending {
        std::uint8_t original;
        std::uint8_t value;
        int charNo;
        TField field;
    };

    TParty& party_;
    std::map<std::int32_t, TPending> pending_;
};

}  // namespace cli
