#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ActionFixture.h"

using namespace ability_test;
using namespace dm::engine::physics;
using namespace AbilitySystem;

namespace
{

using namespace action_test;
using dm::engine::fixmath::FixedVector2;

const std::string kEnemies = R"({"$type": "TargetSelectorAreaCircle", "radius": "10"})";
const std::string kTarget = R"({"$type": "TargetSelectorSingle", "target": "TARGET"})";

std::string Acting(const std::string& type, const std::string& fields, const std::string& selector = kEnemies)
{
    return OnSpell(R"({"$type": ")" + type + R"(", )" + fields + (fields.empty() ? "" : ", ") +
                   R"("targetSelector": )" + selector + "}");
}

TEST(CasterMoves, DashAndMovementAreForMonstersOnly)
{
    ActionArena arena;
    auto& monster = arena.AddActor(0, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(5, 0);
    arena.MakeMonster(monster);
    const std::string moves = OnSpell(R"({"$type": "Dash", "speed": "10", "duration": "0.2"},
                                         {"$type": "Movement", "speed": "4", "duration": "1"})");
    ActionArena::Raise(*arena.Ability(monster, moves), AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"dash 0.2 10", "movement 1 4"}));
    ActionArena::Raise(*arena.Ability(hero, moves), AbilityEventType::OnSpellStart, nullptr);
    EXPECT_TRUE(arena.Take().empty());
}

