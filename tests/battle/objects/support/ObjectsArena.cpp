/*
 * Builds, runs and takes down a small real battle for the map object tests. LoadTables() fills the
 * shared tables once; after that each arena installs the battle's parts into its host's context,
 * swaps in fake skills and recording views, loads a level text and starts the world. Tests then
 * move heroes with Place(), advance frames with Step() and read the view's log, the published keys
 * or the live objects. Teardown() undoes this in a fixed order, also after a construction that
 * failed halfway.
 */
#include "tests/battle/objects/support/ObjectsArena.h"

#include "engine/nav/NavWorld.h"
#include "engine/scene/Transform.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/combat/CombatInstall.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/CombatParts.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/LevelInstall.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/objects/MapObjectLevel.h"
#include "battle/objects/MapObjectsInstall.h"
#include "battle/objects/ObjectTemplates.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerViews.h"
#include "battle/player/ProjectileBase.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <stdexcept>

namespace objects_test
{

namespace
{

// std::to_string prints six decimals, so 0.5 appears in the log as "0.500000".
std::string Num(float f)
{
    return std::to_string(f);
}

}  // namespace

// The recording view.

int RecordingView::Count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& line : log)
    {
        // rfind() starting at 0 can only match at the front of the line, which makes this a
        // starts-with test: "teleported" counts "teleported 101 PortalB" but not a line that has
        // the word later on. An empty prefix counts every line.
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

void RecordingView::PlayPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at, bool powerupTint)
{
    // The height is left out; a tinted effect of kind 3 at (1, 2) gives "pfx 3 1.000000 2.000000
    // tinted".
    log.push_back("pfx " + std::to_string(kind) + " " + Num(at.x) + " " + Num(at.y) +
                  (powerupTint ? " tinted" : ""));
}

void RecordingView::CameraShake(float intensity, float duration)
{
    log.push_back("shake " + Num(intensity) + " " + Num(duration));
}

void RecordingView::PortalEffects(const GamePlay::Teleportal& portal, bool ready, bool charging, bool used)
{
    // Only flags that are set add a word, in this fixed order, so a portal with none of them logs
    // just its name.
    log.push_back("portal " + portal.GetGameObject().Name() + (ready ? " ready" : "") +
                  (charging ? " charging" : "") + (used ? " used" : ""));
}

void RecordingView::OnPlayerTeleportal(GamePlay::Actor& hero, const GamePlay::Teleportal& portal)
{
    // Hero guids start at kFirstGuid, so hero 0 of an arena shows up as 101.
    log.push_back("teleported " + std::to_string(hero.guid) + " " + portal.GetGameObject().Name());
}

void RecordingView::Play3DSound(std::int32_t audioId, const GamePlay::Entity&)
{
    // The entity is not written down, so sounds from different places give equal lines.
    log.push_back("sound " + std::to_string(audioId));
}

void RecordingView::ShowArea(const GamePlay::Entity& area, bool shown)
{
    log.push_back("area " + std::to_string(area.guid) + (shown ? " shown" : " hidden"));
}

void RecordingView::StatueFace(const void*, std::int32_t cell)
{
    // The statue's pointer is left out, as it would differ from run to run; two statues showing
    // the same cell cannot be told apart here.
    log.push_back("face " + std::to_string(cell));
}

void RecordingView::AnimatorTrigger(const void*, std::string_view trigger)
{
    log.push_back("trigger " + std::string(trigger));
}

void RecordingView::TrackPlayerAction(std::string_view event,
                                      const std::vector<std::pair<std::string, std::string>>& params)
{
    std::string line = "track " + std::string(event);
    // Parameters keep the order in which they were passed, so a test that matches a whole line
    // depends on that order.
    for (const auto& [k, v] : params)
    {
        line += " " + k + "=" + v;
    }
    log.push_back(line);
}

// The arena.

std::string ObjectsArena::SourcePath(const std::string& relative)
{
    return std::string(DM_SOURCE_DIR) + "/" + relative;
}

