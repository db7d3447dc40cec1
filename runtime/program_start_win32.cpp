#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose definitions it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/program_start.h"
#include "runtime/win32_text.h"

namespace rt {

namespace {

// Kept at file level because an atexit handler takes no arguments.
UINT outputCodePage = 0;

void RestoreCodePage() {
    if (outputCodePage != 0) ::SetConsoleOutputCP(outputCodePage);
}

constexpr std::wstring_view kPressAnyKey = L"Press any key to close this window";

// Whether the console is this program's alone: Windows made it for the
// program (a double-click in Explorer, a shortcut), and it closes with it.
// Under wine a program started from a Unix terminal is given a console of
// its own as well, hidden, whose text stays in that terminal: that one is
// left alone.
bool ConsoleOfItsOwn() {
    DWORD processes[2];
    if (::GetConsoleProcessList(processes, 2) != 1) return false;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    return !wine || ::IsWindowVisible(::GetConsoleWindow());
}

bool IsModifierKey(WORD key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LWIN ||
           key == VK_RWIN || key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL;
}

// At the exit of a program with a console of its own: what it wrote last (the
// editor's end line, a run-time error) stays readable until a key is pressed.
void WaitForAKey() {
    const HANDLE in =
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE out =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE) {
        const std::wstring prompt = L"\r\n" + std::wstring(kPressAnyKey);
        DWORD written = 0;
        ::WriteConsoleW(out, prompt.data(), static_cast<DWORD>(prompt.size()), &written, nullptr);
        // Keys typed before the prompt was shown do not count.
        ::FlushConsoleInputBuffer(in);
        ::SetConsoleMode(in, ENABLE_EXTENDED_FLAGS);
        for (;;) {
            INPUT_RECORD record{};
            DWORD count = 0;
            if (!::ReadConsoleInputW(in, &record, 1, &count) || count == 0) break;
            if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
                !IsModifierKey(record.Event.KeyEvent.wVirtualKeyCode)) {
                break;
            }
        }
    }
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
}

}  // namespace

std::vector<std::string> StartProgram(int argc, char** argv) {
    // Bytes out as they are: no "\r" before every "\n".
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    outputCodePage = ::GetConsoleOutputCP();
    if (outputCodePage != 0 && outputCodePage != CP_UTF8) {
        ::SetConsoleOutputCP(CP_UTF8);
        std::atexit(RestoreCodePage);
    }
    // Run before the code page is put back (the last registered runs first).
    if (ConsoleOfItsOwn()) std::atexit(WaitForAKey);
    int count = 0;
    LPWSTR* const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::Narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace rt
