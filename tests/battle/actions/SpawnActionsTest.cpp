#include <gtest/gtest.h>

#include <algorithm>

#include "ActionFixture.h"

using namespace ability_test;
using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace action_test;

const std::string kEnemies = R"({"$type": "TargetSelectorAreaCircle", "radius": "10"})";
const std::string kTarget = R"({"$type": "TargetSelectorSingle", "target": "TARGET"})";

// Records every area it is asked to install.
class RecordingAreas : public IAbilityAreas
{
public:
    std::vector<AreaRequest> installed;
    bool Install(const AreaRequest& request) override
    {
        installed.push_back(request);
        return true;
    }
};

// The steps (from 1) in which each target took the summon's effect, by the target's x.
std::vector<std::pair<int, float>> Served(ActionArena& arena, AbilityRunner& runner, int steps)
{
    std::vector<std::pair<int, float>> out;
    for (int step = 1; step <= steps; ++step)
    {
        runner.OnSimulate(kStep);
        for (const auto& line : arena.view.log)
        {
            const auto at = line.find(" at (");
            out.emplace_back(step, std::stof(line.substr(at + 5)));
        }
        arena.view.log.clear();
    }
    return out;
}

std::string Magic(const std::string& intervals)
{
    return OnSpell(
        R"({"$type": "SummonMagic", )" + intervals + R"(, "targetSelector": )" + kEnemies +
        R"(, "actions": [{"$type": "FireEffect", "effectName": "bolt", "duration": "1", "targetSelector": )" +
        kTarget + "}]}");
}

TEST(SummonMagic, ServesTheLastTargetFirstOneIntervalApart)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    for (float x : {1.0f, 2.0f, 3.0f})
    {
        arena.GiveView(arena.AddActor(x, 0, GamePlay::TeamType::Red));
    }
    // The order the selector lists them in.
    auto probe = arena.Ability(caster, OnSpell(R"({"$type": "FireEffect", "effectName": "p", "duration": "1",
        "targetSelector": )" + kEnemies + "}"));
    ActionArena::Raise(*probe, AbilityEventType::OnSpellStart, nullptr);
    std::vector<float> order;
    for (const auto& line : arena.view.log)
    {
        order.push_back(std::stof(line.substr(line.find(" at (") + 5)));
    }
    ASSERT_EQ(order.size(), 3u);
    arena.Take();

    auto timed = arena.Ability(caster, Magic(R"("minInterval": "0.2", "maxInterval": "0.2")"));
    ActionArena::Raise(*timed, AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(arena.view.log.empty());
    // Waits of 0.2, 0.4 and 0.6 s (sums of binary32 steps) run out in steps 3, 7 and 10 of 1/15 s.
    EXPECT_EQ(Served(arena, *timed, 12),
              (std::vector<std::pair<int, float>>{{3, order[2]}, {7, order[1]}, {10, order[0]}}));

    auto atOnce = arena.Ability(caster, Magic(R"("minInterval": "0", "maxInterval": "0")"));
    ActionArena::Raise(*atOnce, AbilityEventType::OnSpellStart, nullptr);
    ASSERT_EQ(arena.view.log.size(), 3u);
    EXPECT_EQ(arena.view.log[0].substr(0, 10), "spawn bolt");
    EXPECT_NE(arena.view.log[0].find(Num(order[0])), std::string::npos) << "at once, first to last";
}

TEST(SummonMagic, RandomIntervalsComeFromTheBattlesSeed)
{
    const auto run = [](std::uint32_t seed)
    {
        ActionArena arena(seed);
        auto& caster = arena.AddActor(0, 0);
        for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        {
            arena.GiveView(arena.AddActor(x, 0, GamePlay::TeamType::Red));
        }
        auto timed = arena.Ability(caster, Magic(R"("minInterval": "0.1", "maxInterval": "1")"));
        ActionArena::Raise(*timed, AbilityEventType::OnSpellStart, nullptr);
        return Served(arena, *timed, 80);
    };
    const auto first = run(11);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(run(11), first);
}

