#pragma once

#include "engine/platform/LogConsole.h"
#include "engine/platform/LogEntry.h"
#include "engine/platform/LogSink.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests
{

/// Records every entry a console writes while it lives, and silences the ones a test expects.
/// Entries nobody expected still reach the sink the console had before, so they show in the test log.
/// The previous sink comes back when the capture ends.
class LogCapture
{
public:
    explicit LogCapture(engine::platform::LogConsole& console = engine::platform::LogConsole::Global());
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Entries of `type` whose text contains `fragment` are recorded but not forwarded.
    void Expect(engine::platform::LogType type, std::string fragment);
    /// Silences everything (recording goes on).
    void SilenceAll();

    std::vector<engine::platform::LogEntry> Entries() const;
    std::size_t Count(engine::platform::LogType type) const;
    bool Contains(engine::platform::LogType type, std::string_view fragment) const;
    void Clear();

private:
    class Sink;

    engine::platform::LogConsole& console_;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<engine::platform::LogSink> previous_;
};

}  // namespace dm::tests
