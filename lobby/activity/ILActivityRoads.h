#pragma once

namespace Quillmere::UI
{

/// Where the log-in chain reaches stamina, the activities and the missions: the chain's stamina (327),
/// activity (350), main-mission (363) and daily-mission (369) steps store their answers, and the
/// activity and mission badges take their places (the player system's day-change stamina re-read goes
/// through the start's ILLobbyPlayerNeighbours). Main thread.
class ILActivityRoads
{
public:
    ILActivityRoads() = delete;
    static void Install();
};

}  // namespace Quillmere::UI
