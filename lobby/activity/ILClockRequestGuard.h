#pragma once

#include <cstdint>

namespace Quillmere::UI
{

/// Keeps a request a clock sends by itself from repeating: not again while one is out (given up after
/// `TIMEOUT_MS` without an answer, since a refused or lost request never answers) and never sooner than
/// `MIN_GAP_MS` after the last one, so a stamp already past (a server clock behind ours) cannot flood
/// the server. A clock set back counts as elapsed. Main thread.
class ILClockRequestGuard
{
public:
    static constexpr std::int64_t TIMEOUT_MS = 10000;
    static constexpr std::int64_t MIN_GAP_MS = 5000;

    /// True when a request may go out at `now`; it then counts as sent.
    bool TrySend(std::int64_t now)
    {
        const std::int64_t since = now - sentAt_;
        const bool backwards = since < 0;
        if (sent_ && !backwards && since < (outstanding_ ? TIMEOUT_MS : MIN_GAP_MS))
        {
            return false;
        }
        sent_ = true;
        outstanding_ = true;
        sentAt_ = now;
        return true;
    }
    void Answered() { outstanding_ = false; }
    bool Outstanding() const { return outstanding_; }
    void Reset() { *this = {}; }

private:
    std::int64_t sentAt_ = 0;
    bool sent_ = false;
    bool outstanding_ = false;
};

}  // namespace Quillmere::UI
