// A whole local match whose heroes throw volleys: the discs are real, and the match replays step for step.
#include "battle/match/MatchSkillWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "LocalPlay.h"

namespace match_test
{
namespace
{

// The real world, counting the volley discs it made; the count outlives the match's context.
class CountingWorld : public GamePlay::MatchSkillWorld
{
public:
    std::shared_ptr<int> made;
    GamePlay::ISkillDisc* SpawnDisc(const GamePlay::DiscSpawn& spawn) override
    {
        GamePlay::ISkillDisc* disc = MatchSkillWorld::SpawnDisc(spawn);
        *made += disc != nullptr ? 1 : 0;
        return disc;
    }
};

TEST(MatchSkillWorld, AKingOfTheHillWithVolleysMakesTheirDiscsAndReplaysStepForStep)
{
    dm::tests::TempFolder storage{"volleys"};
    Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
    std::vector<std::vector<std::uint64_t>> runs(2);
    std::vector<int> volleyDiscs;
    for (auto& hashes : runs)
    {
        auto made = std::make_shared<int>(0);
        GamePlay::World::LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 1, .bots = 7};
        def.installers.push_back(
            [made](GamePlay::BattleContext& context)
            {
                CountingWorld& world = context.Slot<CountingWorld>();
                world.made = made;
                context.Slot<GamePlay::SkillWorldSlot>().world = &world;
            });
        const GamePlay::World::LocalMatchResult r = PlayLocal(def, &hashes);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.ended);
        volleyDiscs.push_back(*made);
    }
    EXPECT_GT(volleyDiscs[0], 0) << "the bots' volley powerups threw real discs";
    EXPECT_EQ(volleyDiscs[0], volleyDiscs[1]);
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace match_test
