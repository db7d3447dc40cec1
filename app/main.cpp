#include <string>
#include <vector>

#include "app/editor_app.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "partyedit/platform.h"
#include "runtime/file_ops.h"
#include "runtime/program_start.h"
#include "runtime/run_error.h"
#include "savegame/session.h"
#include "terminal_backend.h"
#include "text/utf8.h"

#if PARTYEDIT_HAVE_INIT_PRIORITY
namespace {

// Built before every other static object of the program (the command line's
// tables allocate), so that no failed allocation goes without its report.
// Without init_priority the command line's file installs it first of its own.
[[gnu::init_priority(101)]] const rt::THeapHandlerInstaller heapHandlerInstaller;

}  // namespace
#endif

int main(int argc, char** argv) {
    std::vector<std::string> arguments = rt::StartProgram(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    // No argument at all: the editor, without so much as a page of the command
    // line's code read in (the whole of it stays out of the editor's memory).
    const cli::TDispatch dispatch =
        arguments.size() <= 1 ? cli::TDispatch{.startEditor = true, .saveGame = {}, .exitCode = 0}
                              : cli::Dispatch(static_cast<int>(arguments.size()), pointers.data());
    if (!dispatch.startEditor) return dispatch.exitCode;
    std::string error;
    auto backend = app::TTerminalBackend::start(error, [](const std::string& warning) {
        rt::WriteToStandardError("partyedit: " + warning + "\n");
    });
    if (!backend) {
        // The message may quote TERM, which is anybody's text.
        rt::WriteToStandardError("partyedit: " + utf8::escape(error) + "\n");
        return cli::kExitNoTerminal;
    }
    rt::SetRestoreHook([] { app::TTerminalBackend::emergencyRestore(); });
    // A signal that ends the editor leaves the line of what became of the work.
    app::TTerminalBackend::setInterruptNote(app::TEditorApp::kInterruptedLine);
    std::string endLine;
    int status = cli::kExitOk;
    {
        savegame::TSession session;
        app::TEditorApp editor(*backend, session);
        editor.GivenSaveGame = dispatch.saveGame;
        editor.EndLineChanged = [](const std::string& line) {
            app::TTerminalBackend::setInterruptNote(line);
        };
        editor.run();
        endLine = editor.EndLine();
        if (editor.Interrupted()) status = cli::kExitInterrupted;
    }
    backend->shutdown();
    // As the names in it are (UTF-16 to a Windows console, whatever its code
    // page is once the terminal is put back).
    rt::WriteToStandardError(endLine + "\n");
    return status;
}
