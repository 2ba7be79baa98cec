#include "core/util/FixedStep.h"

#include "battle/ai/AbilityMgr.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/ContentFaults.h"
#include "battle/entity/DamageMaths.h"
#include "battle/player/Player.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"

#include "tests/battle/ai/monsters/MonsterArena.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace monster_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::CFEase;
using GamePlay::Monster;

constexpr float kStep = dm::core::kFixedStepSeconds;

// A slime that stands idle: the hero is out of its sight, and it has gone through its start.
class IdleSlime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arena.arena.Place(0, FixedVector2::FromFloat({-8.0f, 4.0f}));
        slime = arena.Spawn(1, 6.0f, -3.0f);
        ASSERT_NE(slime, nullptr);
        arena.Step(40);
        ASSERT_TRUE(slime->canWalk());
    }

    MonsterArena arena;
    Monster* slime = nullptr;
};

TEST_F(IdleSlime, ALinearDashAddsFallingSpeedsForItsStepsThenStops)
{
    // Standing, it dashes the way it faces.
    slime->last_rotation = FixedVector2{Fixed::One(), Fixed::Zero()};
    slime->Dash(Fixed::FromFloat(0.2f), Fixed::FromInt(10), CFEase::Linear);
    EXPECT_TRUE(slime->IsDashing());
    EXPECT_FALSE(slime->canWalk());
    for (int k = 0; k < 3; ++k)
    {
        const float expected = 10.0f * (1.0f - static_cast<float>(k) / 3.0f);
        EXPECT_NEAR(slime->CalculateDash().Magnitude().ToFloat(), expected, 0.05f) << "step " << k;
    }
    EXPECT_EQ(slime->CalculateDash(), FixedVector2{});
    EXPECT_FALSE(slime->IsDashing());
    EXPECT_EQ(slime->velocity, FixedVector2{});
    EXPECT_TRUE(slime->canWalk());
}

TEST_F(IdleSlime, AJumpPeaksAtAQuarterOfHeightTimesDurationAndLandsWhereItStarted)
{
    // d = 0.8 s is 12 steps; its middle, 0.4 s, is step 6.
    const Fixed d = Fixed::FromFloat(0.8f);
    const Fixed h = Fixed::FromInt(3);
    const Fixed rate = h / (Monster::kGravity * d);
    const Fixed start = slime->height;
    slime->Jump(slime->TS_Position() + FixedVector2{Fixed::One(), Fixed::Zero()}, d, h, Fixed::Zero(), rate,
                CFEase::Linear);
    ASSERT_TRUE(slime->IsJumping());
    float apex = 0.0f;
    int steps = 0;
    while (slime->IsJumping() && steps < 100)
    {
        const float t = static_cast<float>(steps) * kStep;
        slime->CalculateJump();
        const float expected = 3.0f * t * (t / 0.8f - 1.0f);
        if (slime->IsJumping())
        {
            EXPECT_NEAR(slime->height.ToFloat(), expected, 0.01f) << "t " << t;
        }
        if (steps == 6)
        {
            apex = slime->height.ToFloat();
        }
        ++steps;
    }
    EXPECT_NEAR(apex, -3.0f * 0.8f / 4.0f, 0.01f);
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(slime->height, start);
    EXPECT_TRUE(slime->canWalk());
}

TEST_F(IdleSlime, MovementsOfNoLengthOrUnreadableNumbersEndAtOnceWithoutFault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    slime->Dash(Fixed::Zero(), Fixed::FromInt(10), CFEase::Linear);
    EXPECT_EQ(slime->CalculateDash(), FixedVector2{});
    EXPECT_FALSE(slime->IsDashing());

    slime->Jump(slime->TS_Position(), Fixed::Zero(), Fixed::FromFloat(inf), Fixed::FromFloat(nan),
                Fixed::FromFloat(-inf), CFEase::OutQuad);
    EXPECT_EQ(slime->CalculateJump(), FixedVector2{});
    EXPECT_FALSE(slime->IsJumping());

    slime->Movement(Fixed::FromFloat(inf), Fixed::FromFloat(-inf), CFEase::None);
    EXPECT_LE(slime->movement_duration, Fixed::FromInt(Monster::kMaxMovementSeconds));
    const FixedVector2 force = slime->CalculateMovement();
    EXPECT_LE(force.Magnitude(), Fixed::FromInt(Monster::kMaxMovementMagnitude + 1));
    arena.Step(5);
    EXPECT_TRUE(slime->isAlive());
}

