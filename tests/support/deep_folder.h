// POSIX: a working folder whose absolute name is longer than the system
// names in one call (PATH_MAX), and a run in a child process that the
// permission bits bind even when the tests run as root.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

// Linux: root's capabilities can be dropped; elsewhere the bits bind a user
// who is not root anyway.
#if __has_include(<linux/capability.h>)
#include <linux/capability.h>
#include <sys/syscall.h>
#define PARTYEDIT_TEST_DROPS_CAPABILITIES 1
#else
#define PARTYEDIT_TEST_DROPS_CAPABILITIES 0
#endif

namespace testing_support {

// Makes DEPTH folders of 200 letters each under BASE, one in the other, and
// goes into the deepest (the name as given). Returns its absolute name.
inline std::string EnterDeepFolder(const std::string& base, int depth) {
    if (::chdir(base.c_str()) != 0) throw std::runtime_error("cannot enter " + base);
    std::string name = base;
    const std::string part(200, 'd');
    for (int i = 0; i < depth; ++i) {
        if (::mkdir(part.c_str(), 0755) != 0 || ::chdir(part.c_str()) != 0) {
            throw std::runtime_error("cannot make a deep folder");
        }
        name += "/" + part;
    }
    return name;
}

// Runs BODY in a child process without the capabilities that let root pass
// over permission bits; true when it ended with status 0.
inline bool RunBoundByPermissions(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
#if PARTYEDIT_TEST_DROPS_CAPABILITIES
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
            ::syscall(SYS_capset, &header, data);
        }
#endif
        // The child never returns into the test program: a throw ends it too.
        int status = 3;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
