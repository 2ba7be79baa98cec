#include "tests/battle/ai/scenario/BotArena.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/ContentCompiler.h"

#include "battle/ai/BotServices.h"
#include "battle/ai/BotsInstall.h"
#include "battle/ai/PlayerAI.h"
#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelInstall.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MapObjectsSkillWorld.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "tests/battle/player/scenario/HeroArena.h"
#include "tests/battle/support/MapObjectsOnlySkillWorld.h"
#include "tests/support/TempFolder.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <filesystem>
#include <stdexcept>

namespace bot_scenario
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::Player;

namespace
{

constexpr std::int64_t kFirstGuid = 101;

}  // namespace

void ArenaRunner::Ready()
{
    if (m_world() != nullptr && m_world()->playerControl)
    {
        m_world()->playerControl->InitPlayers();
    }
}

void ArenaRunner::OnPlayerDeath(GamePlay::Actor& player)
{
    ++deaths;
    ++deathsOf[player.guid];
    log.push_back("death " + std::to_string(player.guid));
    if (respawnDelay < 0.0f)
    {
        return;
    }
    auto& scheduler = GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleScheduler>();
    GamePlay::Actor* hero = &player;
    const auto at = player.last_position;
    scheduler.DelayedCall(
        respawnDelay,
        [hero, at] {
            GamePlay::BattleUtil::RespawnPlayer(*hero, false, true, {at.x.ToFloat(), at.y.ToFloat(), 0.0f});
        });
}

void ArenaRunner::AddPlayerKill(GamePlay::Actor& dead, GamePlay::Actor& attacker)
{
    ++kills;
    ++killsBy[attacker.guid];
    log.push_back("kill " + std::to_string(attacker.guid) + " " + std::to_string(dead.guid));
}

void ArenaRunner::AddPlayerSuicide(GamePlay::Actor& player)
{
    log.push_back("suicide " + std::to_string(player.guid));
}

void BotArena::LoadSampleTables()
{
    static const std::vector<std::uint8_t> blob = []
    {
        std::vector<std::uint8_t> bytes;
        const auto* store = dm::tables::ContentCompiler::FindStore("core");
        if (store == nullptr ||
            !dm::tables::ContentCompiler::CompileStore(*store, DM_BOT_TABLES_DIR, bytes).ok())
        {
            throw std::runtime_error("BotArena: the sample tables did not compile");
        }
        return bytes;
    }();
    if (!TableMgrMain::LoadTable(blob).ok() || !ConstCfg::Init().ok())
    {
        throw std::runtime_error("BotArena: the sample tables did not load");
    }
    CfgMgrTestPeer::Clear();
}

void BotArena::LoadSampleTables(const std::map<std::string, std::string>& replaced)
{
    const dm::tests::TempFolder dir("dm_bot_tables");
    for (const auto& entry : std::filesystem::directory_iterator(DM_BOT_TABLES_DIR))
    {
        std::filesystem::copy(entry.path(), dir / entry.path().filename());
    }
    for (const auto& [file, text] : replaced)
    {
        dir.Write(file, text);
    }
    std::vector<std::uint8_t> bytes;
    const auto* store = dm::tables::ContentCompiler::FindStore("core");
    if (store == nullptr || !dm::tables::ContentCompiler::CompileStore(*store, dir.Root(), bytes).ok() ||
        !TableMgrMain::LoadTable(bytes).ok() || !ConstCfg::Init().ok())
    {
        throw std::runtime_error("BotArena: the replaced tables did not load");
    }
    CfgMgrTestPeer::Clear();
}

std::map<std::int32_t, float> BotArena::StandardPropertys()
{
    // The hero scenarios' statistics, with a walk fast enough for an arena of this size and a dash reach.
    std::map<std::int32_t, float> p = hero_scenario::HeroArena::StandardPropertys();
    const auto n = [](PropertyType t) { return static_cast<std::int32_t>(t); };
    p[n(PropertyType::walkSpeed)] = 90.0f;
    p[n(PropertyType::dashSpeed)] = 25.0f;
    p[n(PropertyType::dashDistance)] = 4.0f;
    p[n(PropertyType::dashDistanceInvulnerable)] = 3.0f;
    return p;
}

