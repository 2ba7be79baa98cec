#include "battle/ai/Monster.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/LocalMatch.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchMonstersInstall.h"
#include "battle/match/PveConditions.h"
#include "battle/match/PveStaticInfo.h"
#include "battle/match/StandInMonster.h"
#include "battle/scenario/MatchContent.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MatchFixture.h"

namespace match_test
{
namespace
{

using GamePlay::BattleBus;
using GamePlay::BattleConst;
using GamePlay::World::ChallengeStaticInfo;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

// One wave of two slimes that re-arms 2 s after it is cleared, three times, and a door that
// opens once every wave was applied and nothing is alive (StageConditon 2; 3 holds at once).
constexpr const char* kArena = R"({
  "format": "drakmoor-level", "version": 1, "name": "Arena",
  "level": {"box": {"size": [20, 14]}},
  "manager": {"floorLayers": ["Floor"], "obstacleLayer": ["Wall"], "actorLayer": ["Actor"]},
  "graph": {"main": {"origin": [-10, -7], "width": 40, "depth": 28, "nodeSize": 0.5,
                     "obstacleLayers": ["Wall"], "floorLayers": ["Floor"]}},
  "colliders": [
    {"name": "Floor", "layer": "Floor", "size": [20, 14]},
    {"name": "WallNorth", "layer": "Wall", "tag": "Wall", "position": [0, 7.5], "size": [22, 1]},
    {"name": "WallSouth", "layer": "Wall", "tag": "Wall", "position": [0, -7.5], "size": [22, 1]},
    {"name": "WallWest", "layer": "Wall", "tag": "Wall", "position": [-10.5, 0], "size": [1, 14]},
    {"name": "WallEast", "layer": "Wall", "tag": "Wall", "position": [10.5, 0], "size": [1, 14]}
  ],
  "mapElements": {
    "SpawnPlayerPoint": [{"position": [-7, -4]}],
    "BrushGroup": [
      {"name": "Wave", "group": 0, "applyCondition": "3", "repeatLimit": 3, "repeattimer": 2, "brushes": [
        {"name": "A", "position": [3, 2], "group": 0, "index": 0},
        {"name": "B", "position": [4, -2], "group": 0, "index": 1}
      ]}
    ],
    "Door": [{"name": "Exit", "position": [8, 5], "applyCondition": "2", "visibleCondition": "3", "triggerRadius": 1.5}]
  }
})";

// A wave numbered 0 (a test adds a monster under a number no wave carries).
constexpr const char* kMixedArena = R"({
  "format": "drakmoor-level", "version": 1, "name": "Mixed",
  "level": {"box": {"size": [20, 14]}},
  "manager": {"floorLayers": ["Floor"], "obstacleLayer": ["Wall"], "actorLayer": ["Actor"]},
  "graph": {"main": {"origin": [-10, -7], "width": 40, "depth": 28, "nodeSize": 0.5,
                     "obstacleLayers": ["Wall"], "floorLayers": ["Floor"]}},
  "colliders": [{"name": "Floor", "layer": "Floor", "size": [20, 14]}],
  "mapElements": {
    "SpawnPlayerPoint": [{"position": [-7, -4]}],
    "BrushGroup": [
      {"name": "Wave", "group": 0, "applyCondition": "3", "repeatLimit": 0, "repeattimer": 2, "brushes": [
        {"name": "A", "position": [3, 2], "group": 0, "index": 0}
      ]}
    ],
    "Door": [{"name": "Exit", "position": [8, 5], "applyCondition": "2", "visibleCondition": "3", "triggerRadius": 1.5}]
  }
})";

constexpr std::int32_t kStepsPerSecond = 15;

class PveElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadSampleTables();
        Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
        levels.Write("levels/Arena.json", kArena);
        levels.Write("levels/Mixed.json", kMixedArena);
        // The map objects' templates sit beside the level folder.
        std::ifstream in(std::filesystem::path(DM_CONTENT_LEVELS_DIR) / ".." / "objects" / "MapObjects.json");
        levels.Write("objects/MapObjects.json", std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // Plays the arena as a challenge level, noting the step of every wave, death and door opening.
    LocalMatchResult Play(const std::string& scene = "Scenes/Arena",
                          const std::function<void(std::int32_t)>& onStep = {}, bool monsters = false)
    {
        LocalMatchDef def{.match = MatchDefinition::Challenge, .seed = 4, .levelFolder = levels / "levels"};
        if (monsters)
        {
            // The content's monsters (the stand-ins stay listed, dead, to the round's end).
            def.installers.push_back(
                [](GamePlay::BattleContext& context)
                { GamePlay::World::InstallMatchMonsters(context, DM_CONTENT_TEXT_DIR); });
        }
        def.pve = ChallengeStaticInfo{.timeLimit = 300,
                                      .monsterGroup = {{1, 1}},
                                      .scene = scene,
                                      .chapterId = 1,
                                      .levelId = 101,
                                      .levelIndex = 0};
        def.installers.push_back(
            [this](GamePlay::BattleContext&)
            {
                BattleBus& bus = BattleBus::Current();
                bus.Register<>(BattleConst::MONSTER_BRUSH_GROUP_APPLY, [this] { waves.push_back(step + 1); });
                bus.Register<GamePlay::Actor*>(BattleConst::MONSTER_DEATH,
                                               [this](GamePlay::Actor*) { deaths.push_back(step + 1); });
                bus.Register<>(BattleConst::MAP_BREAKTHROUGH_DOOR_OPEN,
                               [this] { doors.push_back(step + 1); });
            });
        LocalMatch match(std::move(def));
        std::string error;
        EXPECT_TRUE(match.Prepare(error)) << error;
        return match.Run(std::function<void(std::int32_t)>(
            [this, &onStep](std::int32_t s)
            {
                step = s;
                if (onStep)
                {
                    onStep(s);
                }
            }));
    }

    dm::tests::TempFolder storage{"pve-elements"};
    dm::tests::TempFolder levels{"pve-levels"};
    std::int32_t step = 0;
    std::vector<std::int32_t> waves;
    std::vector<std::int32_t> deaths;
    std::vector<std::int32_t> doors;
};

TEST_F(PveElements, AWaveReArmsAfterItsDelayUpToItsLimitAndTheDoorOpensOnlyThen)
{
    const LocalMatchResult r = Play();
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.booldata) << "the challenge is won at the door";

    // The application at set-up is not counted against the limit: it and three re-arms, two slimes each.
    ASSERT_EQ(waves.size(), 4u);
    ASSERT_EQ(deaths.size(), 8u);
    for (std::size_t i = 1; i < waves.size(); ++i)
    {
        // The wave's last death before this application, then the real-time delay.
        const auto last =
            std::find_if(deaths.rbegin(), deaths.rend(), [&](std::int32_t d) { return d <= waves[i]; });
        ASSERT_NE(last, deaths.rend());
        EXPECT_GE(waves[i] - *last, 2 * kStepsPerSecond - 1) << "application " << i;
        EXPECT_LE(waves[i] - *last, 2 * kStepsPerSecond + 2) << "application " << i;
    }
    // The door opens once, after the last monster of the last wave, and not before.
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_GE(doors.front(), deaths.back());
}

// A wave that re-arms without end (repeatLimit -1) must not pile up what it leaves: the monster control
// keeps only the monsters it lists.
TEST_F(PveElements, AnEndlessWaveLeavesNoMonsterRecordBehind)
{
    std::string arena = kArena;
    const std::string limit = R"("repeatLimit": 3, "repeattimer": 2)";
    arena.replace(arena.find(limit), limit.size(), R"("repeatLimit": -1, "repeattimer": 0.2)");
    levels.Write("levels/Arena.json", arena);
    std::size_t mostHeld = 0;
    const LocalMatchResult r = Play(
        "Scenes/Arena",
        [&](std::int32_t)
        {
            const GamePlay::World::GameWorld* world = BattleManager::world();
            if (world != nullptr && world->monsterControl)
            {
                mostHeld = std::max(mostHeld, world->monsterControl->HeldCount());
            }
        },
        true);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_GE(deaths.size(), 20u) << "the wave kept coming";
    EXPECT_LE(mostHeld, 4u) << "a wave of two, and its dead until they go";
}

