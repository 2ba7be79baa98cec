/*
 * Matches pongs to recorded pings by sequence id to measure round trips.
 */
#include "net/connection/PingMap.h"

namespace Drakmoor2::Network
{

void PingMap::OnPingSent(std::uint16_t sequenceId, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    sent_[sequenceId] = now;
}

std::optional<std::int32_t> PingMap::OnPong(std::uint16_t sequenceId, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    const auto it = sent_.find(sequenceId);
    if (it == sent_.end())
    {
        return std::nullopt;
    }
    // Sent at 1000 with the pong at 1045 gives 45, in the callers' clock unit. Erasing the entry
    // makes a repeated pong return none.
    const auto rtt = static_cast<std::int32_t>(now - it->second);
    sent_.erase(it);
    return rtt;
}

void PingMap::Clear()
{
    std::lock_guard lock(mutex_);
    sent_.clear();
}

std::size_t PingMap::Count() const
{
    std::lock_guard lock(mutex_);
    return sent_.size();
}

}  // namespace Drakmoor2::Network