TEST(KillSons, KillsTheLivingChildrenAndKeepsTheOthersListed)
{
    ActionArena arena;
    auto& boss = arena.AddActor(0, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(5, 0);
    auto& living = arena.AddActor(1, 0, GamePlay::TeamType::Red, 30);
    auto& dead = arena.AddActor(2, 0, GamePlay::TeamType::Red, 0);
    // A summon that went and was freed, its address now another living monster's (another guid): that
    // one is no child and must live.
    auto& stranger = arena.AddActor(3, 0, GamePlay::TeamType::Red, 40);
    auto& fake = arena.MakeMonster(boss);
    fake.sons = {{&stranger, stranger.guid + 100}, {&living, living.guid}, {&dead, dead.guid}};
    ActionArena::Raise(
        *arena.Ability(hero, OnSpell(R"({"$type": "KillSons", "targetSelector": )" + kTarget + "}")),
        AbilityEventType::OnSpellStart, &boss);
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"damage 3 30 source 0 by 0"}));
    EXPECT_EQ(stranger.HP(), dm::engine::fixmath::Fixed::FromInt(40));
    EXPECT_EQ(fake.sons, (IAbilityMonster::Summons{{&stranger, stranger.guid + 100}, {&dead, dead.guid}}));
}

TEST(AreaActions, AreasTakeTheirNumbersAndOnlyTheirBuffs)
{
    ActionArena arena;
    RecordingAreas areas;
    arena.battle.Slot<AbilityActionServices>().areas = &areas;
    auto& caster = arena.AddActor(0, 0);
    auto& target = arena.AddActor(3, 4, GamePlay::TeamType::Red);
    caster.RotateSnapTo({Fixed::Zero(), -Fixed::One()});  // facing south
    const std::string common = R"j("path": "Fx/Ring", "scale": "(2.0, 3.0)", "radius": "1.5", "duration": "4",
        "interval": "0.5", "placeDuration": "0.25", "attackCount": "3", "damage": "7", "teamType": "ENEMY",
        "targetCount": "2", "targetSelector": )j" +
                               kTarget;
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"({"$type": "Area", )" + common + R"(, "actions": [
            {"$type": "AddBuff", "buff": "Slime", "duration": "2", "param_1": "0.5"},
            {"$type": "Damage", "damage": "99"}]},
        {"$type": "Spikes", )" + common + R"(, "length": "6", "speed": "8"},
        {"$type": "Trap", )" + common + R"(, "discoverRadius": "5", "triggerRadius": "1"})")),
                       AbilityEventType::OnSpellStart, &target);
    ASSERT_EQ(areas.installed.size(), 3u);
    const AreaRequest& area = areas.installed[0];
    EXPECT_EQ(area.resource, "Entity/Area/Area");
    EXPECT_EQ(area.caster, &caster);
    EXPECT_EQ(area.position.x, 3.0f);
    EXPECT_EQ(area.position.y, 4.0f);
    EXPECT_EQ(area.character, "Fx/Ring");
    EXPECT_TRUE(area.hasScale);
    EXPECT_EQ(area.scale.y, 3.0f);
    EXPECT_EQ(area.radius, Fixed::FromFloat(1.5f));
    EXPECT_EQ(area.interval, Fixed::Half());
    EXPECT_EQ(area.propertyType, 2) << "hp";
    EXPECT_EQ(area.propertyValue, Fixed::FromInt(7));
    EXPECT_EQ(area.attackCount, Fixed::FromInt(3));
    EXPECT_EQ(area.targetCount, Fixed::FromInt(2));
    EXPECT_EQ(area.teamType, TargetTeamType::ENEMY);
    ASSERT_EQ(area.buffs.size(), 1u) << "the damage is neither run nor passed on";
    EXPECT_EQ(area.buffs[0].type, GamePlay::BuffType::Slime);
    EXPECT_EQ(area.buffs[0].duration, Fixed::FromInt(2));
    EXPECT_EQ(area.buffs[0].param.fpdatas,
              (std::vector<Fixed>{Fixed::Half(), Fixed::Zero(), Fixed::Zero(), Fixed::Zero()}));
    EXPECT_TRUE(arena.Take().empty());

    const AreaRequest& spikes = areas.installed[1];
    EXPECT_EQ(spikes.resource, "Entity/Area/Spikes");
    EXPECT_EQ(spikes.length, Fixed::FromInt(6));
    EXPECT_EQ(spikes.speed, Fixed::FromInt(8));
    EXPECT_NEAR(spikes.direction.y, -1.0f, 1e-5) << "along the caster's facing";

    const AreaRequest& trap = areas.installed[2];
    EXPECT_EQ(trap.kind, AreaKind::Trap);
    EXPECT_EQ(trap.resource, "Entity/Area/Area");
    EXPECT_FALSE(trap.hasScale) << "a trap ignores its scale";
    EXPECT_EQ(trap.discoverRadius, Fixed::FromInt(5));
    EXPECT_EQ(trap.triggerRadius, Fixed::One());
}

}  // namespace
