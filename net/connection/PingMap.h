#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace Drakmoor2::Network
{

/// Send times of the outstanding keep-alive pings, by sequence id. The main thread records a ping,
/// the receiving thread takes its pong; both under one lock.
class PingMap
{
public:
    /// A stale entry with the same id is replaced.
    void OnPingSent(std::uint16_t sequenceId, std::int64_t now);
    /// The round trip of the pong's ping (entry removed), or none for an id without an entry.
    std::optional<std::int32_t> OnPong(std::uint16_t sequenceId, std::int64_t now);
    void Clear();
    std::size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::map<std::uint16_t, std::int64_t> sent_;  // guarded by mutex_
};

}  // namespace Drakmoor2::Network
