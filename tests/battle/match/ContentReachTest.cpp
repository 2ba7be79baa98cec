#include "engine/bt/BehaviorTree.h"

#include "battle/actions/AbilityActionHander.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterServices.h"
#include "battle/ai/PlayerAI.h"
#include "battle/ai/PlayerAIStates.h"
#include "battle/combat/powerups/CastUltimates.h"
#include "battle/combat/powerups/PlacingUltimates.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/match/LocalMatch.h"
#include "battle/objects/Explosion.h"
#include "battle/player/MatchRecordMgr.h"
#include "battle/player/Player.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "LocalPlay.h"
#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::World::LocalMatchDef;

// What the matches of the command reached of the sample content.
struct Reached
{
    std::set<std::string> actions;
    std::set<std::int32_t> botStates;
    std::set<std::string> tasks;
    // The task classes by the type of their objects, named as the trees name them.
    std::map<std::string, std::string> taskNames;
};

void Observe(Reached& reached)
{
    GamePlay::World::GameWorld* world = BattleManager::world();
    if (world == nullptr)
    {
        return;
    }
    for (const auto& [name, operation] : AbilitySystem::AbilityActionHander::Ins().handler_methods())
    {
        if (operation != nullptr)
        {
            reached.actions.insert(name);
        }
    }
    if (world->playerControl)
    {
        for (GamePlay::Actor* hero : world->playerControl->players)
        {
            if (const GamePlay::PlayerAI* brain = GamePlay::BrainOf(*hero); brain && brain->fsm->Current())
            {
                reached.botStates.insert(static_cast<std::int32_t>(brain->fsm->Current()->Kind()));
            }
        }
    }
    // A match without monsters installs no monster services.
    const auto* monsterServices = GamePlay::BattleContext::Current().FindSlot<GamePlay::MonsterServices>();
    if (reached.taskNames.empty() && monsterServices != nullptr)
    {
        const auto& registry = monsterServices->registry;
        for (const std::string& name : registry.Names())
        {
            const auto made = registry.Find(name)->Create();
            const auto& task = *made;
            reached.taskNames[typeid(task).name()] = name;
        }
    }
    for (GamePlay::Monster* monster : GamePlay::MonsterBattle::Current().monsters())
    {
        if (monster == nullptr || !monster->behaviorTree)
        {
            continue;
        }
        const dm::engine::bt::BehaviorTree& tree = *monster->behaviorTree;
        for (std::size_t i = 0; i < tree.TaskCount(); ++i)
        {
            const dm::engine::bt::Task& task = tree.TaskAt(i);
            if (task.Status() != dm::engine::bt::TaskStatus::Inactive || task.IsRunning())
            {
                const auto it = reached.taskNames.find(typeid(task).name());
                if (it != reached.taskNames.end())
                {
                    reached.tasks.insert(it->second);
                }
            }
        }
    }
}

class ContentReach : public ::testing::Test
{
protected:
    void SetUp() override { Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root()); }
    dm::tests::TempFolder storage{"content-reach"};
};

// The matches docs/battle-content.md lists, played as `drakmoor battle` plays them, reach every bot state,
// every action of the ability system (with every flight kind) and every monster task of the trees.
TEST_F(ContentReach, TheDocumentedMatchesReachEveryStateActionAndTask)
{
    const struct
    {
        MatchDefinition match;
        bool team;
        std::uint32_t seed;
    } runs[] = {
        {MatchDefinition::KingOfTheHill, false, 7},
        {MatchDefinition::KingOfTheHill, true, 1},
        {MatchDefinition::Breakthrough, false, 7},
        {MatchDefinition::HeroTrial, false, 7},
    };
    Reached reached;
    for (const auto& run : runs)
    {
        SCOPED_TRACE(std::string(GamePlay::GameWorldFactory::MatchName(run.match)) + " seed " +
                     std::to_string(run.seed));
        LocalMatchDef def{.match = run.match, .team = run.team, .seed = run.seed};
        def.installers.push_back(
            [&reached](GamePlay::BattleContext& context)
            {
                context.Slot<GamePlay::World::BattleHooks>().Add(GamePlay::World::BattleHook::PreStep, 90,
                                                                 "test.contentReach",
                                                                 [&reached] { Observe(reached); });
            });
        const Reached before = reached;
        const auto r = PlayLocal(def);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.ended);
        if (std::getenv("DM_CONTENT_REACH_REPORT") != nullptr)
        {
            // What this run reached first (docs/battle-content.md is written from it).
            std::string line = std::string(GamePlay::GameWorldFactory::MatchName(run.match)) +
                               (run.team ? " team" : "") + " " + std::to_string(run.seed) + ":";
            for (const std::string& a : reached.actions)
            {
                line += before.actions.contains(a) ? "" : " " + a;
            }
            for (const std::int32_t st : reached.botStates)
            {
                line += before.botStates.contains(st) ? "" : " state" + std::to_string(st);
            }
            for (const std::string& t : reached.tasks)
            {
                line += before.tasks.contains(t) ? "" : " " + t.substr(t.rfind('.') + 1);
            }
            std::printf("%s\n", line.c_str());
        }
    }
    for (const std::string_view action : AbilitySystem::AbilityActionHander::OperationClasses())
    {
        EXPECT_TRUE(reached.actions.contains(std::string(action))) << "the action " << action;
    }
    // No rule of the brain enters FlickingSwitch, and Retrieving needs a disarmed hero, which nothing in
    // the battle makes: no content reaches either (the states' own tests hold them).
    const std::set<std::int32_t> unreachable = {
        static_cast<std::int32_t>(AIStateEnum::AIState::Retrieving),
        static_cast<std::int32_t>(AIStateEnum::AIState::FlickingSwitch)};
    for (std::int32_t state = 0; state <= static_cast<std::int32_t>(AIStateEnum::AIState::Dead); ++state)
    {
        EXPECT_EQ(reached.botStates.contains(state), !unreachable.contains(state))
            << "the bot state " << state;
    }
    for (const auto& [type, name] : reached.taskNames)
    {
        if (name.rfind("GamePlay.", 0) == 0)
        {
            EXPECT_TRUE(reached.tasks.contains(name)) << "the task " << name;
        }
    }
}