void ObjectsArena::LoadTables()
{
    // Comes before the new blob is loaded and before the dictionaries are asked for below.
    CfgMgrTestPeer::Clear();
    using dm::tables::IntArray;
    using dm::tables::StringArray;
    using dm::tables::TableDraft;
    // Cells in a row follow the order of the columns. The explicit std::int32_t, float and
    // std::string values fix the type each cell is written with.
    TableDraft characters{"Character", {{"ID", 1}, {"defaultDiscID", 1}}, 0, {}};
    characters.rows = {{std::int32_t{1}, std::int32_t{1}}};
    TableDraft levels{"CharacterLv", {{"ID", 1}, {"heroId", 1}, {"lv", 1}}, 2, {}};
    levels.rows = {{std::int32_t{1001}, std::int32_t{1}, std::int32_t{1}}};
    TableDraft discs{"Equipment", {{"ID", 1}, {"colliderRadius", 5}}, 0, {}};
    discs.rows = {{std::int32_t{1}, 0.5f}};
    // Series 201..204 are offered; 205 is disabled.
    TableDraft series{"SkillSeries", {{"ID", 1}, {"skillIDs", 7}, {"type", 3}, {"enable", 4}}, 0, {}};
    for (std::int32_t id = 201; id <= 205; ++id)
    {
        // Skill IDs come from the series ID: 203 gets 2031 and 2032.
        series.rows.push_back({id, IntArray{std::vector<std::int32_t>{id * 10 + 1, id * 10 + 2}},
                               std::string("None"), id != 205});
    }
    // No rows are added, so this table is present in the blob but empty.
    const TableDraft reluctance{"AISetStateChangeReluctance", {{"ID", 1}}, 0, {}};
    TableDraft events{
        "MapEvent",
        {{"ID", 1}, {"des", 3}, {"eventType", 1}, {"eventParameter", 7}, {"eventParameterValue", 10}},
        0,
        {}};
    const auto ints = [](std::vector<std::int32_t> v) { return IntArray{std::move(v)}; };
    // The parameters 4 and 6 of row 2 and 3 of row 5 are also IDs of rows in this table, so take
    // care when renumbering. Row 7 has an eventType that no other row uses.
    events.rows = {
        {std::int32_t{1}, std::string("powerup"), std::int32_t{0}, ints({0}), StringArray{}},
        {std::int32_t{2}, std::string("answer"), std::int32_t{3}, ints({4, 6}), StringArray{}},
        {std::int32_t{3}, std::string("upgrade"), std::int32_t{2}, ints({0}), StringArray{}},
        {std::int32_t{4}, std::string("encounter"), std::int32_t{4}, ints({0}), StringArray{}},
        {std::int32_t{5}, std::string("chained powerup"), std::int32_t{1}, ints({3}), StringArray{}},
        {std::int32_t{6}, std::string("reward"), std::int32_t{6}, ints({0}), StringArray{}},
        {std::int32_t{7}, std::string("unknown kind"), std::int32_t{9}, ints({0}), StringArray{}},
    };
    TableDraft drops{"Drop",
                     {{"ID", 1},
                      {"type", 1},
                      {"subtype", 1},
                      {"param", 1},
                      {"scale", 1},
                      {"radius", 1},
                      {"eresurce", 3},
                      {"resource", 3}},
                     0,
                     {}};
    // Row 12 is the one the energy furnace test expects to be dropped, so its ID has to stay in
    // step with that test.
    drops.rows = {
        {std::int32_t{12}, std::int32_t{4}, std::int32_t{0}, std::int32_t{0}, std::int32_t{10000},
         std::int32_t{5000}, std::string("Collectable/LootChest"), std::string("Models/Chest")},
        {std::int32_t{14}, std::int32_t{3}, std::int32_t{0}, std::int32_t{10}, std::int32_t{15000},
         std::int32_t{3333}, std::string("Collectable/ExpOrb"), std::string("Models/ExpOrb")},
        {std::int32_t{15}, std::int32_t{3}, std::int32_t{2}, std::int32_t{10}, std::int32_t{10000},
         std::int32_t{5000}, std::string("Collectable/ExpOrb"), std::string("Models/ExpOrb")},
        {std::int32_t{16}, std::int32_t{5}, std::int32_t{1}, std::int32_t{3}, std::int32_t{10000},
         std::int32_t{5000}, std::string("Collectable/ExpItem"), std::string("Models/ExpItem")},
    };
    TableDraft items{"Item", {{"ID", 1}, {"type", 1}}, 0, {}};
    items.rows = {{std::int32_t{1001}, std::int32_t{1}}, {std::int32_t{3001}, std::int32_t{3}}};
    std::vector<std::uint8_t> blob;
    // The || matters: LoadTable() only runs once Write() has succeeded and filled the blob.
    if (!dm::tables::BlobWriter::Write({characters, levels, discs, series, reluctance, events, drops, items},
                                       blob)
             .ok() ||
        !TableMgrMain::LoadTable(blob).ok())
    {
        throw std::runtime_error("ObjectsArena: the tables did not load");
    }
    // The results are dropped. Asking for each dictionary here means the first request comes from
    // the thread that loads the tables, before an arena exists.
    CfgMgr::GetCharacterCfgDic();
    CfgMgr::GetCharacterLvCfgDic();
    CfgMgr::GetEquipmentCfgDic();
    CfgMgr::GetSkillSeriesCfgDic();
    CfgMgr::GetMapEventCfgDic();
    CfgMgr::GetDropCfgDic();
    CfgMgr::GetItemCfgDic();
    // A reference into the shared constants: what is set here stays in force for each arena made
    // later, and a test that changes a value has to put it back itself.
    ConstCfgValues& c = ConstCfgTestPeer::Values();
    c.SpawnInInvulnerabilityTime = 0.0f;
    c.characterCollider = true;
    c.teammateDiscCollider = false;
    c.luckyWheelRewardNum = 6;
    c.bigLuckyWheelRewardTimes = 3;
    c.skillType = 5;
    c.resourceType = 1;
}

