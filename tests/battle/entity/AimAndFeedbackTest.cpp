#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

#include "tests/battle/support/QuietAppearance.h"

#include <gtest/gtest.h>

#include "BattleFakes.h"

using namespace dm::engine::physics;

namespace
{

using namespace battle_entity_test;
using GamePlay::BattleDefine;
using GamePlay::BattleUtil;
using GamePlay::TeamType;

FixedVector2 At(int x, int y)
{
    return {Fixed::FromInt(x), Fixed::FromInt(y)};
}

struct Fighter
{
    std::int64_t guid;
    FixedVector2 at;
    int hp = 100;
    bool hidden = false;
    FixedVector2 lastSeen{};
    TeamType team = TeamType::Red;
};

struct AimCase
{
    const char* what;
    std::vector<Fighter> others;
    bool wall = false;  // between the centre and (4, 0)
    bool team = false;
    std::int64_t target = 0;
};

class AutoAim : public HelperState
{
protected:
    void SetUp() override
    {
        HelperState::SetUp();
        ConstCfgTestPeer::Values().EnableAutoThrowAim = true;
    }

    // The aiming hero stands at the origin in team Blue; guid 1 is the local player.
    std::int64_t Aim(const AimCase& c, std::int64_t centreGuid = 10, bool force = false)
    {
        Arena arena;
        FakeWorld world;
        arena.context.services = &world;
        world.role = 1;
        BattleDefine::IsTeam(c.team);
        if (c.wall)
        {
            arena.AddWall({2.0f, 0.0f}, {0.4f, 2.0f});
        }
        FakeHero& centre = arena.AddActor<FakeHero>({});
        centre.guid = centreGuid;
        centre.Team = TeamType::Blue;
        world.playerList.push_back(&centre);
        for (const Fighter& f : c.others)
        {
            FakeHero& hero = arena.AddActor<FakeHero>(f.at, f.hp);
            hero.guid = f.guid;
            hero.hidden = f.hidden;
            hero.lastSeen = f.lastSeen;
            hero.Team = f.team;
            world.playerList.push_back(&hero);
        }
        arena.Sync();
        GamePlay::Actor* target = nullptr;
        const bool found = BattleUtil::AutoAimPlayer(centre, 10.0f, target, force);
        EXPECT_EQ(found, target != nullptr) << c.what;
        return target != nullptr ? target->guid : 0;
    }
};

TEST_F(AutoAim, PlayersRankBySightThenGrassThenDistance)
{
    const std::vector<AimCase> cases = {
        {"the nearer of two in the open", {{2, At(7, 0)}, {3, At(4, 0)}}, false, false, 3},
        {"a nearer one behind a wall loses", {{2, At(4, 0)}, {3, At(0, 8)}}, true, false, 3},
        {"only blocked ones: the best of them", {{2, At(4, 0)}}, true, false, 2},
        {"grass ranks after the open", {{2, At(3, 0), 100, true, At(3, 0)}, {3, At(0, 9)}}, false, false, 3},
        {"seen in range though standing out of it", {{2, At(30, 0), 100, true, At(5, 0)}}, false, false, 2},
        {"out of range", {{2, At(30, 0)}}, false, false, 0},
        {"the dead are skipped", {{2, At(2, 0), 0}, {3, At(5, 0)}}, false, false, 3},
        {"equal ones by guid", {{5, At(3, 0)}, {4, At(-3, 0)}}, false, false, 4},
        {"the local player is never aimed at", {{1, At(2, 0)}, {3, At(6, 0)}}, false, false, 3},
        {"team mates are skipped",
         {{2, At(2, 0), 100, false, {}, TeamType::Blue}, {3, At(5, 0)}},
         false,
         true,
         3},
    };
    for (const AimCase& c : cases)
    {
        EXPECT_EQ(Aim(c), c.target) << c.what;
    }
}

TEST_F(AutoAim, PlayerAimIsOffInPveAndBySettingUnlessForced)
{
    const AimCase one = {"one enemy", {{2, At(3, 0)}}};
    BattleDefine::SetMatch(MatchDefinition::Breakthrough);
    BattleDefine::IsTeam(true);
    EXPECT_EQ(Aim(one, 10, false), 0);
    EXPECT_EQ(Aim(one, 10, true), 2);
    BattleDefine::SetMatch(MatchDefinition::DeathMatch);
    ConstCfgTestPeer::Values().EnableAutoThrowAim = false;
    EXPECT_EQ(Aim(one, 10, false), 0);
    EXPECT_EQ(Aim(one, 10, true), 2);
}

TEST_F(AutoAim, MonstersByDistanceWithoutSightOrTeams)
{
    Arena arena;
    FakeWorld world;
    arena.context.services = &world;
    arena.AddWall({2.0f, 0.0f}, {0.4f, 2.0f});
    FakeHero& centre = arena.AddActor<FakeHero>({});
    struct Monster
    {
        std::int64_t guid;
        FixedVector2 at;
        int hp;
    };
    for (const Monster& m : std::vector<Monster>{{20, At(0, 6), 100},
                                                 {21, At(4, 0), 100},
                                                 {22, At(1, 0), 0},
                                                 {23, At(-4, 0), 100},
                                                 {24, At(0, 30), 100}})
    {
        TestActor& monster = arena.AddActor(m.at, m.hp);
        monster.guid = m.guid;
        world.monsterList.push_back(&monster);
    }
    world.monsterList.push_back(&centre);
    arena.Sync();
    GamePlay::Actor* target = nullptr;
    // 21 behind the wall and 23 in the open are as far: the guid decides.
    ASSERT_TRUE(BattleUtil::AutoAimMonster(centre, 10.0f, target, false));
    EXPECT_EQ(target->guid, 21);
    EXPECT_FALSE(BattleUtil::AutoAimMonster(centre, 0.5f, target, false));
    EXPECT_EQ(target, nullptr);

    ConstCfgTestPeer::Values().EnableAutoThrowAim = false;
    EXPECT_FALSE(BattleUtil::AutoAimMonster(centre, 10.0f, target, true));
    ConstCfgTestPeer::Values().EnableAutoThrowAim = true;
    world.hasMonsters = false;
    EXPECT_FALSE(BattleUtil::AutoAimMonster(centre, 10.0f, target, false));
}

class Feedback : public HelperState
{
protected:
    void SetUp() override
    {
        HelperState::SetUp();
        arena.context.services = &world;
        me.guid = 1;
        world.local = &me;
    }
    Arena arena;
    FakeWorld world;
    FakeHero& me = arena.AddActor<FakeHero>({});
};

TEST_F(Feedback, DamageNumbersShowInOneListUnlessTheEnemyIsHidden)
{
    const std::vector<GamePlay::DamageData> three = {
        {GamePlay::DamageType::DefaultDamage, Fixed::FromInt(10)},
        {GamePlay::DamageType::DefaultDamage, Fixed::FromInt(5)},
        {GamePlay::DamageType::DefaultDamage, Fixed::FromInt(1)}};
    struct Case
    {
        const char* what;
        bool enemy;
        bool visible;
        std::size_t lists;
    };
    const std::vector<Case> cases = {
        {"visible enemy", true, true, 1},
        {"hidden enemy", true, false, 0},
        {"hidden own hero", false, false, 1},
    };
    for (const Case& c : cases)
    {
        screen.damages.clear();
        GamePlay::Actor& victim =
            c.enemy ? static_cast<GamePlay::Actor&>(arena.AddActor<FakeHero>(At(3, 0))) : me;
        if (c.enemy)
        {
            victim.guid = 2;
        }
        victim.HP(Fixed::FromInt(100));
        victim.IsVisble(c.visible);
        BattleUtil::ApplyDamege(&victim, three, GamePlay::DamegeSource::disc, 0);
        EXPECT_EQ(victim.HP(), Fixed::FromInt(84)) << c.what;
        ASSERT_EQ(screen.damages.size(), c.lists) << c.what;
        if (c.lists == 1)
        {
            EXPECT_EQ(screen.damages[0].size(), 3u) << c.what;
        }
    }
}

class RecordingView : public GamePlay::Testing::QuietAppearance
{
public:
    std::vector<std::string> calls;
    dm::engine::fixmath::FloatVector2 hitDirection{9.0f, 9.0f};
    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool pause) override { calls.push_back(std::string("PauseAnim ") + (pause ? "1" : "0")); }
    void SetActive(bool) override {}
    void Dispose() override {}
    void SetAnimFloat(std::string_view key, float v) override
    {
        calls.push_back("Float " + std::string(key) + " " + std::to_string(v));
    }
    void SetAnimBool(std::string_view key, bool v) override
    {
        calls.push_back("Bool " + std::string(key) + (v ? " 1" : " 0"));
    }
    void SetAnimInteger(std::string_view key, int v) override
    {
        calls.push_back("Integer " + std::string(key) + " " + std::to_string(v));
    }
    void SetAnimTrigger(std::string_view key) override { calls.push_back("Trigger " + std::string(key)); }
    void ResetAnimTrigger(std::string_view key) override
    {
        calls.push_back("ResetTrigger " + std::string(key));
    }
    void BeHit(dm::engine::fixmath::FloatVector2 direction) override { hitDirection = direction; }
};

