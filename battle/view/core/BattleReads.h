#pragma once

class BattleManager;
class TimeKeeper;

namespace GamePlay
{

class CellManager;
class LevelManager;

namespace World
{
class GameWorld;
}

/// What the presentation reads of the calling thread's battle, each none while the battle has not made
/// it. Unlike the battle's own accessors these never make a part of the battle that is not there, so a
/// view can be made, stepped and drawn without changing what the battle holds.
namespace BattleReads
{
::BattleManager* Session();
World::GameWorld* CurrentWorld();
::TimeKeeper* Clock();
LevelManager* Levels();
CellManager* Cells();
}  // namespace BattleReads

}  // namespace GamePlay
