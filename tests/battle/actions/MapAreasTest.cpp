#include "battle/ability/Ability.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/Serializer.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaKinds.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using namespace AbilitySystem;
using objects_test::F;
using objects_test::ObjectsArena;
using objects_test::V;

class MapAreas : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ObjectsArena::LoadTables(); }
};

// Hero 0 casts the action at hero 1, three units east of it, and the battle runs `steps` steps.
struct Cast
{
    explicit Cast(const std::string& action, int steps) : arena({.heroes = 2, .spawns = {V(-3, 0), V(0, 0)}})
    {
        AbilityActionHander::Install(arena.Context());
        runner = std::make_shared<AbilityRunner>();
        runner->Init(&arena.Hero(0), Serializer::Read<Ability>(R"({"name": "Zone", "events": [
            {"name": "OnSpellStart", "actions": [)" + action + R"(]}]})"));
        before = arena.Hero(1).HP();
        runner->TriggerEvent(AbilityEventType::OnSpellStart, &arena.Hero(1), NamedValueList());
        area = BattleManager::instance()->activeAreas.empty()
                   ? nullptr
                   : dynamic_cast<GamePlay::Area*>(BattleManager::instance()->activeAreas.back());
        arena.Step(steps);
    }
    ~Cast() { runner->Destroy(); }

    ObjectsArena arena;
    std::shared_ptr<AbilityRunner> runner;
    GamePlay::Area* area = nullptr;
    dm::engine::fixmath::Fixed before;
};

const char* kAtTarget = R"("targetSelector": {"$type": "TargetSelectorSingle", "target": "TARGET"})";

TEST_F(MapAreas, AnAreaActionPlacesAMapAreaThatStrikesAndGivesOnlyItsBuffs)
{
    Cast c(std::string(
               R"({"$type": "Area", "radius": "0.6", "damage": "12", "interval": "0.2", "attackCount": "1",
        "teamType": "ENEMY", )") +
               kAtTarget + R"(, "actions": [
            {"$type": "AddBuff", "buff": "Slime", "duration": "2"},
            {"$type": "Damage", "damage": "500"}]})",
           15);
    ASSERT_NE(c.area, nullptr);
    const auto& live = BattleManager::instance()->activeAreas;
    EXPECT_EQ(std::find(live.begin(), live.end(), c.area), live.end()) << "gone after its one attack";
    EXPECT_EQ(c.arena.Hero(1).HP(), c.before - F(12.0f))
        << "the area's strike; the Damage sub-action never ran";
    EXPECT_TRUE(c.arena.Hero(1).HasBuff(GamePlay::BuffType::Slime));
    EXPECT_EQ(c.arena.Hero(0).HP(), c.before) << "an enemy area spares its caster";
}

TEST_F(MapAreas, SpikesAndTrapsAreMadeFromTheirOwnTemplates)
{
    {
        Cast c(std::string(R"({"$type": "Spikes", "radius": "0.5", "damage": "5", "length": "2",
            "speed": "15", "teamType": "ENEMY", )") +
                   kAtTarget + "}",
               0);
        auto* spikes = dynamic_cast<GamePlay::Spikes*>(c.area);
        ASSERT_NE(spikes, nullptr);
        const auto& data = static_cast<const GamePlay::SpikeData&>(*spikes->data);
        EXPECT_EQ(data.length, F(2.0f));
        EXPECT_EQ(data.speed, F(15.0f));
        EXPECT_EQ(spikes->TS_Position(), V(0, 0)) << "placed on the target";
    }
    {
        Cast c(std::string(R"({"$type": "Trap", "radius": "1.5", "damage": "10", "triggerRadius": "1",
            "discoverRadius": "0.5", "teamType": "ALL", )") +
                   kAtTarget + "}",
               0);
        auto* trap = dynamic_cast<GamePlay::Trap*>(c.area);
        ASSERT_NE(trap, nullptr);
        const auto& data = static_cast<const GamePlay::TrapData&>(*trap->data);
        EXPECT_EQ(data.triggerRadius, F(1.0f));
        EXPECT_EQ(data.discoverRadius, F(0.5f));
    }
}

}  // namespace
