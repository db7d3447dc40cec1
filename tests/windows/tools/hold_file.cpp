// Holds a file open as a game holds its saved game, sharing nothing, for the
// tests under wine: until the file NAME.release appears (at most a minute).
//   hold_file NAME    prints "held" once the file is open; exit status 0,
//                     or 1 when it cannot be opened
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const std::wstring name = argv[1];
    const HANDLE held = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    const std::wstring release = name + L".release";
    for (int i = 0; i < 600 && ::GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++i) {
        ::Sleep(100);
    }
    ::CloseHandle(held);
    return 0;
}
