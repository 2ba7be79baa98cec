#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Drakmoor2::Network
{

/// Reconnect attempts since the last verified connection, against a limit, and the growing wait
/// before each: a server that went away (or restarts) is not asked again at once, and a crowd of
/// clients does not come back in step. Main thread.
class ReconnectCounter
{
public:
    /// The wait before the first attempt of an outage; each further one doubles it, up to the cap.
    static constexpr std::int64_t kFirstBackoffMs = 1000;
    static constexpr std::int64_t kMaxBackoffMs = 30000;
    /// A uniform draw in [0, 1): the jitter of each wait.
    using Jitter = std::function<double()>;

    enum class Decision : std::uint8_t
    {
        Attempt,         ///< try again
        GiveUp,          ///< the limit is reached: tell the player (once per outage)
        AlreadyGivenUp,  ///< the player was told already; stay quiet
    };

    explicit ReconnectCounter(std::int32_t maxAttempts) : maxAttempts_(maxAttempts) {}

    /// What to do with one more reconnect request.
    Decision Next();
    /// Whether the attempt Next allowed may start at `now` (monotonic ms): the first call after a loss
    /// or a failed attempt starts its wait, BackoffMs(Count()) from then, and answers false until the
    /// wait has passed.
    bool Due(std::int64_t now);
    /// The wait before attempt `index` (0-based): the doubled base, between 0.75 and 1.25 times it by
    /// the jitter, capped.
    std::int64_t BackoffMs(std::int32_t index);
    /// The jitter's source; none goes back to the counter's own random draw.
    void SetJitter(Jitter jitter) { jitter_ = std::move(jitter); }
    /// An attempt starts; the next one waits its own back-off.
    void CountAttempt()
    {
        ++count_;
        dueAt_ = 0;
    }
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
    double Draw();

    std::int32_t maxAttempts_;
    std::int32_t count_ = 0;
    bool announced_ = false;
    /// When the waited-for attempt may start; 0 while no wait runs.
    std::int64_t dueAt_ = 0;
    Jitter jitter_;
    std::uint64_t drawState_ = 0;
};

}  // namespace Drakmoor2::Network