TEST_F(IdleSlime, ADeadMonsterWithAShotInFlightGoesOnceTheShotHasLanded)
{
    GamePlay::Entity shot;
    slime->projectiles.push_back(&shot);
    GamePlay::DamageMaths::TakeDamage(*slime, Fixed::FromInt(5000), GamePlay::DamageType::DefaultDamage,
                                      GamePlay::DamegeSource::melee, arena.Hero().guid, false);
    ASSERT_FALSE(slime->isAlive());
    ASSERT_EQ(arena.deaths.size(), 1u);
    arena.Step(60);
    EXPECT_TRUE(slime->evaporationPending());
    EXPECT_FALSE(slime->evaporated());
    EXPECT_EQ(arena.MonsterCount(), 1u);
    // Asking again while the shot flies changes nothing.
    slime->OnEvaporation();
    EXPECT_EQ(arena.MonsterCount(), 1u);

    slime->projectiles.clear();
    arena.Step();
    EXPECT_EQ(arena.MonsterCount(), 0u);
    EXPECT_EQ(GamePlay::MonsterBattle::Current().AwaitingLanding(), 0u);
    arena.Step(5);
    EXPECT_EQ(arena.deaths.size(), 1u);
}

// A shot that lands in the first two seconds after the death leaves the monster to its death routine,
// which removes it then (a removal at the landing would skip the routine).
TEST_F(IdleSlime, AShotLandingBeforeTheDeathRoutineLeavesTheRemovalToTheRoutine)
{
    GamePlay::Entity shot;
    slime->projectiles.push_back(&shot);
    GamePlay::DamageMaths::TakeDamage(*slime, Fixed::FromInt(5000), GamePlay::DamageType::DefaultDamage,
                                      GamePlay::DamegeSource::melee, arena.Hero().guid, false);
    ASSERT_FALSE(slime->isAlive());
    arena.Step(3);
    // What the landing shot does: it leaves the set, then asks for the removal.
    slime->projectiles.clear();
    slime->OnEvaporation();
    EXPECT_FALSE(slime->evaporated());
    EXPECT_EQ(arena.MonsterCount(), 1u);
    int removedAt = -1;
    for (int step = 4; step <= 60 && removedAt < 0; ++step)
    {
        arena.Step();
        removedAt = arena.MonsterCount() == 0 ? step : -1;
    }
    EXPECT_GE(removedAt, 30) << "two seconds after the death";
    EXPECT_LE(removedAt, 32);
    EXPECT_EQ(arena.deaths.size(), 1u);
}

TEST(MonsterStart, AMonsterSetUpToWaitActsOnlyOnceTheControlStartsIt)
{
    MonsterArena arena;
    arena.arena.Place(0, FixedVector2::FromFloat({-4.0f, 0.0f}));
    Monster* slime = arena.Spawn(1, 1.0f, 0.0f, false);
    ASSERT_NE(slime, nullptr);
    arena.Step(60);
    EXPECT_EQ(slime->actorState, GamePlay::StateType::Spawn);
    EXPECT_FALSE(slime->behaviorTree && slime->behaviorTree->IsRunning());
    EXPECT_FALSE(slime->canBeHit());
    arena.arena.World().monsterControl->Start();
    EXPECT_EQ(slime->actorState, GamePlay::StateType::None);
    arena.Step(25);
    ASSERT_TRUE(slime->behaviorTree && slime->behaviorTree->IsRunning());
    arena.Step(30);
    EXPECT_LT(slime->position().x, 0.5f) << "it chases once started";
}

