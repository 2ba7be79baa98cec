#include "engine/bt/BehaviorTree.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterServices.h"
#include "battle/ai/MonsterTasks.h"
#include "battle/ai/PathFollower.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/CooldownMgr.h"
#include "battle/player/Player.h"

#include "tests/battle/ai/monsters/MonsterArena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace monster_test
{
namespace
{

using dm::engine::bt::TaskStatus;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;
using GamePlay::Monster;

// A slime past its start whose tree a test replaces; the hero stands out of its sight unless moved.
class SlimeTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arena.arena.Place(0, FixedVector2::FromFloat({-9.0f, 4.5f}));
        slime = arena.Spawn(1, 2.0f, -1.0f);
        ASSERT_NE(slime, nullptr);
        arena.Step(40);
        ASSERT_TRUE(slime->behaviorTree && slime->behaviorTree->IsRunning());
        GamePlay::MonsterServices::Current().treeSource =
            [this](std::string_view name) -> std::optional<std::string>
        {
            const auto it = files.find(std::string(name));
            return it != files.end() ? std::optional<std::string>(it->second) : std::nullopt;
        };
    }

    // The slime runs this tree from the next step on.
    dm::engine::bt::BehaviorTree& Run(const std::string& variables, const std::string& root)
    {
        const std::string name = "Designer/Test" + std::to_string(files.size());
        files[name] = R"({"variables": {)" + variables + R"(}, "root": )" + root + "}";
        auto asset = GamePlay::MonsterServices::Current().Tree(name);
        EXPECT_NE(asset, nullptr) << GamePlay::MonsterServices::Current().TreeError(name);
        slime->behaviorTree->SetExternalBehavior(asset);
        slime->behaviorTree->EnableBehavior();
        return *slime->behaviorTree;
    }

    // The status the tree's root gave in each of `steps` steps.
    std::vector<TaskStatus> Statuses(int steps)
    {
        std::vector<TaskStatus> out;
        for (int i = 0; i < steps; ++i)
        {
            arena.Step();
            out.push_back(slime->behaviorTree->ExecutionStatus());
        }
        return out;
    }

    std::string Text(const char* variable) const
    {
        const auto* v = slime->behaviorTree->GetVariable(variable);
        return v != nullptr ? v->Get<std::string>() : "<none>";
    }

    MonsterArena arena;
    Monster* slime = nullptr;
    std::map<std::string, std::string> files;
};

float Distance(FloatVector3 a, FloatVector3 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(SlimeTree, FleeAimsAwayFromItsTargetByTheWayDistanceIsMeasured)
{
    struct Case
    {
        const char* type;
        float expectedShift;
    };
    for (const Case c : {Case{"TargetCenter", 1.5f}, Case{"CasterCenter", 2.0f}})
    {
        // The target stands half a unit west of the slime.
        const FloatVector3 at = slime->position();
        arena.arena.Place(0, FixedVector2::FromFloat({at.x - 0.5f, at.y}));
        slime->SetTraget(arena.Hero());
        Run("",
            std::string(R"({"type": "GamePlay.Treetask.Movement.Flee", "fields": {"fleeDistanceType": ")") +
                c.type + R"(", "distance": 2}})");
        arena.Step();
        EXPECT_NEAR(slime->target_position().x, at.x + c.expectedShift, 1e-3f) << c.type;
        EXPECT_NEAR(slime->target_position().y, at.y, 1e-3f) << c.type;
        arena.arena.Place(0, FixedVector2::FromFloat({-9.0f, 4.5f}));
        arena.Step(20);
    }
}

TEST_F(SlimeTree, WanderAlwaysAimsItsRateToTheLeftOrRight)
{
    for (int i = 0; i < 5; ++i)
    {
        const FloatVector3 at = slime->position();
        const auto up = GamePlay::BotGeometry::FacingOf(*slime);
        Run("", R"({"type": "GamePlay.Treetask.Movement.Wander", "fields": {"wanderRate": 2}})");
        arena.Step();
        const FloatVector3 aim = slime->target_position();
        EXPECT_NEAR(Distance(aim, at), 2.0f, 1e-3f);
        const float along = (aim.x - at.x) * up.x + (aim.y - at.y) * up.y;
        EXPECT_NEAR(along, 0.0f, 1e-3f) << "sideways, never forwards";
    }
    EXPECT_EQ(slime->behaviorTree->ExecutionStatus(), TaskStatus::Running);
}

