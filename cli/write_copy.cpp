/*
 * Passes a command's write request to the savegame writer and turns an outcome that is not ok into
 * a TCliError carrying its description.
 */
#include "cli/write_copy.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "savegame/patched_copy.h"

namespace cli {

std::string WriteCopy(savegame::TSession& session, const std::string& target, bool digest) {
    const savegame::TCopyOutcome outcome =
        savegame::WritePatchedCopyTo(session, target, {}, digest);
    if (!outcome.ok) {
        throw TCliError(kExitWrite,
                        savegame::DescribeCopyProblem(outcome, session.SaveFileName, target));
    }
    return outcome.sha256;
}

}  // namespace cli