TEST_F(Feedback, HitReactionAndAnimatorCallsReachTheView)
{
    using GamePlay::BattleExtension;
    auto view = std::make_shared<RecordingView>();
    me.mAppear(view);
    BattleUtil::ActorBeHitEffect(&me, {3.0f, -4.0f});
    EXPECT_FLOAT_EQ(view->hitDirection.x, 0.6f);
    EXPECT_FLOAT_EQ(view->hitDirection.y, -0.8f);
    BattleUtil::ActorBeHitEffect(&me, {});
    EXPECT_EQ(view->hitDirection.x, 0.0f);
    EXPECT_EQ(view->hitDirection.y, 0.0f);
    BattleUtil::ActorBeHitEffect(nullptr, {1.0f, 0.0f});

    BattleExtension::SetAnimFloat(me, "speed", 0.5f);
    BattleExtension::SetAnimBool(me, "run", true);
    BattleExtension::SetAnimInteger(me, "state", 3);
    BattleExtension::SetAnimTrigger(me, "hit");
    BattleExtension::ResetAnimTrigger(me, "hit");
    BattleExtension::PauseAnim(me, true);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"Float speed 0.500000", "Bool run 1", "Integer state 3",
                                                     "Trigger hit", "ResetTrigger hit", "PauseAnim 1"}));
    TestActor& bare = arena.AddActor(At(5, 5));
    BattleExtension::SetAnimTrigger(bare, "hit");  // no view: nothing
    BattleUtil::ActorBeHitEffect(&bare, {1.0f, 0.0f});
}

