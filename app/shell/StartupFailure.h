#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dm::app
{

/// A blocking error of start-up: the step that failed and what the player is told.
struct StartupError
{
    std::string step;
    std::string text;
};

/// Every start-up failure ends here instead of in a silent stop: one log line, then the blocking
/// board with Retry (runs the failed step again) and Quit (leaves the app). Main thread.
class StartupFailure
{
public:
    StartupFailure() = delete;
    using Observer = std::function<void(const StartupError&)>;

    static void Show(std::string step, std::string text, std::function<void()> retry);
    /// A board that another screen shows itself (the loading window's): logged and observed only.
    static void Notify(std::string step, std::string text);
    /// Told of every board as it is asked for (a headless run prints it).
    static void SetObserver(Observer observer) { observer_ = std::move(observer); }
    static const std::optional<StartupError>& Last() { return last_; }
    static void Reset();

private:
    static inline Observer observer_;
    static inline std::optional<StartupError> last_;
};

}  // namespace dm::app
