/*
 * Decides whether another reconnect may be tried and when it may start. Next checks the count
 * against the limit, Due runs the wait, and CountAttempt, called as the attempt starts, raises the
 * count both depend on. OnVerified clears the state for the next outage.
 */
#include "net/connection/ReconnectCounter.h"

#include <algorithm>
#include <random>

namespace Drakmoor2::Network
{

ReconnectCounter::Decision ReconnectCounter::Next()
{
    if (count_ < maxAttempts_)
    {
        return Decision::Attempt;
    }
    if (announced_)
    {
        return Decision::AlreadyGivenUp;
    }
    announced_ = true;
    return Decision::GiveUp;
}

bool ReconnectCounter::Due(std::int64_t now)
{
    if (dueAt_ == 0)
    {
        // Kept at 1 or more, since a stored 0 would read as no wait running and start the wait
        // over on the next call.
        dueAt_ = std::max<std::int64_t>(1, now + BackoffMs(count_));
        return false;
    }
    return now >= dueAt_;
}

std::int64_t ReconnectCounter::BackoffMs(std::int32_t index)
{
    // Index 3 gives a base of 8000, so 6000 to 10000 ms; from index 5 on the base stops at 32000
    // and the wait lies between 24000 and 30000.
    std::int64_t base = kFirstBackoffMs;
    for (std::int32_t i = 0; i < index && base < kMaxBackoffMs; ++i)
    {
        base *= 2;
    }
    const auto jittered = static_cast<std::int64_t>(static_cast<double>(base) * (0.75 + 0.5 * Draw()));
    return std::clamp<std::int64_t>(jittered, 0, kMaxBackoffMs);
}

double ReconnectCounter::Draw()
{
    if (jitter_)
    {
        return std::clamp(jitter_(), 0.0, 1.0);
    }
    // splitmix64 over a seed from the system: no two clients wait alike, and no lock is shared.
    if (drawState_ == 0)
    {
        drawState_ = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
        // Makes the seed odd, so it cannot be the 0 that stands for unseeded.
        drawState_ |= 1;
    }
    std::uint64_t z = (drawState_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

void ReconnectCounter::OnVerified()
{
    count_ = 0;
    announced_ = false;
    dueAt_ = 0;
}

void ReconnectCounter::Reset()
{
    count_ = 0;
    announced_ = false;
    dueAt_ = 0;
}

std::string ReconnectCounter::ProgressText(std::string_view text, std::int32_t shown, std::int32_t max)
{
    return std::string(text) + "(" + std::to_string(shown) + "/" + std::to_string(max) + ")";
}

}  // namespace Drakmoor2::Network
