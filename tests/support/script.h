#pragma once

#include <gtest/gtest.h>

#include <source_location>

#include "tui/terminal/headless_backend.h"

namespace test {

// Fails the test when an event loop ended while its script still had steps:
// the checks among them never ran. The message names the first step left.
inline void ExpectScriptUsedUp(const tui::THeadlessBackend& backend,
                               std::source_location where = std::source_location::current()) {
    if (backend.pending() == 0) return;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the event loop ended with " << backend.pending()
        << " script steps left; the first that never ran is " << backend.nextStep();
}

// Runs an event loop on a scripted backend until the script is used up.
// A loop that ends first fails the test (ExpectScriptUsedUp).
template <class Loop>
void RunScript(tui::THeadlessBackend& backend, Loop&& loop,
               std::source_location where = std::source_location::current()) {
    try {
        loop();
    } catch (const tui::TScriptExhausted&) {
        return;
    }
    ExpectScriptUsedUp(backend, where);
}

}  // namespace test