// An ability that answers its owner's death with a FeignDeath buff.
class PlaysDead : public GamePlay::IAbilityRunner
{
public:
    explicit PlaysDead(Monster& owner) : owner_(owner) {}
    const std::string& Name() const override { return name_; }
    std::int32_t Priority() const override { return 0; }
    std::int32_t Behavior() const override { return 0; }
    Fixed SpCost() const override { return {}; }
    float CastRange() const override { return 0.0f; }
    float CooldownSetting() const override { return 0.0f; }
    bool castable() const override { return false; }
    bool isRunning() const override { return false; }
    bool isBackswing() const override { return false; }
    std::int32_t castableCount() const override { return 0; }
    void SetTarget(const GamePlay::AbilityTarget&) override {}
    void Cast() override {}
    void Break() override {}
    void OnSimulate(Fixed) override {}
    void TriggerEvent(GamePlay::MonsterAbilityEvent e, const GamePlay::AbilityTarget&) override
    {
        if (e == GamePlay::MonsterAbilityEvent::OnOwnerDied)
        {
            GamePlay::BattleExtension::AddBuff(owner_, GamePlay::BuffType::FeignDeath, Fixed::FromInt(3),
                                               &owner_, 0, GamePlay::BuffParam{});
        }
    }
    void PasueAllDrawArea(bool) override {}
    void Destroy() override {}

private:
    Monster& owner_;
    std::string name_ = "PlayDead";
};

TEST_F(IdleSlime, AMonsterThatPlaysDeadSendsItsDeathOnlyWhenTheActEnds)
{
    slime->abilityMgr()->AddAbility(std::make_shared<PlaysDead>(*slime));
    GamePlay::DamageMaths::TakeDamage(*slime, Fixed::FromInt(5000), GamePlay::DamageType::DefaultDamage,
                                      GamePlay::DamegeSource::melee, arena.Hero().guid, false);
    EXPECT_TRUE(slime->HasBuff(GamePlay::BuffType::FeignDeath));
    EXPECT_TRUE(slime->isAlive());
    EXPECT_TRUE(arena.deaths.empty());
    arena.Step(20);
    EXPECT_EQ(arena.MonsterCount(), 1u);
    EXPECT_TRUE(arena.deaths.empty());
    // The act ends with the buff: then it dies for real, once, and goes.
    arena.Step(30);
    EXPECT_EQ(arena.deaths.size(), 1u);
    arena.Step(40);
    EXPECT_EQ(arena.MonsterCount(), 0u);
    EXPECT_EQ(arena.deaths.size(), 1u);
}

