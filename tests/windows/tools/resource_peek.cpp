// The resources of a Windows program, for the tests under wine: its version
// strings, whether it has an icon, and its manifest.
//   resource_peek PROGRAM.exe   prints "NAME: VALUE" for ProductName,
//                               FileVersion, ProductVersion and
//                               LegalCopyright, "icon: yes|no", then
//                               "manifest:" and the manifest's text (none:
//                               "manifest: none")
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

void PrintVersionStrings(const wchar_t* program) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program, &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !::GetFileVersionInfoW(program, 0, size, info.data())) return;
    for (const wchar_t* name :
         {L"ProductName", L"FileVersion", L"ProductVersion", L"LegalCopyright"}) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        if (::VerQueryValueW(info.data(), path.c_str(), &value, &length) && length > 0) {
            std::printf("%s: %s\n", Narrow(name).c_str(),
                        Narrow(static_cast<const wchar_t*>(value)).c_str());
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    PrintVersionStrings(argv[1]);
    const HMODULE module = ::LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return 1;
    const bool icon = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON) != nullptr;
    std::printf("icon: %s\n", icon ? "yes" : "no");
    const HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (manifest == nullptr) {
        std::printf("manifest: none\n");
        return 0;
    }
    const HGLOBAL loaded = ::LoadResource(module, manifest);
    const auto* text = static_cast<const char*>(::LockResource(loaded));
    std::printf("manifest:\n");
    std::fwrite(text, 1, ::SizeofResource(module, manifest), stdout);
    return 0;
}
