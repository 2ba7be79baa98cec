#pragma once

#include "battle/entity/MatchDefinition.h"
#include "battle/world/MatchResult.h"
#include "battle/world/PlayerBattleRecordData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay
{
class Actor;
class Player;
namespace World
{
class GameWorld;
class MatchRunner;
}  // namespace World
}  // namespace GamePlay

namespace Quillmere::UI
{

/// What the HUD reads of the battle of the calling thread: only reads, so showing the HUD never
/// changes the battle. Each answers none (or empty) when there is no battle world.
struct HudReads
{
    static GamePlay::World::GameWorld* World();
    static GamePlay::World::MatchRunner* Runner();
    static GamePlay::Actor* LocalPlayer();
    static GamePlay::Player* LocalHero();
    static MatchDefinition Match();
    /// The world's heroes in list order (empty without a world).
    static const std::vector<GamePlay::Actor*>& Players();
    /// The hero's display name; its guid without one.
    static std::string PlayerName(const GamePlay::Actor& player);
    /// The hero's character row's small icon ("matchIcon"); empty without one.
    static std::string MatchIcon(const GamePlay::Actor& player);
    /// The hero's record summed over the match.
    static std::shared_ptr<PlayerBattleRecordData> TotalRecord(GamePlay::Actor& player);
    /// The runner's score row of that row id, or none (it is not made: the HUD only reads).
    static std::shared_ptr<GamePlay::MatchScore> FindScore(std::int64_t rowID);
};

}  // namespace Quillmere::UI