TEST_F(Feedback, SparksAndRicochetsSitOffTheHitPoint)
{
    BattleUtil::PlayVFXHit(At(0, 2), {1.0f, 2.0f, 3.0f}, 0.7f);
    ASSERT_EQ(screen.effects.size(), 1u);
    EXPECT_EQ(screen.effects[0].first, 74);
    EXPECT_FLOAT_EQ(screen.effects[0].second.x, 1.0f);
    EXPECT_FLOAT_EQ(screen.effects[0].second.y, 3.5f);
    EXPECT_FLOAT_EQ(screen.effects[0].second.z, 1.3f);

    struct Case
    {
        FixedVector2 direction;
        dm::engine::fixmath::FloatVector3 at;
        float angle;
    };
    const std::vector<Case> cases = {
        {At(1, 0), {-0.5f, 2.0f, 3.5f}, -90.0f},
        {At(0, 2), {1.0f, 0.5f, 3.5f}, 0.0f},
        {At(-1, 0), {2.5f, 2.0f, 3.5f}, 90.0f},
    };
    for (const Case& c : cases)
    {
        screen.ricochets.clear();
        BattleUtil::PlayVFXRico(c.direction, {1.0f, 2.0f, 3.0f}, 0.5f, 0.25f);
        ASSERT_EQ(screen.ricochets.size(), 1u);
        EXPECT_NEAR(screen.ricochets[0].angle, c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(screen.ricochets[0].at.x, c.at.x);
        EXPECT_FLOAT_EQ(screen.ricochets[0].at.y, c.at.y);
        EXPECT_FLOAT_EQ(screen.ricochets[0].at.z, c.at.z);
        EXPECT_EQ(screen.ricochets[0].strength, 0.25f);
    }
}

}  // namespace