// The sample line-up whose hero starts with the explosive disc's level 2 (content/matches), played as
// `drakmoor battle --match KingOfTheHill --seed 4 --participants FILE` plays it: the hero's discs
// explode and the blasts grow. A content or seed change that leaves this road without an explosion
// fails here, not only in the coverage table.
TEST_F(ContentReach, TheExplosiveDiscLineUpReachesTheExplosion)
{
    std::ifstream file(std::string(DM_CONTENT_MATCHES_DIR) + "/KingOfTheHill-explosive-disc.json");
    ASSERT_TRUE(file) << "the sample line-up is missing";
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto given = GamePlay::World::ParseParticipants(text.str(), error);
    ASSERT_TRUE(given) << error;
    LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 4};
    def.participants = given->players;
    def.matchRow = given->matchRow;
    def.battleNum = given->battleNum;
    std::set<const GamePlay::Explosion*> spawned;
    std::set<const GamePlay::Explosion*> exploding;
    bool ownedByOthers = false;
    def.installers.push_back(
        [&](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::BattleHooks>().Add(
                GamePlay::World::BattleHook::PreStep, 90, "test.explosions",
                [&]
                {
                    for (GamePlay::Entity* e : BattleManager::instance()->activeExplosives)
                    {
                        const auto* blast = dynamic_cast<const GamePlay::Explosion*>(e);
                        if (blast == nullptr)
                        {
                            continue;
                        }
                        spawned.insert(blast);
                        if (blast->isExploding)
                        {
                            exploding.insert(blast);
                        }
                        ownedByOthers |= blast->owner == nullptr || blast->owner != BattleManager::mPlayer();
                    }
                });
        });
    const auto r = PlayLocal(def);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(spawned.empty()) << "no explosion in " << r.steps << " steps";
    EXPECT_FALSE(exploding.empty());
    // Only the local hero carries the powerup.
    EXPECT_FALSE(ownedByOthers);
}

// The sample line-up of hard heroes that each start with another ultimate and a share of the other
// powerups (content/matches), played as `drakmoor battle --match LootExp --seed 4 --participants FILE`
// plays it: the fight lasts long enough for every one of the seven ultimates to be cast.
TEST_F(ContentReach, TheEveryUltimateLineUpCastsEachUltimate)
{
    std::ifstream file(std::string(DM_CONTENT_MATCHES_DIR) + "/LootExp-every-ultimate.json");
    ASSERT_TRUE(file) << "the sample line-up is missing";
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto given = GamePlay::World::ParseParticipants(text.str(), error);
    ASSERT_TRUE(given) << error;
    LocalMatchDef def{.match = MatchDefinition::LootExp, .seed = 4};
    def.participants = given->players;
    def.matchRow = given->matchRow;
    def.battleNum = given->battleNum;
    std::set<std::type_index> cast;
    std::map<const GamePlay::Player*, std::int32_t> casts;
    def.installers.push_back(
        [&](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::BattleHooks>().Add(
                GamePlay::World::BattleHook::PreStep, 90, "test.ultimates",
                [&]
                {
                    GamePlay::World::GameWorld* world = BattleManager::world();
                    if (world == nullptr || !world->playerControl)
                    {
                        return;
                    }
                    for (GamePlay::Actor* actor : world->playerControl->players)
                    {
                        auto* hero = dynamic_cast<GamePlay::Player*>(actor);
                        const GamePlay::IUltimate* ultimate = hero != nullptr && hero->skillMrg != nullptr
                                                                  ? hero->skillMrg->ultimate()
                                                                  : nullptr;
                        if (ultimate == nullptr || !hero->matchRecord ||
                            hero->matchRecord->GetCurScore() == nullptr)
                        {
                            continue;
                        }
                        // Counted as the cast starts: the ultimate the hero holds then is the one cast.
                        const std::int32_t n = hero->matchRecord->GetCurScore()->ultimate_skill_count();
                        if (n > casts[hero])
                        {
                            cast.insert(std::type_index(typeid(*ultimate)));
                        }
                        casts[hero] = n;
                    }
                });
        });
    const auto r = PlayLocal(def);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    namespace P = GamePlay::Powerup;
    const std::pair<std::type_index, const char*> ultimates[] = {
        {typeid(P::Ultimate_JumpSmash), "JumpSmash"}, {typeid(P::Ultimate_BlackHole), "BlackHole"},
        {typeid(P::Ultimate_Snowstorm), "Snowstorm"}, {typeid(P::Ultimate_Totem), "Totem"},
        {typeid(P::Ultimate_Trap), "Trap"},           {typeid(P::Ultimate_Amulet), "Amulet"},
        {typeid(P::Ultimate_ToxicPath), "ToxicPath"},
    };
    for (const auto& [type, name] : ultimates)
    {
        EXPECT_TRUE(cast.contains(type)) << "no " << name << " cast in " << r.steps << " steps";
    }
}

}  // namespace
}  // namespace match_test
