// The console of another running program, seen from outside, for the tests
// and the screenshots under wine: its text, its colours, keys typed into it.
//   console_peek text PROGRAM.exe   prints the lines of its console's screen
//   console_peek colours PROGRAM.exe
//                                   prints the attributes its cells have, in
//                                   hexadecimal, each once
//   console_peek keys PROGRAM.exe KEY...
//                                   types the keys into its console: a
//                                   character, Enter, Escape, F1 to F12,
//                                   Alt-LETTER or Ctrl-LETTER
// Exit status 0, or 1 when no such program runs (or it started less than 3 s
// ago) or its console cannot be had.
#include <windows.h>
// After windows.h, whose definitions it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

DWORD ProcessNamed(const wchar_t* name) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && found == 0;
         more = ::Process32NextW(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
    }
    ::CloseHandle(snapshot);
    return found;
}

// Wine's console loses a program's own setting up of it (its screen
// buffer, its modes, a write) when another process attaches while the
// program starts: a program is looked at once it has run for a while.
constexpr ULONGLONG kSettledAge = 30'000'000;  // 3 s in 100 ns

bool Settled(DWORD pid) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return false;
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    const bool known = ::GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
    ::CloseHandle(process);
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    };
    return known && ticks(now) - ticks(created) >= kSettledAge;
}

HANDLE Console(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

int PrintText() {
    const HANDLE out = Console(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (out == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(out, &info)) return 1;
    std::string text;
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), {0, y},
                                      &read);
        std::wstring line(row.data(), read);
        line.erase(line.find_last_not_of(L' ') + 1);
        const int size = ::WideCharToMultiByte(
            CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(),
                              size, nullptr, nullptr);
        text += utf8 + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int PrintColours() {
    const HANDLE out = Console(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (out == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(out, &info)) return 1;
    std::vector<WORD> row(static_cast<std::size_t>(info.dwSize.X));
    std::vector<bool> seen(0x10000);
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
        DWORD read = 0;
        ::ReadConsoleOutputAttribute(out, row.data(), static_cast<DWORD>(row.size()), {0, y},
                                     &read);
        for (DWORD x = 0; x < read; ++x) {
            if (!seen[row[x]]) std::printf("%04x\n", static_cast<unsigned>(row[x]));
            seen[row[x]] = true;
        }
    }
    return 0;
}

// A key as the console reports it: down, then up.
void AddKey(std::vector<INPUT_RECORD>& records, WORD key, wchar_t character, DWORD modifiers) {
    for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = key;
        record.Event.KeyEvent.uChar.UnicodeChar = character;
        record.Event.KeyEvent.dwControlKeyState = modifiers;
        records.push_back(record);
    }
}

int TypeKeys(int count, wchar_t** keys) {
    const HANDLE in = Console(L"CONIN$");
    if (in == INVALID_HANDLE_VALUE) return 1;
    std::vector<INPUT_RECORD> records;
    for (int i = 0; i < count; ++i) {
        const std::wstring key = keys[i];
        if (key == L"Enter") {
            AddKey(records, VK_RETURN, L'\r', 0);
        } else if (key == L"Escape") {
            AddKey(records, VK_ESCAPE, L'\x1b', 0);
        } else if (key.size() >= 2 && key.size() <= 3 && key[0] == L'F' && key[1] >= L'1' &&
                   key[1] <= L'9') {
            const int number = std::stoi(key.substr(1));
            if (number > 12) return 2;
            AddKey(records, static_cast<WORD>(VK_F1 + number - 1), 0, 0);
        } else if (key.size() == 5 && key.starts_with(L"Alt-")) {
            AddKey(records, static_cast<WORD>(::towupper(key[4])), key[4], LEFT_ALT_PRESSED);
        } else if (key.size() == 6 && key.starts_with(L"Ctrl-")) {
            const auto letter = static_cast<WORD>(::towupper(key[5]));
            AddKey(records, letter, static_cast<wchar_t>(letter - 'A' + 1), LEFT_CTRL_PRESSED);
        } else if (key.size() == 1) {
            // The key that types the character ('.' is not VK_DELETE's 0x2E).
            const SHORT scan = ::VkKeyScanW(key[0]);
            AddKey(records, scan == -1 ? 0 : static_cast<WORD>(scan & 0xFF), key[0], 0);
        } else {
            return 2;
        }
    }
    DWORD written = 0;
    return ::WriteConsoleInputW(in, records.data(), static_cast<DWORD>(records.size()), &written) &&
                   written == records.size()
               ? 0
               : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const DWORD pid = ProcessNamed(argv[2]);
    if (pid == 0 || !Settled(pid)) return 1;
    ::FreeConsole();
    if (!::AttachConsole(pid)) return 1;
    const std::wstring what = argv[1];
    if (what == L"text") return PrintText();
    if (what == L"colours") return PrintColours();
    if (what == L"keys") return TypeKeys(argc - 3, argv + 3);
    return 2;
}