TEST(JumpSmash, JumpsOntoTheFirstTargetWithTheRateAndStartSpeedOfItsTime)
{
    ActionArena arena;
    auto& monster = arena.AddActor(0, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(3, 4);
    auto& fake = arena.MakeMonster(monster);
    ActionArena::Raise(
        *arena.Ability(monster, Acting("JumpSmash", R"("duration": "1", "jumpHight": "-2")", kTarget)),
        AbilityEventType::OnSpellStart, &hero);
    EXPECT_FLOAT_EQ(fake.jump.x, 3.0f);
    EXPECT_FLOAT_EQ(fake.jump.y, 4.0f);
    EXPECT_FLOAT_EQ(fake.jump.duration, 1.0f);
    EXPECT_NEAR(fake.jump.rate, -2.0f / 9.8f, 1e-6);
    EXPECT_NEAR(fake.jump.speed, 5.0f / 0.06666667f, 1e-3) << "5 in one second of 1/15 s steps";
    EXPECT_NEAR(monster.TS_Rotation().z.ToFloat(), std::sin((std::atan2(4.0f, 3.0f) - 1.5707964f) / 2), 1e-4)
        << "turned to face the target";

    // Already at the wanted height: no rate.
    monster.height = Fixed::FromInt(-2);
    ActionArena::Raise(
        *arena.Ability(monster, Acting("JumpSmash", R"("duration": "1", "jumpHight": "-2")", kTarget)),
        AbilityEventType::OnSpellStart, &hero);
    EXPECT_EQ(fake.jump.rate, 0.0f);

    // No time at all is no division by zero.
    ActionArena::Raise(*arena.Ability(monster, Acting("JumpSmash", R"("jumpHight": "-3")", kTarget)),
                       AbilityEventType::OnSpellStart, &hero);
    EXPECT_EQ(fake.jump.rate, 0.0f);
    EXPECT_TRUE(std::isfinite(fake.jump.speed));
}

TEST(JumpSmash, InAModifierItLastsAsLongAsTheModifier)
{
    ActionArena arena;
    auto& monster = arena.AddActor(0, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(0, 2);
    auto& fake = arena.MakeMonster(monster);
    auto ability =
        AbilityArena::Read(R"({"name": "A", "modifiers": [{"name": "Leap", "duration": "0.5", "events": [
        {"name": "OnCreated", "actions": [{"$type": "JumpSmash", "duration": "3", "jumpHight": "-1",
            "targetSelector": )" +
                           kTarget + "}]}]}]}");
    ability->Reset(nullptr);
    auto runner = std::make_shared<ModifierRunner>();
    runner->Init(&monster, &monster, ability->GetModifier("Leap"));
    runner->SetTarget(TargetWrapper::Wrapper(hero));
    runner->Apply();
    EXPECT_FLOAT_EQ(fake.jump.duration, 0.5f);
    runner->Destroy();
}

TEST(PullAndPush, MoveTheirTargetsTheWrittenWayAndSkipTheDead)
{
    // The written directions: a pull sends the target away, a push brings it closer.
    const struct
    {
        const char* type;
        const char* direction;
    } cases[] = {{"Pull", "v(1,0)"}, {"Push", "v(-1,0)"}};
    for (const auto& c : cases)
    {
        ActionArena arena;
        auto& caster = arena.AddActor(0, 0);
        auto& east = arena.AddActor(2, 0, GamePlay::TeamType::Red);
        auto& onTop = arena.AddActor(0, 0, GamePlay::TeamType::Red);
        auto& dead = arena.AddActor(0, 3, GamePlay::TeamType::Red, 0);
        for (TestActor* a : {&east, &onTop, &dead})
        {
            arena.GiveBuffs(*a);
        }
        const std::string moving = R"("strength": "6", "duration": "0.5")";
        ActionArena::Raise(*arena.Ability(caster, Acting(c.type, moving)), AbilityEventType::OnSpellStart,
                           nullptr);
        ActionArena::Raise(*arena.Ability(caster, Acting(c.type, moving, kTarget)),
                           AbilityEventType::OnSpellStart, &dead);
        auto log = arena.Take();
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, (std::vector<std::string>{"buff 2 16 for 0.5 by 1 " + std::string(c.direction) + " 6",
                                                 "buff 3 16 for 0.5 by 1 v(0,0) 6"}))
            << c.type << ": one on top of the caster gets no direction, the dead nothing";
    }
}

TEST(Teleport, OffsetsAUnitTargetInTheCastersFacingAndAPointInTheWorld)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& target = arena.AddActor(4, 1, GamePlay::TeamType::Red);
    caster.RotateSnapTo({Fixed::One(), Fixed::Zero()});  // facing east
    ActionArena::Raise(
        *arena.Ability(caster, Acting("Teleport", R"j("offset": "(0.0, 2.0, 0.0)")j", kTarget)),
        AbilityEventType::OnSpellStart, &target);
    EXPECT_NEAR(caster.position().x, 6.0f, 1e-4) << "two ahead of the target along the caster's facing";
    EXPECT_NEAR(caster.position().y, 1.0f, 1e-4);
    EXPECT_EQ(arena.view.log, (std::vector<std::string>{"snap 1"}));

    const std::string atPoint = R"({"$type": "TargetSelectorSingle", "target": "POINT"})";
    ActionArena::Raise(
        *arena.Ability(caster, Acting("Teleport", R"j("offset": "(0.0, 2.0, 0.0)")j", atPoint)),
        AbilityEventType::OnSpellStart, &target);
    EXPECT_NEAR(caster.position().x, 4.0f, 1e-4) << "a point takes the offset along world y";
    EXPECT_NEAR(caster.position().y, 3.0f, 1e-4);
}

TEST(RotateToTarget, TurnsTheCasterToItsTarget)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& target = arena.AddActor(-3, 0, GamePlay::TeamType::Red);
    ActionArena::Raise(*arena.Ability(caster, OnSpell(R"({"$type": "RotateToTarget"})")),
                       AbilityEventType::OnSpellStart, &target);
    const auto up = UnitUp(caster);
    EXPECT_NEAR(up.x, -1.0f, 1e-4);
    EXPECT_NEAR(up.y, 0.0f, 1e-4);
}

TEST(PenetrateObstacle, PushesAnOverlappingActorOutOfAWall)
{
    ActionArena arena;
    arena.actors.obstacleLayer = 1u << 5;
    const auto wall =
        arena.world.CreateBody({.type = dm::engine::physics::BodyType::Static, .position = {1, 0}});
    arena.world.AddCollider(wall,
                            {.shape = dm::engine::physics::ShapeKind::Box, .size = {1, 10}, .layer = 5});
    auto& actor = arena.AddActor(0.2f, 0);
    actor.physicsColliderRadius(Fixed::Half());
    arena.world.SyncTransforms();
    AbilityActionHander::Ins().PenetrateObstacle(actor, 0);
    EXPECT_NEAR(actor.position().x, 0.0f, 1e-3) << "touching the wall's face at 0.5";
    EXPECT_LT(actor.velocity.x.ToFloat(), 0.0f);
}

TEST(StatActions, HealKillsWithItsCasterAndNeverBringsTheDeadBack)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& victim = arena.AddActor(1, 0, GamePlay::TeamType::Red, 500);
    std::vector<std::string> deaths;
    victim.onDie = [&](GamePlay::DamegeSource t, std::int64_t by)
    { deaths.push_back(std::to_string(static_cast<int>(t)) + " by " + std::to_string(by)); };
    ActionArena::Raise(*arena.Ability(caster, Acting("Heal", R"("hp": "-1000")")),
                       AbilityEventType::OnSpellStart, nullptr);
    EXPECT_FALSE(victim.isAlive());
    EXPECT_EQ(deaths, (std::vector<std::string>{"0 by 1"}));
    // The dead are not killed again (a second death would be reported and looted twice).
    ActionArena::Raise(*arena.Ability(caster, Acting("Heal", R"("hp": "-1000")", kTarget)),
                       AbilityEventType::OnSpellStart, &victim);
    EXPECT_EQ(deaths, (std::vector<std::string>{"0 by 1"}));

    ActionArena::Raise(*arena.Ability(caster, Acting("Heal", R"("hp": "50")", kTarget)),
                       AbilityEventType::OnSpellStart, &victim);
    ActionArena::Raise(*arena.Ability(caster, Acting("Charge", R"("sp": "5")", kTarget)),
                       AbilityEventType::OnSpellStart, &victim);
    EXPECT_FALSE(victim.isAlive()) << "a heal is not a revive";
    EXPECT_EQ(victim.SP(), Fixed::Zero());

    auto& hurt = arena.AddActor(2, 0, GamePlay::TeamType::Red, 40);
    ActionArena::Raise(*arena.Ability(caster, Acting("Heal", R"("hp": "15")")),
                       AbilityEventType::OnSpellStart, nullptr);
    ActionArena::Raise(*arena.Ability(caster, Acting("Charge", R"("sp": "7")")),
                       AbilityEventType::OnSpellStart, nullptr);
    EXPECT_EQ(hurt.HP(), Fixed::FromInt(55));
    EXPECT_EQ(hurt.SP(), Fixed::FromInt(7));
}

