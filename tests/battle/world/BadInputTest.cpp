/*
 * Feeds the battle session set-ups it cannot use and checks that it refuses them, logs the reason
 * and leaves no half-made state. A test registers participants through the harness or AddMatcher,
 * then starts the world or calls the session without one. The results are read from three places:
 * return values, the captured log and the harness's trace lines.
 */
#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

using dm::engine::platform::LogType;

class BadInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorldHarness::LoadCharacters();
        // These tests provoke errors on purpose; silenced entries are still recorded, so Contains
        // can find them.
        log.SilenceAll();
    }
    dm::tests::LogCapture log;
};

TEST_F(BadInput, AWorldThatCannotBeMadeLeavesNoWorldAndSaysWhy)
{
    struct Case
    {
        const char* why;
        std::function<void(WorldHarness&)> arrange;
        const char* logged;
    };
    // Each arrangement after the first joins the local participant, so that the expected message
    // is about the runner or match type and not about missing participants.
    const Case cases[] = {
        {"no participant", [](WorldHarness&) {}, "no participant"},
        {"a match type without a runner",
         [](WorldHarness& h)
         {
             h.Join(WorldHarness::kLocal);
             BattleDefine::SetMatch(MatchDefinition::LootPoint);
         },
         "LootPoint"},
        {"an unknown match type",
         [](WorldHarness& h)
         {
             h.Join(WorldHarness::kLocal);
             BattleDefine::SetMatch(static_cast<MatchDefinition>(42));
         },
         "match type 42"},
        {"no runner factory",
         [](WorldHarness& h)
         {
             h.Join(WorldHarness::kLocal);
             h.context.Slot<GamePlay::World::BattleFactories>().runner = nullptr;
         },
         "no runner factory"},
        {"a runner factory that makes none",
         [](WorldHarness& h)
         {
             h.Join(WorldHarness::kLocal);
             h.heroTrace = true;
             h.context.Slot<GamePlay::World::BattleFactories>().runner = [](GameWorld&, GamePlay::RunnerKind)
             { return std::shared_ptr<GamePlay::World::WComponent>(); };
         },
         "made no runner"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // The log belongs to the fixture and outlives each harness. Without clearing, a message
        // from an earlier case could satisfy the Contains check of a later one.
        log.Clear();
        WorldHarness h;
        c.arrange(h);
        EXPECT_FALSE(h.manager().CreatWordl());
        EXPECT_EQ(BattleManager::world(), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
        EXPECT_EQ(h.context.entityWorld, nullptr);
        EXPECT_EQ(h.context.actorContext, nullptr);
        // The heroes made before the runner failed were disposed with the world.
        for (const std::string& line : h.trace.lines)
        {
            // rfind with position 0 can match only at the start, so this asserts that no trace
            // line begins with "step".
            EXPECT_EQ(line.rfind("step", 0), std::string::npos) << line;
        }
        h.Frames(2);  // no world: the engine callbacks do nothing
    }
}

TEST_F(BadInput, ParticipantsWithoutAHeroRowAreLeftOutAndUnknownPropertiesAreIgnored)
{
    WorldHarness h;
    h.Join(WorldHarness::kLocal);
    h.Join(21, 0, 0, 99);  // no Character row 99
    auto odd = h.context.Pool<PlayerStaticData>().GetObj();
    odd->PlayerID = 22;
    odd->CharacterModeID = kHeroModel;
    odd->propertys = {{17, 3.0f}, {500, 1.0f}, {-1, 2.0f}};
    // A null record is refused on the spot and logged under its participant id; the other
    // registrations stand.
    EXPECT_FALSE(BattleManager::AddMatcher(23, nullptr));
    EXPECT_TRUE(BattleManager::AddMatcher(22, odd));
    h.Begin();
    std::vector<std::int64_t> ids;
    for (Actor* p : h.world()->playerControl->players)
    {
        ids.push_back(p->guid);
    }
    // Players stand in the order they were registered, with 21 dropped for its missing hero row.
    // 22 still enters although two of its three properties are unknown.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{WorldHarness::kLocal, 22}));
    EXPECT_TRUE(log.Contains(LogType::Error, "hero model 99"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "unknown property id 500"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "unknown property id -1"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no record for participant 23"));
    h.manager().QuitMatch(false);
}

TEST_F(BadInput, AddMatcherTwiceReplacesTheRecordInItsPlace)
{
    WorldHarness h;
    h.Join(5);
    h.Join(WorldHarness::kLocal);
    auto again = h.context.Pool<PlayerStaticData>().GetObj();
    again->PlayerID = 5;
    again->Team = 2;
    again->CharacterModeID = kHeroModel;
    EXPECT_TRUE(BattleManager::AddMatcher(5, again));
    EXPECT_TRUE(log.Contains(LogType::Warning, "registered already"));
    ASSERT_EQ(BattleManager::memberBattleInfos().size(), 2u);
    // Entry 0 is still participant 5, ahead of the local one: a replacement that removed and
    // appended would have moved it to the end. The team shows that the new record is the one held.
    EXPECT_EQ(BattleManager::memberBattleInfos().Entries()[0].first, 5);
    EXPECT_EQ(BattleManager::memberBattleInfos().Find(5)->Team, 2);
}

TEST_F(BadInput, SessionCallsWithoutAWorldDoNothing)
{
    WorldHarness h;
    // Begin was not called, so there is no world. Pause must warn and leave the state unpaused,
    // and the calls after it must return without touching the missing world.
    h.manager().Pause(true);
    EXPECT_NE(h.manager().gameState(), BattleState::Paused);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no battle world to pause"));
    h.manager().CleanUpRound();
    h.manager().OnFixedStep();
    h.manager().OnFrame(0.016f, 0.016f);
    h.manager().Unpause();
    h.manager().RemoveProjectile(nullptr);
    EXPECT_EQ(GamePlay::World::MonsterControl::CreateMonster(3, 1, 0, {}, true), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no battle world for monster 3"));
    EXPECT_TRUE(h.trace.lines.empty());
}

}  // namespace
}  // namespace battle_world_test
