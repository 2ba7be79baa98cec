#pragma once

namespace Quillmere::UI
{

/// Where the log-in chain and the player system reach stamina, the activities and the missions: the
/// chain's stamina (327), activity (350), main-mission (363) and daily-mission (369) steps store their
/// answers, the day-change re-read of stamina takes its timing, and the activity and mission badges
/// take their places. Main thread.
class ILActivityRoads
{
public:
    ILActivityRoads() = delete;
    /// After the other features bound the player's neighbours: they are kept behind stamina's.
    static void Install();
};

}  // namespace Quillmere::UI