// Whether the actor's collider reaches `d` to its east.
bool Reaches(ActionArena& arena, TestActor& actor, float d)
{
    std::array<dm::engine::physics::ColliderHandle, 4> out{};
    const int n = arena.physics.OverlapPoint(
        actor.TS_Position() + FixedVector2{Fixed::FromFloat(d), Fixed::Zero()}, arena.actors.actorLayer, out);
    return std::find(out.begin(), out.begin() + n, actor.physicsCollider) != out.begin() + n;
}

TEST(StatActions, PhysicsRadiusScalesWithTheBodyAndTheResetIsForMonsters)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& monster = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto& hero = arena.AddActor(2, 0, GamePlay::TeamType::Red);
    arena.MakeMonster(monster).bodyScale = 2.0f;
    ActionArena::Raise(*arena.Ability(caster, Acting("PhysicsRadius", R"("radius": "0.25")")),
                       AbilityEventType::OnSpellStart, nullptr);
    arena.world.SyncTransforms();
    // The collider and the logical radius agree: 0.25 at a body scale of 2.
    EXPECT_TRUE(Reaches(arena, monster, 0.45f));
    EXPECT_FALSE(Reaches(arena, monster, 0.55f));
    EXPECT_EQ(monster.physicsColliderRadius(), Fixed::Half());
    EXPECT_TRUE(Reaches(arena, hero, 0.2f));
    EXPECT_FALSE(Reaches(arena, hero, 0.3f));
    EXPECT_EQ(hero.physicsColliderRadius(), Fixed::FromFloat(0.25f)) << "at scale 1";

    ActionArena::Raise(*arena.Ability(caster, Acting("ResetPhysicsRadius", "")),
                       AbilityEventType::OnSpellStart, nullptr);
    arena.world.SyncTransforms();
    // The table's radius at the map row's scale, 0.75 × 1.5.
    EXPECT_TRUE(Reaches(arena, monster, 1.1f));
    EXPECT_FALSE(Reaches(arena, monster, 1.15f));
    EXPECT_NEAR(monster.physicsColliderRadius().ToFloat(), 0.75f * 1.5f, 1e-6);
    EXPECT_EQ(hero.physicsColliderRadius(), Fixed::FromFloat(0.25f)) << "a player is left alone";
}