TEST_F(SlimeTree, PatrolBuildsTwoWaypointsAPassOnAlternatingSides)
{
    const FloatVector3 at = slime->position();
    auto& tree = Run("", R"({"type": "GamePlay.Treetask.Movement.Patrol"})");
    auto& patrol = dynamic_cast<GamePlay::Treetask::Movement::Patrol&>(tree.TaskAt(0));
    ASSERT_EQ(patrol.waypoints.size(), 8u);
    for (std::size_t i = 0; i < patrol.waypoints.size(); ++i)
    {
        const float offset = Distance(patrol.waypoints[i], at);
        EXPECT_TRUE(std::abs(offset - 1.0f) < 1e-3f || std::abs(offset - 2.0f) < 1e-3f)
            << i << ": " << offset;
    }
    // A pass's two points share their offset; even passes lie opposite odd ones.
    for (std::size_t pass = 0; pass + 1 < 4; ++pass)
    {
        const auto& a = patrol.waypoints[2 * pass];
        const auto& b = patrol.waypoints[2 * pass + 2];
        EXPECT_NEAR(Distance(a, at), Distance(patrol.waypoints[2 * pass + 1], at), 1e-3f);
        const float dot = (a.x - at.x) * (b.x - at.x) + (a.y - at.y) * (b.y - at.y);
        EXPECT_LT(dot, 0.0f) << "pass " << pass;
    }
    EXPECT_EQ(Statuses(30).back(), TaskStatus::Running);
}

TEST_F(SlimeTree, CyclicSequenceHandsOutItsStringsInTurn)
{
    Run(R"("Out": {"type": "string"})",
        R"({"type": "GamePlay.Treetask.Movement.CyclicSequence", "fields": {"variableName": {"var": "Out"}, "strings": ["A", "B", "C"]}})");
    std::string seen;
    for (int i = 0; i < 4; ++i)
    {
        arena.Step();
        seen += Text("Out");
    }
    EXPECT_EQ(seen, "ABCA");
}

TEST_F(SlimeTree, ChanceDrawsAPercentEveryUpdate)
{
    struct Case
    {
        float probability;
        int atLeast;
        int atMost;
    };
    for (const Case c : {Case{0.0f, 0, 12}, Case{50.0f, 150, 260}, Case{99.0f, 400, 400}})
    {
        Run("", R"({"type": "GamePlay.Treetask.Movement.Chance", "fields": {"probability": )" +
                    std::to_string(c.probability) + "}}");
        int passes = 0;
        for (const TaskStatus s : Statuses(400))
        {
            passes += s == TaskStatus::Success ? 1 : 0;
        }
        EXPECT_GE(passes, c.atLeast) << c.probability;
        EXPECT_LE(passes, c.atMost) << c.probability;
    }
}

TEST_F(SlimeTree, ATimestampComparesInWholeSecondsOfBattleTime)
{
    Run(R"("Stamp": {"type": "int64"})",
        R"({"type": "Sequence", "children": [
             {"type": "GamePlay.Treetask.Movement.RecordTimestamp", "fields": {"timer": {"var": "Stamp"}}},
             {"type": "GamePlay.Treetask.Movement.TimestampCompare", "fields": {"timer": {"var": "Stamp"}, "value": 1.5, "clearOnSuccess": true}}]})");
    const auto statuses = Statuses(64);
    std::vector<int> passes;
    for (std::size_t i = 0; i < statuses.size(); ++i)
    {
        if (statuses[i] == TaskStatus::Success)
        {
            passes.push_back(static_cast<int>(i));
        }
    }
    // 1.5 s is not enough: two whole seconds (30 steps) must pass; the cleared stamp starts again.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], 30);
    EXPECT_EQ(passes[1], 61);
}