// Loot lies until a door sends it to the hero, so a chapter level whose waves re-arm without end heaps
// it up: past the rule's bound the oldest piece goes, and every kill's record stays for the result.
TEST_F(PveElements, AnEndlessWaveKeepsTheLootLyingAboutBounded)
{
    for (const auto& entry : std::filesystem::directory_iterator(DM_CONTENT_LEVELS_DIR))
    {
        std::ifstream in(entry.path());
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (entry.path().filename() == "Cave1.json")
        {
            for (const char* limit : {R"("repeatLimit": 0)", R"("repeatLimit": 1, "repeattimer": 3)"})
            {
                ASSERT_NE(text.find(limit), std::string::npos) << limit;
                text.replace(text.find(limit), std::string(limit).size(),
                             R"("repeatLimit": -1, "repeattimer": 0.2)");
            }
        }
        levels.Write("levels/" + entry.path().filename().string(), text);
    }
    LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 7, .maxSteps = 1200};
    GamePlay::Scenario::PlayOnContent(def, {.levels = levels / "levels", .texts = DM_CONTENT_TEXT_DIR});
    constexpr std::size_t kBound = 6;
    std::size_t mostLying = 0;
    std::size_t kills = 0;
    std::size_t records = 0;
    def.installers.push_back(
        [&kills](GamePlay::BattleContext&)
        {
            BattleBus::Current().Register<GamePlay::Actor*>(BattleConst::MONSTER_DEATH,
                                                            [&kills](GamePlay::Actor*) { ++kills; });
        });
    LocalMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const LocalMatchResult r = match.Run(std::function<void(std::int32_t)>(
        [&](std::int32_t)
        {
            const GamePlay::World::GameWorld* world = BattleManager::world();
            auto* runner = world != nullptr
                               ? dynamic_cast<GamePlay::World::MatchRunner*>(world->matchRunner.get())
                               : nullptr;
            auto* drops = runner != nullptr
                              ? dynamic_cast<GamePlay::World::BreakthroughDropRule*>(runner->dropRule)
                              : nullptr;
            if (drops == nullptr || !drops->monsterDropDatas)
            {
                return;
            }
            drops->mostLyingLoot = kBound;
            mostLying = std::max(mostLying, drops->LyingLoot());
            records = drops->monsterDropDatas->size() + drops->monsterDropVerifyDatas->size();
        }));
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.steps, 1200) << "the waves kept coming";
    EXPECT_GE(kills, 10u);
    EXPECT_EQ(mostLying, kBound) << "the loot reached its bound and never passed it";
    EXPECT_EQ(records, kills) << "a record for every kill, its loot gone or not";
}

// A condition that makes nothing would leave the door shut and run the battle to its cap: the level
// is refused at its load, naming the element's field.
TEST_F(PveElements, AConditionThatDoesNotParseRefusesTheLevel)
{
    const struct
    {
        const char* condition;
        const char* says;
    } cases[] = {
        {"xyz", "\"xyz\" is neither a record id"},
        {"", "is empty"},
        {"2 & %event_x", "names no map event"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.condition);
        std::string arena = kArena;
        const std::string door = R"("applyCondition": "2", "visibleCondition")";
        arena.replace(arena.find(door), door.size(),
                      std::string(R"("applyCondition": ")") + c.condition + R"(", "visibleCondition")");
        levels.Write("levels/Arena.json", arena);
        const LocalMatchResult r = Play();
        EXPECT_FALSE(r.ended);
        EXPECT_NE(r.error.find("the level did not load"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("/mapElements/Door/0/applyCondition"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

// The kill test of a condition read while both monsters of the mixed wave are alive.
TEST_F(PveElements, AKillTestAsksOnlyForTheWavesThatCarryItsNumber)
{
    using dm::engine::fixmath::Fixed;
    using MapConfig::ConditionStatus;
    using MapConfig::KillMonster;
    const struct
    {
        std::int32_t group;
        std::int32_t index;
        ConditionStatus status;
        const char* why;
    } cases[] = {
        {-1, -1, ConditionStatus::Failure, "the level: a monster is alive"},
        {0, 0, ConditionStatus::Failure, "wave 0: its monster A is alive"},
        {2, 0, ConditionStatus::Success, "no wave carries 2, though its monster is alive"},
        {5, -1, ConditionStatus::Success, "no wave and no monster carries 5"},
        {2, 1, ConditionStatus::Failure, "a single monster that is not there"},
        {2, 2, ConditionStatus::Failure, "no monster 2 of number 2"},
    };
    bool asked = false;
    const LocalMatchResult r =
        Play("Scenes/Mixed",
             [&](std::int32_t s)
             {
                 if (s == 2)
                 {
                     // A summon's number, say: no wave carries it.
                     ASSERT_NE(GamePlay::World::MonsterControl::CreateMonster(
                                   1, 2, 0, {Fixed::FromInt(4), Fixed::FromInt(-2)}, true),
                               nullptr);
                 }
                 if (s != kStepsPerSecond || deaths.size() != 0)
                 {
                     return;
                 }
                 asked = true;
                 for (const auto& c : cases)
                 {
                     EXPECT_EQ(KillMonster::Status(c.group, c.index), c.status) << c.why;
                 }
             });
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace match_test

TEST(StandInMonsters, AreMonsterKindButNeverTakenForMonsters)
{
    GamePlay::BattleContext context(7);
    GamePlay::BattleContextScope scope(context);
    GamePlay::World::StandInMonster standIn;
    EXPECT_EQ(standIn.Kind(), GamePlay::ActorKind::Monster);
    EXPECT_FALSE(standIn.IsMonster()) << "the mass and the disc homing of monsters are not its";
    EXPECT_EQ(GamePlay::MonsterOf(&standIn), nullptr);
}