TEST(MonsterRows, BadRowsMakeNoMonsterAndSayWhyWhileOddOnesStandIdle)
{
    auto def = MonsterArena::DefaultDef();
    def.tables = {
        {"Monster.json", R"([
  {"ID": 1, "monsterType": 1, "basicSkillList": ["MonsterBite"], "skillCD": [2.0], "resource": "Models/Slime", "behaviorTree": "SlimeBrain", "properties": [[1, 1], [2, 300], [15, 4], [17, 40], [25, 8], [36, 15]], "dieTime": 1.0, "physicsRadius": 0.4},
  {"ID": 3, "monsterType": 1, "basicSkillList": null, "skillCD": null, "resource": "", "behaviorTree": "SlimeBrain", "properties": [[2, 10]], "dieTime": 1.0, "physicsRadius": -1},
  {"ID": 4, "monsterType": 1, "basicSkillList": null, "skillCD": null, "resource": "", "behaviorTree": "../../escape", "properties": [[2, 10]], "dieTime": 1.0, "physicsRadius": 0.4},
  {"ID": 5, "monsterType": 1, "basicSkillList": ["NoSuchAbility", "/etc/passwd", "MonsterBite"], "skillCD": null, "resource": "", "behaviorTree": "NoSuchTree", "properties": [[2, 10], [15, 4], [17, 40], [25, 8]], "dieTime": 1.0, "physicsRadius": 0.4}
])"},
        {"MonsterMap.json", R"([
  {"ID": 1, "propertiesCoefficient": null, "monsterId": 1, "scaleRate": 1.0, "lootId": null, "summonMonsterId": 0, "exp": null},
  {"ID": 2, "propertiesCoefficient": null, "monsterId": 99, "scaleRate": 1.0, "lootId": null, "summonMonsterId": 0, "exp": null},
  {"ID": 3, "propertiesCoefficient": null, "monsterId": 1, "scaleRate": 0, "lootId": null, "summonMonsterId": 0, "exp": null},
  {"ID": 4, "propertiesCoefficient": null, "monsterId": 3, "scaleRate": 1.0, "lootId": null, "summonMonsterId": 0, "exp": null},
  {"ID": 5, "propertiesCoefficient": null, "monsterId": 4, "scaleRate": 1.0, "lootId": null, "summonMonsterId": 0, "exp": null},
  {"ID": 6, "propertiesCoefficient": null, "monsterId": 5, "scaleRate": 1.0, "lootId": null, "summonMonsterId": 0, "exp": null}
])"},
    };
    {
        MonsterArena arena(def);
        struct Case
        {
            std::int32_t mapId;
            const char* says;
        };
        const Case refused[] = {
            {99, "MonsterMap row 99 is missing"},
            {2, "monsterId 99 has no Monster row"},
            {3, "scaleRate"},
            {4, "physicsRadius"},
            {5, "not a plain relative name"},
        };
        for (const Case& c : refused)
        {
            EXPECT_EQ(arena.Spawn(c.mapId, 0.0f, 0.0f), nullptr) << c.mapId;
            const auto why = GamePlay::MonsterBattle::CheckRows(c.mapId);
            ASSERT_TRUE(why.has_value()) << c.mapId;
            EXPECT_NE(why->find(c.says), std::string::npos) << *why;
        }
        EXPECT_EQ(arena.MonsterCount(), 0u);

        // A missing ability and a missing tree: the monster comes, bites (its known ability) nothing
        // and stands, since no tree drives it.
        Monster* odd = arena.Spawn(6, 0.0f, 0.0f);
        ASSERT_NE(odd, nullptr);
        ASSERT_EQ(odd->abilityMgr()->abilities().size(), 1u);
        EXPECT_EQ(odd->abilityMgr()->abilities().front()->Name(), "MonsterBite");
        const auto at = odd->position();
        arena.Step(80);
        EXPECT_TRUE(odd->isAlive());
        EXPECT_EQ(odd->position().x, at.x);
        EXPECT_FALSE(GamePlay::MonsterServices::Current().TreeError("Designer/NoSuchTree").empty());
        // The run did not play its content: each name that loads nothing is a refusal of the battle.
        const auto& notes = GamePlay::BattleContext::Current().Slot<GamePlay::ContentFaults>().Notes();
        for (const char* entry : {R"(Monster row 5: basicSkillList[0] "NoSuchAbility" loads no ability)",
                                  R"(Monster row 5: basicSkillList[1] "/etc/passwd" loads no ability)"})
        {
            EXPECT_NE(std::find(notes.begin(), notes.end(), entry), notes.end()) << entry;
        }
    }
    bot_scenario::BotArena::LoadSampleTables();
}

