#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Drakmoor2::Network
{

/// Reconnect attempts since the last verified connection, against a limit. Main thread.
class ReconnectCounter
{
public:
    enum class Decision : std::uint8_t
    {
        Attempt,         ///< try again
        GiveUp,          ///< the limit is reached: tell the player (once per outage)
        AlreadyGivenUp,  ///< the player was told already; stay quiet
    };

    explicit ReconnectCounter(std::int32_t maxAttempts) : maxAttempts_(maxAttempts) {}

    /// What to do with one more reconnect request.
    Decision Next();
    /// An attempt starts.
    void CountAttempt() { ++count_; }
    /// A verified connection: count from zero, and a later outage may be announced again.
    void OnVerified();
    /// The player started over (a fresh connect, not a reconnect): a new give-up may be announced.
    void OnFreshStart() { announced_ = false; }
    void Reset();

    std::int32_t Count() const { return count_; }
    std::int32_t MaxAttempts() const { return maxAttempts_; }

    /// "{text}({shown}/{max})", the on-screen progress of an attempt.
    static std::string ProgressText(std::string_view text, std::int32_t shown, std::int32_t max);

private:
    std::int32_t maxAttempts_;
    std::int32_t count_ = 0;
    bool announced_ = false;
};

}  // namespace Drakmoor2::Network