BotArena::BotArena(const BotArenaDef& def) : host_({.seed = def.seed})
{
    GamePlay::BattleContext& context = host_.Context();
    if (def.tables.empty())
    {
        LoadSampleTables();
    }
    else
    {
        LoadSampleTables(def.tables);
    }
    GamePlay::LevelManager* level = GamePlay::InstallLevel(context);
    if (level == nullptr)
    {
        throw std::runtime_error("BotArena: no level manager");
    }
    level->levelFolder = DM_BOT_LEVELS_DIR;
    GamePlay::RegisterPlayerFactories(context);
    GamePlay::InstallPowerups(context);
    GamePlay::Testing::InstallMapObjectsSkillWorld(context);
    GamePlay::InstallBots(context);
    const std::int32_t teams = def.teams ? 2 : 0;
    const float respawn = def.respawnDelay;
    const bool revives = def.teams;
    context.Slot<GamePlay::World::BattleFactories>().runner =
        [teams, respawn, revives](GamePlay::World::GameWorld&, GamePlay::RunnerKind)
    {
        auto runner = std::make_shared<ArenaRunner>();
        runner->teams = teams;
        runner->respawnDelay = respawn;
        runner->revives = revives;
        return runner;
    };
    context.Slot<GamePlay::BotServices>().pvpMatchRow = [] { return CfgMgr::GetMatchCfg(1); };

    GamePlay::BattleDefine::SetMatch(def.match);
    GamePlay::BattleDefine::IsTeam(def.teams);
    PlayerInfos::RoleID(kFirstGuid);
    for (int i = 0; i < def.heroes; ++i)
    {
        auto data = GamePlay::Scenario::AddStandInHero(
            context, {.guid = kFirstGuid + i,
                      .team = def.teams ? 1 + i % 2 : 0,
                      .type = def.allBots || i > 0 ? static_cast<std::int32_t>(GamePlay::PlayerType::Bot) : 0,
                      .difficulty = def.difficulty,
                      .statistics = false});
        data->propertys = StandardPropertys();
        for (const auto& [type, value] : def.propertys)
        {
            data->propertys[type] = value;
        }
    }
    host_.MakeWorld("BotArena");

    GamePlay::NameStandardLayers(World().Physics());
    GamePlay::LevelError error;
    const auto file = def.levelText.empty()
                          ? GamePlay::ReadLevelFileFromDisk(
                                std::string(DM_BOT_LEVELS_DIR) + "/" + def.level + ".json", error)
                          : GamePlay::ReadLevelFile(def.levelText, def.level + ".json", error);
    if (!file)
    {
        throw std::runtime_error("BotArena: " + error.ToString());
    }
    if (!level->LoadLevelFile(*file, file->name, def.level + ".json"))
    {
        throw std::runtime_error("BotArena: the level did not load");
    }
    host_.Loop().Coroutines().Start(level->IE_InitCurrentLevel(), level);
    for (int i = 0; i < 8; ++i)
    {
        host_.Loop().Frame();
    }
    level->pathfinder.FlushWork();
    for (const GamePlay::MapElementDef& e : file->mapElements)
    {
        if (e.type == GamePlay::MapElementType::SpawnPlayerPoint)
        {
            spawns_.push_back(FixedVector2::FromFloat(e.position));
        }
    }
    if (spawns_.empty())
    {
        spawns_.push_back({});
    }
    GamePlay::World::GameWorld& world = World();
    world.Ready(0, 15);
    for (int i = 0; i < HeroCount(); ++i)
    {
        GamePlay::BattleUtil::ResetPlayer(Hero(i));
        Place(i, spawns_[static_cast<std::size_t>(i) % spawns_.size()]);
    }
    world.Physics().SyncTransforms();
    world.Start(0);
    level->StartLogicObjects();
}

BotArena::~BotArena()
{
    host_.ClearSlots();
}

void BotArena::Step(int steps)
{
    host_.Frames(steps);
}

std::uint64_t BotArena::Hash() const
{
    return World().StateHash();
}

GamePlay::World::GameWorld& BotArena::World() const
{
    return *BattleManager::world();
}

GamePlay::LevelManager& BotArena::Level() const
{
    return *GamePlay::LevelManager::Instance();
}

int BotArena::HeroCount() const
{
    return static_cast<int>(World().playerControl->players.size());
}

Player& BotArena::Hero(int index) const
{
    return static_cast<Player&>(*World().playerControl->players.at(static_cast<std::size_t>(index)));
}

GamePlay::PlayerAI* BotArena::Brain(int index) const
{
    return GamePlay::BrainOf(Hero(index));
}

ArenaRunner& BotArena::Runner() const
{
    return dynamic_cast<ArenaRunner&>(*World().matchRunner);
}

void BotArena::Place(int index, FixedVector2 at)
{
    Player& hero = Hero(index);
    hero.TS_Position(at);
    hero.last_position = at;
    hero.SyncBody();
    World().Physics().SyncTransforms();
}

}  // namespace bot_scenario