ObjectsArena::ObjectsArena(const ObjectsArenaDef& def) : host_({.seed = def.seed})
{
    // A constructor that throws never gets its destructor run, so the teardown is called by hand
    // before the error goes on to the test. The members, host_ included, are destroyed after that.
    try
    {
        Make(def);
    }
    catch (...)
    {
        Teardown();
        throw;
    }
}

void ObjectsArena::Make(const ObjectsArenaDef& def)
{
    GamePlay::BattleContext& context = host_.Context();
    auto& engine = context.Slot<GamePlay::World::BattleEngine>();
    // The callback keeps this, which works because the arena can be neither copied nor moved.
    engine.publish = [this](std::string_view key) { published.push_back(std::string(key)); };
    GamePlay::RegisterPlayerFactories(context);
    auto& factories = context.Slot<GamePlay::World::BattleFactories>();
    // Assigned after RegisterPlayerFactories(), so that the scenario's runner replaces whatever
    // that call put there. The heroes are made later and pick it up.
    factories.runner = [](GamePlay::World::GameWorld&, GamePlay::RunnerKind)
    { return std::make_shared<hero_scenario::ScenarioRunner>(); };
    GamePlay::InstallCombat(context);
    // Set after InstallCombat() for the same reason. The actor's skillMrg is a plain pointer, so
    // it relies on the actor keeping the component once the local handle is gone. Skills() later
    // casts this pointer back to the fake type.
    context.Slot<GamePlay::CombatParts>().addSkillMgr = [](GamePlay::Actor& actor)
    {
        auto skills = GamePlay::IGameobjectHelper::AddBComp<hero_scenario::FakeSkillMgr>(actor);
        skills->BindPlayer(&actor);
        actor.skillMrg = skills.get();
    };
    // The battle gets plain pointers to members of the arena here and for view and heroes below.
    // They are declared before host_, so they are destroyed after it and outlive the battle that
    // uses them.
    context.Slot<GamePlay::PlayerEffects>().effects = &effects;
    GamePlay::InstallLevel(context, &host_.Scene());
    GamePlay::InstallMapObjects(context);
    auto& mapObjects = context.Slot<GamePlay::MapObjectServices>();
    mapObjects.presentation = &view;
    mapObjects.heroes = &heroes;
    mapObjects.projectileOwner = &GamePlay::ProjectileBase::ThrowerOf;
    // The path has to be in place before the level is loaded further down.
    GamePlay::ObjectTemplates::Current().path =
        def.templates.empty() ? SourcePath("content/objects/MapObjects.json") : def.templates;

    GamePlay::BattleDefine::SetMatch(def.match);
    GamePlay::BattleDefine::IsTeam(def.teams);
    GamePlay::BattleDefine::numBots(def.bots);
    // The same number as the guid of hero 0, which is 101.
    PlayerInfos::RoleID(kFirstGuid);
    for (int i = 0; i < def.heroes; ++i)
    {
        // With teams, heroes 0, 1, 2, 3 get teams 1, 2, 1, 2; without, each gets 0. Guids run on
        // from 101. The entries are added before the world is made, which turns them into players.
        GamePlay::Scenario::AddStandInHero(context,
                                           {.guid = kFirstGuid + i, .team = def.teams ? 1 + i % 2 : 0});
    }
    GamePlay::World::GameWorld& world = host_.MakeWorld("ObjectsArena");
    // The level text refers to layers by name, such as "WetFloor", so the names are given to this
    // world's physics before the text is loaded.
    GamePlay::NameStandardLayers(world.Physics());
    GamePlay::LevelManager& level = Level();
    // The scene's first frame starts the level manager (which forgets any scene it had) before a level loads.
    host_.Loop().Frame();
    GamePlay::LevelError error;
    const auto file =
        GamePlay::ReadLevelFile(def.level.empty() ? LevelText() : def.level, "arena.json", error);
    // A level can be refused twice: here, when its text cannot be read, and below, when the level
    // manager will not load it. Both messages carry the error's own text, which the refused
    // trigger event test searches for the JSON path.
    if (!file)
    {
        throw std::runtime_error("ObjectsArena: " + error.ToString());
    }
    if (!level.LoadLevelFile(*file, file->name, "arena.json"))
    {
        throw std::runtime_error("ObjectsArena: " + level.lastError()->ToString());
    }
    host_.Loop().Coroutines().Start(level.IE_InitCurrentLevel(), &level);
    level.pathfinder.FlushWork();
    for (int i = 0; i < HeroCount(); ++i)
    {
        GamePlay::BattleUtil::ResetPlayer(Hero(i));
        // Spawn points are reused in turn: with three heroes and the two default points, hero 2
        // starts on the point of hero 0. The list must hold at least one point, as its size is the
        // divisor.
        Place(i, def.spawns[static_cast<std::size_t>(i) % def.spawns.size()]);
    }
    world.Ready(0, 15);
    world.Start(0);
    // The player control counted the bots from the entries; the arena's own number holds.
    GamePlay::BattleDefine::numBots(def.bots);
    // Done after Start(), so that each hero begins without buffs and free to walk and turn,
    // whatever the start of the world gave or blocked. A hero may have no buff component.
    for (int i = 0; i < HeroCount(); ++i)
    {
        if (Hero(i).buffComp != nullptr)
        {
            Hero(i).buffComp->ClearBuffs();
        }
        Hero(i).canWalk(true);
        Hero(i).canRotate(true);
    }
    // Last of all, so that the moving floors and furnaces begin with the heroes placed and the
    // world running.
    if (def.startLogic)
    {
        level.StartLogicObjects();
    }
}

