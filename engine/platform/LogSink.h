#pragma once

#include "engine/platform/LogEntry.h"

namespace dm::engine::platform
{

/// Where console entries end up. The console serialises calls, so a sink needs no lock of its own
/// for writes made through it. A sink must not write to a console itself (the console's lock is held).
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

/// One line per entry on stderr ("[Warning] text"), the stack trace below it when there is one.
class StderrLogSink final : public LogSink
{
public:
    void Write(const LogEntry& entry) override;
};

/// Drops everything.
class NullLogSink final : public LogSink
{
public:
    void Write(const LogEntry&) override {}
};

}  // namespace dm::engine::platform