TEST_F(SlimeTree, ConditionsOnBuffsCooldownsAndAbilities)
{
    struct Case
    {
        const char* root;
        TaskStatus expected;
    };
    const Case cases[] = {
        {R"({"type": "GamePlay.Treetask.Movement.HasBuff", "fields": {"operation": "not", "types": []}})",
         TaskStatus::Failure},
        {R"({"type": "GamePlay.Treetask.Movement.HasBuff", "fields": {"operation": "not", "types": ["Stun"]}})",
         TaskStatus::Success},
        {R"({"type": "GamePlay.Treetask.Movement.HasBuff", "fields": {"operation": "or", "types": ["Stun", "Slime"]}})",
         TaskStatus::Failure},
        {R"({"type": "GamePlay.Treetask.Movement.IsCooldowning", "fields": {"cooldown": "ATTACK"}})",
         TaskStatus::Failure},
        {R"({"type": "Sequence", "children": [
             {"type": "GamePlay.Treetask.Movement.AddCooldown", "fields": {"cooldown": "ability_poll", "interval": 5}},
             {"type": "GamePlay.Treetask.Movement.IsCooldowning", "fields": {"cooldown": "ATTACK"}}]})",
         TaskStatus::Success},
        {R"({"type": "GamePlay.Treetask.Movement.ActorStateConditional", "fields": {"target": "None"}})",
         TaskStatus::Success},
        {R"({"type": "GamePlay.Treetask.Movement.AbilityCountLimit", "fields": {"abilityName": "MonsterBite", "limitl": 1}})",
         TaskStatus::Success},
        // An ability of the content that the slime does not hold.
        {R"({"type": "GamePlay.Treetask.Movement.AbilityCountLimit", "fields": {"abilityName": "BossSlam", "limitl": 1}})",
         TaskStatus::Failure},
        {R"({"type": "GamePlay.Treetask.Movement.AbilityCastable", "fields": {"abilityName": "MonsterBite"}})",
         TaskStatus::Success},
        // The hero is far beyond the bite's reach.
        {R"({"type": "GamePlay.Treetask.Movement.AbilityConditional", "fields": {"abilityName": "MonsterBite"}})",
         TaskStatus::Failure},
        {R"({"type": "GamePlay.Treetask.Movement.CastAbility", "fields": {"abilityName": "BossSlam"}})",
         TaskStatus::Failure},
    };
    for (const Case& c : cases)
    {
        Run("", c.root);
        EXPECT_EQ(Statuses(1).back(), c.expected) << c.root;
    }
}

TEST_F(SlimeTree, GetAbilityCDReadsTheConfiguredCooldown)
{
    Run(R"("Cd": {"type": "float", "value": -1})",
        R"({"type": "GamePlay.Treetask.Movement.GetAbilityCD", "fields": {"abilityName": "MonsterBite", "abilityCd": {"var": "Cd"}}})");
    EXPECT_EQ(Statuses(1).back(), TaskStatus::Success);
    const auto* cd = slime->behaviorTree->GetVariable("Cd");
    ASSERT_NE(cd, nullptr);
    EXPECT_FLOAT_EQ(cd->Get<float>(), 2.0f) << "the Monster row's skillCD";
}

TEST_F(SlimeTree, WithinDistanceSkipsTheDeadAndPicksTheFirstInReach)
{
    const FloatVector3 at = slime->position();
    arena.arena.Place(0, FixedVector2::FromFloat({at.x - 1.0f, at.y}));
    Run("", R"({"type": "GamePlay.Treetask.Movement.WithinDistance", "fields": {"magnitude": 2}})");
    EXPECT_EQ(Statuses(1).back(), TaskStatus::Success);
    EXPECT_EQ(slime->target(), &arena.Hero());
    arena.Hero().HP(dm::engine::fixmath::Fixed::Zero());
    Run("", R"({"type": "GamePlay.Treetask.Movement.WithinDistance", "fields": {"magnitude": 2}})");
    EXPECT_EQ(Statuses(1).back(), TaskStatus::Failure);
}

}  // namespace
}  // namespace monster_test