ObjectsArena::~ObjectsArena()
{
    Teardown();
}

void ObjectsArena::Teardown()
{
    // Construction may have stopped at any point, so neither the level manager nor the world can
    // be taken for granted.
    if (GamePlay::LevelManager* level = GamePlay::LevelManager::Instance())
    {
        if (BattleManager::world() != nullptr)
        {
            // The battle is paused before its level is taken away, and the frame after the unload
            // lets the loop run once without it.
            BattleManager::world()->Pause();
        }
        level->UnloadCurrentLevel();
        host_.Loop().Frame();
    }
    // A refused level quits the match: its exit runs out first.
    for (int i = 0; i < 30 && BattleManager::instance()->gameState() != GamePlay::BattleState::None &&
                    BattleManager::instance()->gameState() != GamePlay::BattleState::Playing;
         ++i)
    {
        // Waits until the state is None or Playing, for at most 30 frames, so that a match that
        // never settles cannot hang the tests.
        host_.Loop().Frame();
    }
    // Twice: a slot's teardown may make another.
    host_.ClearSlots();
}

void ObjectsArena::Step(int steps)
{
    // Each step is one whole frame of the host's loop; zero or a negative number does nothing.
    for (int i = 0; i < steps; ++i)
    {
        host_.Loop().Frame();
    }
}