TEST(BuffActions, AddAndRemoveReachLiveTargetsWithTheRecordsNumbers)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& live = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto& dead = arena.AddActor(2, 0, GamePlay::TeamType::Red, 0);
    arena.GiveBuffs(live);
    arena.GiveBuffs(dead);
    const std::string add = R"("buff": "Stun", "duration": "1.5", "param_1": "2", "param_4": "0.5")";
    for (TestActor* target : {&live, &dead})
    {
        ActionArena::Raise(*arena.Ability(caster, Acting("AddBuff", add, kTarget)),
                           AbilityEventType::OnSpellStart, target);
        ActionArena::Raise(*arena.Ability(caster, Acting("RemoveBuff", R"("buff": "Slime")", kTarget)),
                           AbilityEventType::OnSpellStart, target);
    }
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"buff 2 12 for 1.5 by 1 2 0 0 0.5", "unbuff 2 10"}));
}

TEST(ModifierActions, OnlyModifiersOfTheHoldingAbilityApplyAndRemovalReachesTheDead)
{
    ActionArena arena;
    auto& caster = arena.AddActor(0, 0);
    auto& monster = arena.AddActor(1, 0, GamePlay::TeamType::Red);
    auto& dead = arena.AddActor(2, 0, GamePlay::TeamType::Red, 0);
    arena.MakeMonster(monster);
    arena.MakeMonster(dead);
    auto runner = arena.Runner(&caster, R"({"name": "A", "modifiers": [{"name": "Burn"}], "events": [
        {"name": "OnSpellStart", "actions": [
            {"$type": "ApplyModifier", "modifierName": "Burn", "targetSelector": )" +
                                            kTarget + R"(},
            {"$type": "ResetModifier", "modifierName": "Burn", "targetSelector": )" +
                                            kTarget + R"(},
            {"$type": "ApplyModifier", "modifierName": "Frost", "targetSelector": )" +
                                            kTarget + R"(},
            {"$type": "RemoveModifier", "modifierName": "Burn", "targetSelector": )" +
                                            kTarget + "}]}]}");
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, &monster);
    EXPECT_EQ(arena.Take(),
              (std::vector<std::string>{"apply Burn by 1 at unit2", "restart Burn", "remove Burn"}));
    ActionArena::Raise(*runner, AbilityEventType::OnSpellStart, &dead);
    EXPECT_EQ(arena.Take(), (std::vector<std::string>{"remove Burn"})) << "only the removal reaches the dead";
    EXPECT_TRUE(logs.Contains(dm::engine::platform::LogType::Log, "Not Found Modifier :Frost in Ability: A"));
}

}  // namespace