TEST(MonsterTrees, RefusedTreesNameTheFileAndNodeAndLeaveTheMonsterIdle)
{
    MonsterArena arena;
    auto& services = GamePlay::MonsterServices::Current();
    const std::map<std::string, std::string> files{
        {"Designer/Unknown", R"({"root": {"type": "GamePlay.Treetask.Movement.Teleport"}})"},
        {"Designer/WrongType",
         R"({"root": {"type": "Sequence", "children": [{"type": "GamePlay.Treetask.Movement.WithinDistance", "fields": {"magnitude": "far"}}]}})"},
        {"Designer/Loop", R"({"root": {"type": "Sequence", "children": [{"subtree": "Designer/Loop"}]}})"},
        {"Designer/Broken", R"({"root": {"type": "Sequence", "children": [)"},
        {"Designer/NoAbility",
         R"({"root": {"type": "GamePlay.Treetask.Movement.CastAbility", "fields": {"abilityName": "NoSuchAbility"}}})"},
        {"Designer/Escape",
         R"({"root": {"type": "GamePlay.Treetask.Movement.AbilityCastable", "fields": {"abilityName": "C:\\x"}}})"},
        {"Designer/Interval",
         R"({"root": {"type": "GamePlay.Treetask.Movement.Seek", "fields": {"realTimeInterval": -2147483649}}})"},
        {"Designer/Forever",
         R"({"root": {"type": "GamePlay.Treetask.Movement.Seek", "fields": {"realTimeInterval": 9223372036854775808}}})"},
    };
    services.treeSource = [&files](std::string_view name) -> std::optional<std::string>
    {
        const auto it = files.find(std::string(name));
        return it != files.end() ? std::optional<std::string>(it->second) : std::nullopt;
    };
    struct Case
    {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"Designer/Unknown", "root"},
        {"Designer/WrongType", "root.children[0]"},
        {"Designer/Loop", "cycle"},
        {"Designer/Broken", "Designer/Broken"},
        {"Designer/Missing", "Designer/Missing"},
        {"Designer/NoAbility", "root.fields.abilityName: no ability document \"NoSuchAbility\""},
        {"Designer/Escape", "not a plain relative name"},
        {"Designer/Interval", "root.fields.realTimeInterval: out of range: expected 0 to 60"},
        {"Designer/Forever", "out of range"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(services.Tree(c.name), nullptr) << c.name;
        const std::string error = services.TreeError(c.name);
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(MonsterTrees, ATreeFileThatIsNoPlainFileIsToldByItsCauseAndAMissingOneAsMissing)
{
    MonsterArena arena;
    dm::tests::TempFolder folder("trees");
    auto& services = GamePlay::MonsterServices::Current();
    services.treeSource = GamePlay::TreeFolder(folder.Root().string());
    const auto& notes = GamePlay::BattleContext::Current().Slot<GamePlay::ContentFaults>().Notes();
    const auto noted = [&notes](std::string_view what)
    {
        return std::any_of(notes.begin(), notes.end(),
                           [what](const std::string& n) { return n.find(what) != n.npos; });
    };
    for (const dm::tests::Hostile kind : dm::tests::kHostileSpecials)
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        const std::string name = "Designer/Special" + std::to_string(static_cast<int>(kind));
        dm::tests::Plant(kind, folder.Root() / (name + ".bytes"));
        EXPECT_EQ(services.Tree(name), nullptr);
        if (kind == dm::tests::Hostile::Sparse)
        {
            // Never read: handed on as one byte past the loader's limit, which refuses it as such.
            EXPECT_NE(services.TreeError(name).find("over the limit"), std::string::npos)
                << services.TreeError(name);
            continue;
        }
        EXPECT_TRUE(noted("behaviour tree unreadable: ")) << ::testing::PrintToString(notes);
        EXPECT_TRUE(noted(std::string(dm::tests::HostileCause(kind)))) << ::testing::PrintToString(notes);
    }
    const std::size_t before = notes.size();
    EXPECT_EQ(services.Tree("Designer/Absent"), nullptr);
    EXPECT_NE(services.TreeError("Designer/Absent").find("tree not found"), std::string::npos);
    for (std::size_t i = before; i < notes.size(); ++i)
    {
        EXPECT_EQ(notes[i].find("unreadable"), std::string::npos) << notes[i];
    }
}

}  // namespace
}  // namespace monster_test