GamePlay::World::GameWorld& ObjectsArena::World() const
{
    return *BattleManager::world();
}

GamePlay::LevelManager& ObjectsArena::Level() const
{
    return *GamePlay::LevelManager::Instance();
}

GamePlay::MapObjectLevel& ObjectsArena::Map() const
{
    // Throws std::bad_cast if the current level is of another type.
    return dynamic_cast<GamePlay::MapObjectLevel&>(*Level().currentLevel.Get());
}

int ObjectsArena::HeroCount() const
{
    return static_cast<int>(World().playerControl->players.size());
}

GamePlay::Player& ObjectsArena::Hero(int index) const
{
    // An index out of range throws std::out_of_range, also a negative one, which becomes a huge
    // size_t. The cast to Player is not checked at run time.
    return static_cast<GamePlay::Player&>(
        *World().playerControl->players.at(static_cast<std::size_t>(index)));
}

hero_scenario::FakeSkillMgr& ObjectsArena::Skills(int index) const
{
    // Works because Make() gave each actor the fake manager; another kind would throw
    // std::bad_cast.
    return dynamic_cast<hero_scenario::FakeSkillMgr&>(*Hero(index).skillMrg);
}

void ObjectsArena::Place(int index, FixedVector2 at)
{
    GamePlay::Player& hero = Hero(index);
    hero.TS_Position(at);
    // The previous position moves as well, so the jump does not look like a walk from the old
    // point. The body and the physics transforms follow at once, so queries see the hero there
    // before the next step.
    hero.last_position = at;
    hero.SyncBody();
    World().Physics().SyncTransforms();
}

dm::engine::scene::GameObject* ObjectsArena::FindObject(const std::string& objectName) const
{
    return host_.Scene().Find(objectName);
}

std::string LevelText(const std::string& members, const std::string& colliders, const std::string& box)
{
    // The box is used twice, for the level's bounds and for the ground under it, so the floor
    // always fills the level. Colliders are joined on inside the array and members after it, which
    // is why both must begin with a comma; left empty, they give a bare floor. Nothing is checked
    // here: a malformed piece only shows up when the text is read.
    return R"({"format": "drakmoor-level", "version": 1, "name": "Objects",
               "level": {"box": {"size": )" +
           box + R"(}},
               "manager": {"floorLayers": ["Floor", "WetFloor", "MovingFloor"], "extinguishingLayers": ["Water"],
                           "obstacleLayer": ["Obstacle", "Wall"], "actorLayer": ["Actor"], "waterLayer": ["Water"],
                           "layerFloorLayers": ["Floor", "WetFloor", "MovingFloor"]},
               "colliders": [{"name": "Ground", "layer": "Floor", "size": )" +
           box + "}" + colliders + "]" + members + "}";
}

}  // namespace objects_test
