#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/progress.h"

namespace tui {
class TProgressBox;
}

namespace app {

// Watches a long piece of work through its progress reports: once it has
// run for about half a second, a progress box with the percentage goes up on
// the desktop and follows the reports; work that ends sooner shows nothing.
class TProgressMeter {
  public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kDelay{500};

    explicit TProgressMeter(std::string message, TClock clock = std::chrono::steady_clock::now);
    ~TProgressMeter();
    TProgressMeter(const TProgressMeter&) = delete;
    TProgressMeter& operator=(const TProgressMeter&) = delete;

    // The function to hand to the work; valid while this meter lives.
    rt::TProgress reporter();
    // Takes the box away (if it went up) and shows the screen without it.
    void finish();
    bool boxShown() const { return box_ != nullptr; }

  private:
    void report(std::int64_t done, std::int64_t total);
    // Destroys the box if it is up; false when there was none to take down.
    bool takeBoxDown();

    std::string message_;
    TClock clock_;
    std::chrono::steady_clock::time_point start_;
    tui::TProgressBox* box_ = nullptr;
};

}  // namespace app
