#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/player/PlayerRules.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldParts.h"

#include "tests/battle/support/BattleHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{
class LevelManager;
class Player;
class PlayerAI;
namespace World
{
class GameWorld;
}
}  // namespace GamePlay

namespace bot_scenario
{

/// The runner of the bot arenas: the hero's rules, a log of deaths and kills, and a respawn of the dead
/// after `respawnDelay` seconds at their spawn point (never when negative).
class ArenaRunner : public GamePlay::World::WComponent,
                    public GamePlay::World::IMatchRunner,
                    public GamePlay::IPlayerRules
{
public:
    bool revives = false;
    std::int32_t teams = 0;
    float respawnDelay = -1.0f;
    std::vector<std::string> log;
    int kills = 0;
    int deaths = 0;
    /// Kills by the killer's guid.
    std::map<std::int64_t, int> killsBy;
    std::map<std::int64_t, int> deathsOf;

    void Ready() override;
    bool teamRevives() const override { return revives; }
    std::int32_t PvpTeamCount() const override { return teams; }
    void OnPlayerDeath(GamePlay::Actor& player) override;
    void AddPlayerKill(GamePlay::Actor& dead, GamePlay::Actor& attacker) override;
    void AddPlayerSuicide(GamePlay::Actor& player) override;
};

struct BotArenaDef
{
    std::uint32_t seed = 1;
    int heroes = 4;
    /// Every hero a bot; otherwise the first is the local player (standing still unless scripted).
    bool allBots = false;
    bool teams = false;
    /// A level of content/levels without ".json".
    std::string level = "Courtyard";
    MatchDefinition match = MatchDefinition::KingOfTheHill;
    /// The AIDifficult row of every bot.
    int difficulty = 2;
    /// Seconds before a dead hero comes back; negative: never.
    float respawnDelay = -1.0f;
    /// Statistics over the standard ones, by PropertyType number.
    std::map<std::int32_t, float> propertys;
    /// Table files replacing the sample ones (file name to JSON text); none loads the sample tables.
    std::map<std::string, std::string> tables;
    /// A level file's text instead of the named level.
    std::string levelText;
};

/// A battle of bots on a real arena: its own context, a loop on a virtual clock whose frames are one
/// battle step, the sample content's tables, the level, the hero factory, combat and bots installed, and
/// the arena runner. Made, loaded and started on construction; Step() is one frame (one step).
class BotArena
{
public:
    explicit BotArena(const BotArenaDef& def = {});
    ~BotArena();
    BotArena(const BotArena&) = delete;
    BotArena& operator=(const BotArena&) = delete;

    /// The sample content's core tables, compiled once per process and loaded.
    static void LoadSampleTables();
    /// The sample tables with some files replaced (file name to JSON text), compiled and loaded.
    static void LoadSampleTables(const std::map<std::string, std::string>& replaced);
    /// A hero's standard statistics (PropertyType number to value).
    static std::map<std::int32_t, float> StandardPropertys();

    void Step(int steps = 1);
    std::uint64_t Hash() const;
    GamePlay::World::GameWorld& World() const;
    GamePlay::BattleContext& Context() { return host_.Context(); }
    GamePlay::LevelManager& Level() const;
    int HeroCount() const;
    GamePlay::Player& Hero(int index) const;
    /// Null for a hero without a brain.
    GamePlay::PlayerAI* Brain(int index) const;
    ArenaRunner& Runner() const;
    /// Puts a hero at a point, its body synced.
    void Place(int index, dm::engine::fixmath::FixedVector2 at);
    const std::vector<dm::engine::fixmath::FixedVector2>& Spawns() const { return spawns_; }

private:
    GamePlay::Scenario::BattleHost host_;
    std::vector<dm::engine::fixmath::FixedVector2> spawns_;
};

}  // namespace bot_scenario
