#include "battle/entity/BattleDefine.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/entity/VerifyInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using GamePlay::BattleDefine;
using GamePlay::GameWorldFactory;
using GamePlay::RunnerKind;

struct FakeRunner
{
    RunnerKind kind;
};

class Maker : public GamePlay::IRunnerMaker<FakeRunner>
{
public:
    std::shared_ptr<FakeRunner> Make(RunnerKind kind) override
    {
        return std::make_shared<FakeRunner>(FakeRunner{kind});
    }
};

class Define : public ::testing::Test
{
protected:
    void TearDown() override
    {
        BattleDefine::Dispose();
        BattleDefine::match(MatchDefinition::DeathMatch);
        BattleDefine::isHost(false);
    }
};

TEST_F(Define, RunnerOfEveryMatchTypeOrAClearRefusal)
{
    struct Case
    {
        int match;
        std::optional<RunnerKind> kind;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {1, std::nullopt},
        {2, RunnerKind::KingOfTheHillRunner},
        {3, std::nullopt},
        {4, RunnerKind::LootExpTutorialRunner},
        {5, RunnerKind::LootExpRunner},
        {6, RunnerKind::BreakthroughRunner},
        {7, RunnerKind::BreakthroughTutorialRunner},
        {8, RunnerKind::ChallengeRunner},
        {9, RunnerKind::TreasureRaidRunner},
        {10, RunnerKind::HeroTrialRunner},
        {11, std::nullopt},
        {-1, std::nullopt},
    };
    Maker maker;
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.match);
        BattleDefine::SetMatch(static_cast<MatchDefinition>(tc.match));
        if (tc.kind)
        {
            EXPECT_EQ(GameWorldFactory::CreatRunner(maker)->kind, *tc.kind);
        }
        else
        {
            try
            {
                GameWorldFactory::CreatRunner(maker);
                ADD_FAILURE() << "a world without a runner was made";
            }
            catch (const GamePlay::NoMatchRunner& e)
            {
                EXPECT_NE(std::string(e.what()).find("match type " + std::to_string(tc.match)),
                          std::string::npos);
            }
        }
    }
}

TEST_F(Define, ServerFlagsFollowTokenAndMatch)
{
    struct Case
    {
        const char* token;
        MatchDefinition match;
        bool isHost;
        bool useServer;
        bool host;
    };
    const Case cases[] = {
        {"", MatchDefinition::KingOfTheHill, true, false, false},
        {"t", MatchDefinition::KingOfTheHill, true, true, true},
        {"t", MatchDefinition::Tutorial, true, false, false},
        {"t", MatchDefinition::Breakthrough, false, false, false},
        {"t", MatchDefinition::LootExp, false, true, false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.token + std::to_string(static_cast<int>(tc.match)));
        BattleDefine::roomToken(tc.token);
        BattleDefine::SetMatch(tc.match);
        BattleDefine::isHost(tc.isHost);
        EXPECT_EQ(BattleDefine::useServer(), tc.useServer);
        EXPECT_EQ(BattleDefine::host(), tc.host);
    }
}

TEST_F(Define, DisposeForgetsTheRoomButKeepsTheMatch)
{
    BattleDefine::SetMatch(MatchDefinition::Challenge);
    BattleDefine::SetRoomID("r1");
    BattleDefine::propertylog(std::map<std::string, float>{{"power", 1.0f}});
    BattleDefine::rookiePeriod(true);
    BattleDefine::IsTeam(true);
    BattleDefine::Dispose();
    EXPECT_FALSE(BattleDefine::roomID());
    EXPECT_FALSE(BattleDefine::propertylog());
    EXPECT_FALSE(BattleDefine::rookiePeriod());
    EXPECT_TRUE(BattleDefine::IsTeam());
    EXPECT_EQ(BattleDefine::match(), MatchDefinition::Challenge);
    BattleDefine::IsTeam(false);
}

}  // namespace

#include "battle/entity/BattleContext.h"
#include "battle/entity/VerifyInfo.h"

namespace
{

TEST(VerifyInfo, CleanupReturnsEveryItemToTheBattlesPool)
{
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    auto& pool = battle.Pool<Quillmere::Core::IntIntKeyValue>();
    GamePlay::VerifyInfo info;
    info.VerifyId = 31;
    std::vector<Quillmere::Core::IntIntKeyValue*> given;
    for (int i = 0; i < 3; ++i)
    {
        auto item = pool.GetObj();
        item->key = 85;
        item->value = i + 1;
        given.push_back(item.get());
        info.items.push_back(std::move(item));
    }
    info.Cleanup();
    EXPECT_EQ(info.VerifyId, 0);
    EXPECT_TRUE(info.items.empty());
    // The last returned comes out first, cleaned.
    auto again = pool.GetObj();
    EXPECT_EQ(again.get(), given.back());
    EXPECT_EQ(again->value, 0);
}

}  // namespace
