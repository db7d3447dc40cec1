/*
 * Sets standard output and error to binary mode and the console to UTF-8, then builds the
 * arguments from the system's UTF-16 command line.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose definitions it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/program_start.h"
#include "runtime/win32_text.h"

namespace rt {

namespace {

// Kept at file level because an atexit handler takes no arguments.
UINT outputCodePage = 0;

void RestoreCodePage() {
    if (outputCodePage != 0) ::SetConsoleOutputCP(outputCodePage);
}

}  // namespace

std::vector<std::string> StartProgram(int argc, char** argv) {
    // Bytes out as they are: no "\r" before every "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    outputCodePage = ::GetConsoleOutputCP();
    // 0 means the code page could not be read, so there is none to put back.
    if (outputCodePage != 0 && outputCodePage != CP_UTF8) {
        ::SetConsoleOutputCP(CP_UTF8);
        std::atexit(RestoreCodePage);
    }
    int count = 0;
    LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // When the split fails, argv's bytes are returned unconverted.
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::Narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace rt
