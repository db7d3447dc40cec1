#define PARTYEDIT_CURSES_FORWARDERS 1
#include "tui/terminal/curses_library.h"

#ifdef PARTYEDIT_CURSES_SONAME

#include <dlfcn.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

// Every function of the library the backend calls: result, name, parameters
// and the names they are passed on by.
#define PARTYEDIT_CURSES_FUNCTIONS(X)                                    \
    X(int, setupterm, (NCURSES_CONST char* t, int f, int* e), (t, f, e)) \
    X(int, del_curterm, (TERMINAL * t), (t))                             \
    X(char*, tigetstr, (NCURSES_CONST char* n), (n))                     \
    X(int, tigetflag, (NCURSES_CONST char* n), (n))                      \
    X(int, tigetnum, (NCURSES_CONST char* n), (n))

namespace tui::curses_library {

namespace {

struct TLibrary {
    bool loaded = false;
    std::string error;
#define PARTYEDIT_POINTER(result, name, params, args) result(*name) params = nullptr;
    PARTYEDIT_CURSES_FUNCTIONS(PARTYEDIT_POINTER)
#undef PARTYEDIT_POINTER
    char* (*tiparm)(const char*, ...) = nullptr;
    void* currentTerminal = nullptr;  // where the library keeps cur_term
};

TLibrary open() {
    TLibrary library;
    // Its own calls are bound when first made, as they were when it was
    // linked: binding them all now would look up hundreds of names.
    void* const handle = ::dlopen(PARTYEDIT_CURSES_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        library.error = std::string("cannot load the terminal library ") + PARTYEDIT_CURSES_SONAME +
                        (why != nullptr ? std::string(": ") + why : std::string());
        return library;
    }
    std::string missing;
    const auto find = [&](const char* name) {
        void* const address = ::dlsym(handle, name);
        if (address == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
        return address;
    };
#define PARTYEDIT_FIND(result, name, params, args) \
    library.name = reinterpret_cast<result(*) params>(find(#name));
    PARTYEDIT_CURSES_FUNCTIONS(PARTYEDIT_FIND)
#undef PARTYEDIT_FIND
    library.tiparm = reinterpret_cast<char* (*)(const char*, ...)>(find("tiparm"));
    library.currentTerminal = find("cur_term");
    if (!missing.empty()) {
        library.error =
            std::string("the terminal library ") + PARTYEDIT_CURSES_SONAME + " lacks " + missing;
        return library;
    }
    library.loaded = true;
    return library;
}

const TLibrary& library() {
    static const TLibrary opened = open();
    return opened;
}

// What is called has been found: the backend loads the library before it
// calls any of it, and says why it cannot when it cannot. Anything else that
// calls a function first gets it here, or the reason it cannot, at once.
const TLibrary& loaded() {
    const TLibrary& found = library();
    if (!found.loaded) {
        const std::string line = "partyedit: " + found.error + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        std::abort();
    }
    return found;
}

}  // namespace

bool load(std::string& error) {
    const TLibrary& found = library();
    if (!found.loaded) error = found.error;
    return found.loaded;
}

term*& currentTerminal() { return *static_cast<term**>(loaded().currentTerminal); }

}  // namespace tui::curses_library

// The forwarders, under the library's own names.
#define PARTYEDIT_FORWARD(result, name, params, args) \
    result name params { return ::tui::curses_library::loaded().name args; }
extern "C" {
PARTYEDIT_CURSES_FUNCTIONS(PARTYEDIT_FORWARD)

// As many numbers as the code takes (its highest %p), the way the library
// itself reads them; the codes used here take numbers only.
char* tiparm(const char* code, ...) {
    int count = 0;
    for (const char* p = code; p != nullptr && *p != '\0'; ++p)
        if (p[0] == '%' && p[1] == 'p' && p[2] >= '1' && p[2] <= '9')
            count = std::max(count, p[2] - '0');
    int n[9] = {};
    va_list numbers;
    va_start(numbers, code);
    for (int i = 0; i < count; ++i) n[i] = va_arg(numbers, int);
    va_end(numbers);
    return ::tui::curses_library::loaded().tiparm(code, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                                  n[7], n[8]);
}
}
#undef PARTYEDIT_FORWARD

#else

namespace tui::curses_library {

bool load(std::string&) { return true; }

}  // namespace tui::curses_library

#endif
