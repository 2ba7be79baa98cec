#pragma once

#include "battle/entity/BattleContext.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/support/BattleHost.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace battle_world_scenario
{

struct ProbeBattleDef
{
    std::uint32_t seed = 1;
    int heroes = 6;
    int discs = 20;
    bool teams = false;
};

class ScenarioHero;
class ScenarioDisc;
class ScenarioPlant;

/// A king-of-the-hill probe battle on its own context and thread: heroes that wander by the battle's
/// generator and their own stream, thrown discs that circle as extra eyes, and four patches of tall
/// grass. Made, readied and started on construction; Step() is one logic step. The context is bound
/// on the constructing thread for the battle's life, so use it there only.
class ProbeBattle
{
public:
    explicit ProbeBattle(const ProbeBattleDef& def = {});
    ~ProbeBattle();
    ProbeBattle(const ProbeBattle&) = delete;
    ProbeBattle& operator=(const ProbeBattle&) = delete;

    /// The tables the heroes are checked against; load once on the main thread before any battle.
    static void LoadTables();

    void Step();
    std::uint64_t Hash() const;
    GamePlay::World::GameWorld& World() const;
    GamePlay::BattleContext& Context() { return host_.Context(); }

    /// Hashes of `steps` steps of a new battle of `def`, one per step.
    static std::vector<std::uint64_t> Run(const ProbeBattleDef& def, int steps);

private:
    GamePlay::Scenario::BattleHost host_;
    std::vector<std::shared_ptr<ScenarioDisc>> discs_;
    std::vector<std::unique_ptr<ScenarioPlant>> plants_;
};

}  // namespace battle_world_scenario
