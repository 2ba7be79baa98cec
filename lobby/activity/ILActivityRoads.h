#pragma once

namespace Quillmere::UI
{

/// Where the log-in chain and the player system reach stamina and the daily missions: the chain's
/// stamina (327) and daily-mission (369) steps store their answers, and the day-change re-read of
/// stamina takes its timing. Main thread.
class ILActivityRoads
{
public:
    ILActivityRoads() = delete;
    /// After the other features bound the player's neighbours: they are kept behind stamina's.
    static void Install();
};

}  // namespace Quillmere::UI
