#pragma once

#include <functional>
#include <optional>

namespace tamrix {

// Runs a task on the main thread, later; the caller supplies it (a queued Qt call in the app).
using MainExecutor = std::function<void(std::function<void()>)>;

// Turns the times of exported samples into progress fractions, at most one per whole percent,
// never above 1. Nothing is reported for a timeline without length.
class ExportProgress {
  public:
    explicit ExportProgress(double totalSeconds) : total_(totalSeconds) {}

    // The fraction to report for a sample at `seconds`; none when the whole percent hasn't grown.
    std::optional<double> update(double seconds);

  private:
    double total_;
    long lastPercent_ = -1;
};

} // namespace tamrix
