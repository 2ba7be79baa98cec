/*
 * Builds a small, repeatable battle for hero tests, with fakes in place of buffs, skills, the
 * match runner and effects. The constructor wires factories into the battle context, adds hero
 * data, makes the world, then adds walls, an optional level and grass from JSON before it places
 * the heroes and starts the match. That order matters, because each stage uses what the earlier
 * ones put in the context or the world. Tests then drive it with Step, Place and Script, and read
 * the outcome from hero state, the state hash or the text logs kept by the fakes.
 */
#include "tests/battle/player/scenario/HeroArena.h"

#include "engine/text/SafeJson.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/combat/CombatInstall.h"
#include "battle/combat/CombatServices.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/CombatParts.h"
#include "battle/entity/IGameobjectHelper.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelInstall.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjectFactories.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ScriptedInput.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hero_scenario
{

using GamePlay::BuffType;
using GamePlay::Player;

namespace
{

// Reads a whole JSON file as text; the name "discs" becomes folder/discs.json. The constructor
// also uses it for levels by passing another folder. A file that cannot be opened throws, so a
// mistyped name stops the test at once.
std::string ReadArena(const std::string& name, const char* folder = DM_HERO_ARENAS)
{
    const std::string path = std::string(folder) + "/" + name + ".json";
    std::ifstream in(path);
    if (!in)
    {
        throw std::runtime_error("HeroArena: no arena file " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The fakes.

FakeBuff* FakeBuffMgr::Find(BuffType type) const
{
    const auto it = buffs.find(type);
    return it == buffs.end() ? nullptr : it->second.get();
}

bool FakeBuffMgr::HasBuff(BuffType type) const
{
    return Find(type) != nullptr;
}

GamePlay::IBuff* FakeBuffMgr::GetBuff(BuffType type) const
{
    return Find(type);
}

// Goes through End, so removing a buff early has the same effects on the owner as letting it run
// out.
void FakeBuffMgr::RemoveBuff(BuffType type)
{
    End(type);
}

// Adding a type that is already held refreshes the same object: the time left is replaced, not
// summed, so 2 added to a buff with 0.5 left gives 2. Pointers handed out earlier stay valid
// through a refresh. The added list still gains an entry for each call, which lets a test see
// repeats.
GamePlay::IBuff* FakeBuffMgr::AddBuff(BuffType type, Fixed duration, GamePlay::Actor* caster, int,
                                      GamePlay::BuffParam data)
{
    added.emplace_back(type, duration);
    auto& slot = buffs[type];
    if (!slot)
    {
        slot = std::make_unique<FakeBuff>();
        slot->type = type;
    }
    slot->left = duration;
    slot->caster = caster;
    slot->param = std::move(data);
    // Stands in for the real lock on movement; End is its counterpart and must undo the same two
    // flags.
    if (type == BuffType::Immovable && owner != nullptr)
    {
        owner->canWalk(false);
        owner->canRotate(false);
    }
    return slot.get();
}

// Does nothing for a type that is not held, so the owner's flags are not touched twice. The buff
// is erased before the owner changes, so HasBuff is already false when the setters run.
void FakeBuffMgr::End(BuffType type)
{
    const auto it = buffs.find(type);
    if (it == buffs.end())
    {
        return;
    }
    buffs.erase(it);
    if (owner == nullptr)
    {
        return;
    }
    if (type == BuffType::Immovable)
    {
        owner->canWalk(true);
        owner->canRotate(true);
    }
    if (type == BuffType::Invlunerable)
    {
        // The flag belongs to Player and not to Actor, so an owner of another kind is passed over.
        if (auto* hero = dynamic_cast<Player*>(owner))
        {
            hero->justBecomeVulernable(true);
        }
    }
}

// Drops the buffs without End's effects on the owner. An owner held by Immovable stays locked
// until canWalk and canRotate are set again, as the arena's constructor does after calling this.
void FakeBuffMgr::ClearBuffs()
{
    buffs.clear();
}

void FakeBuffMgr::OnSimulate(Fixed dt)
{
    // Expired types are gathered first, because End erases from the map and would invalidate the
    // loop's iterator. A buff ends when its time reaches exactly zero: a duration of 1 with dt 0.5
    // ends in the second call.
    std::vector<BuffType> ending;
    for (auto& [type, buff] : buffs)
    {
        buff->left -= dt;
        if (buff->left <= Fixed::Zero())
        {
            ending.push_back(type);
        }
    }
    for (const BuffType type : ending)
    {
        End(type);
    }
}

// The skill is owned by owned, while list and byId hold plain pointers to it; moving the
// unique_ptr leaves the skill itself where it is. Giving the same type twice puts two entries in
// list, and byId then points to the later one.
void FakeSkillMgr::Give(PowerupType type)
{
    auto skill = std::make_unique<GamePlay::Skill>();
    skill->ID = static_cast<std::int32_t>(type);
    skill->abilityType = type;
    skill->isEnable = true;
    list.push_back(skill.get());
    byId[skill->ID] = skill.get();
    owned.push_back(std::move(skill));
}

// Works once for each time deathSave is set: the flag is cleared before the hero's HP becomes 1,
// so a second fatal hit gets false. lastStands keeps the number of saves for tests.
bool FakeSkillMgr::LastStand()
{
    if (!deathSave)
    {
        return false;
    }
    deathSave = false;
    ++lastStands;
    if (GamePlay::Actor* hero = m_player())
    {
        hero->HP(Fixed::One());
    }
    return true;
}

// Leaves both output values as they were when nothing is configured, so a caller must go by the
// result.
bool FakeSkillMgr::MultipleMelee(Fixed& meleeCount, Fixed& meleeTick) const
{
    if (!multipleMelee)
    {
        return false;
    }
    meleeCount = multipleMelee->first;
    meleeTick = multipleMelee->second;
    return true;
}

void ScenarioRunner::OnPlayerDeath(GamePlay::Actor& player)
{
    log.push_back("death " + std::to_string(player.guid));
}

// The log puts the attacker first, the reverse of the parameters: "kill 101 102" means 101 killed
// 102.
void ScenarioRunner::AddPlayerKill(GamePlay::Actor& dead, GamePlay::Actor& attacker)
{
    log.push_back("kill " + std::to_string(attacker.guid) + " " + std::to_string(dead.guid));
}

void ScenarioRunner::AddPlayerSuicide(GamePlay::Actor& player)
{
    log.push_back("suicide " + std::to_string(player.guid));
}

// Stamps the line with the frame current at the time of the call, read through the pointer that
// Appear sets. Without a frame pointer the stamp is 0; without a log the line is dropped.
void RecordingAppear::Log(const std::string& line) const
{
    if (log != nullptr)
    {
        log->push_back(std::to_string(frame != nullptr ? *frame : 0) + " " + line);
    }
}

int RecordingEffects::sounds(int id) const
{
    return count("sound " + std::to_string(id));
}

int RecordingEffects::count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& line : log)
    {
        // rfind with position 0 can match at the start only, so this is a prefix test: "damage"
        // counts the damage lines whatever type and amount follow.
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// Handles are a running number, returned but not written to the log. A later "stop pfx" line
// carries the handle, so a test that needs to match the two must keep the returned value.
GamePlay::EffectHandle RecordingEffects::PlayPFX(GamePlay::PFXType type, dm::engine::fixmath::FloatVector3,
                                                 dm::engine::scene::Color, const GamePlay::Entity*, float)
{
    log.push_back("pfx " + std::to_string(static_cast<int>(type)));
    return ++next_;
}

void RecordingEffects::StopPFXAndRecycle(GamePlay::EffectHandle effect)
{
    log.push_back("stop pfx " + std::to_string(effect));
}

void RecordingEffects::SpawnSplatDecal(dm::engine::fixmath::FloatVector3, GamePlay::MovingFloor*)
{
    log.push_back("splat");
}

// std::to_string writes six decimals, so an intensity of 0.5 and a duration of 0.2 give "shake
// 0.500000 0.200000". Expected strings in tests need the same form.
void RecordingEffects::CameraShake(float intensity, float duration)
{
    log.push_back("shake " + std::to_string(intensity) + " " + std::to_string(duration));
}

void RecordingEffects::PlayImpactLine(dm::engine::fixmath::FloatVector3 at, float angle)
{
    log.push_back("impact " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                  std::to_string(angle));
}

void RecordingEffects::Play3DSound(int audioId, const GamePlay::Entity&)
{
    log.push_back("sound " + std::to_string(audioId));
}

// Writes the parameters in the order given, as "track action key=value key=value". The views are
// copied into the line, so the log does not depend on the caller's strings.
void RecordingEffects::TrackPlayerAction(std::string_view action,
                                         std::span<const GamePlay::TrackParam> params)
{
    std::string line = "track " + std::string(action);
    for (const GamePlay::TrackParam& p : params)
    {
        line += " " + std::string(p.key) + "=" + std::string(p.value);
    }
    log.push_back(line);
}

// Both actors are left out of the line, so damage entries cannot be told apart by who dealt or
// took them.
void RecordingEffects::TrackDamage(const GamePlay::Actor&, const GamePlay::Actor*, std::string_view hitType,
                                   Fixed damage)
{
    log.push_back("damage " + std::string(hitType) + " " + std::to_string(damage.ToFloat()));
}

void RecordingEffects::SetCameraTargetInfluence(const GamePlay::Entity&, float influence, float duration)
{
    log.push_back("camera " + std::to_string(influence) + " " + std::to_string(duration));
}

// The arena.

class HeroArena::Grass : public GamePlay::World::ITussockyPlant
{
public:
    bool isTransparent() const override { return transparent_; }
    void isTransparent(bool value) override { transparent_ = value; }
    void CheckTransparent() override {}

private:
    bool transparent_ = false;
};

// The least data the heroes need; each row lists its cells in the order of the columns. Character
// 1 points to disc 1, which has an Equipment row, while character 2 points to disc 77, which has
// none. Both have a CharacterLv row for level 1 only, and the last table has columns but no rows.
std::vector<dm::tables::TableDraft> HeroArena::HeroTables()
{
    using dm::tables::TableDraft;
    TableDraft characters{"Character", {{"ID", 1}, {"defaultDiscID", 1}}, 0, {}};
    characters.rows = {{std::int32_t{1}, std::int32_t{1}}, {std::int32_t{2}, std::int32_t{77}}};
    TableDraft levels{"CharacterLv", {{"ID", 1}, {"heroId", 1}, {"lv", 1}}, 2, {}};
    levels.rows = {{std::int32_t{1001}, std::int32_t{1}, std::int32_t{1}},
                   {std::int32_t{2001}, std::int32_t{2}, std::int32_t{1}}};
    TableDraft discs{"Equipment", {{"ID", 1}, {"colliderRadius", 5}}, 0, {}};
    discs.rows = {{std::int32_t{1}, 0.5f}};
    const TableDraft reluctance{"AISetStateChangeReluctance", {{"ID", 1}}, 0, {}};
    return {characters, levels, discs, reluctance};
}

// Replaces the loaded tables and sets shared config values, so it has to finish before arenas run
// on other threads. The drafts are written to a blob and read back through TableMgrMain, which
// uses the ordinary loading path; a failure at either end throws.
void HeroArena::LoadTables()
{
    CfgMgrTestPeer::Clear();
    std::vector<dm::tables::TableDraft> tables = HeroTables();
    tables.push_back({"SkillSeries", {{"ID", 1}}, 0, {}});
    std::vector<std::uint8_t> blob;
    if (!dm::tables::BlobWriter::Write(tables, blob).ok() || !TableMgrMain::LoadTable(blob).ok())
    {
        throw std::runtime_error("HeroArena: the hero tables did not load");
    }
    // Built now, so arenas on other threads only read the caches.
    CfgMgr::GetCharacterCfgDic();
    CfgMgr::GetCharacterLvCfgDic();
    CfgMgr::GetEquipmentCfgDic();
    // These values are written directly and not through a table. A test that changes one must
    // restore it, or later tests run with the changed value.
    ConstCfgValues& c = ConstCfgTestPeer::Values();
    c.reviveDuration = 1.0f;
    c.revivedHpRatio = 0.5f;
    c.bloodReturnTime = 1.0f;
    c.spConsumeValue = 1.5f;
    c.spConsumeDuration = 1.0f;
    c.SpawnInInvulnerabilityTime = 1.5f;
    c.acceleratingMoveRato = 1.5f;
    c.characterCollider = true;
    c.teammateDiscCollider = false;
    c.AttkeInvisibleDelay = 1.0f;
    c.multiDiscThrowDuration = 0.3f;
}

std::map<std::int32_t, float> HeroArena::StandardPropertys()
{
    return GamePlay::StandardHeroPropertys();
}

HeroArena::HeroArena(const HeroArenaDef& def) : host_({.seed = def.seed})
{
    GamePlay::BattleContext& context = host_.Context();
    GamePlay::RegisterPlayerFactories(context);
    auto& factories = context.Slot<GamePlay::World::BattleFactories>();
    factories.runner = [](GamePlay::World::GameWorld&, GamePlay::RunnerKind)
    { return std::make_shared<ScenarioRunner>(); };
    // A reference, so the assignments below act on the context's own slot. The skill factory is
    // set after InstallCombat and therefore holds with or without real combat, while the fake
    // buffs are used only without it.
    auto& parts = context.Slot<GamePlay::CombatParts>();
    if (def.combat)
    {
        GamePlay::InstallCombat(context);
    }
    else
    {
        parts.addBuffMgr = [](GamePlay::Actor& actor)
        {
            auto buffs = GamePlay::IGameobjectHelper::AddBComp<FakeBuffMgr>(actor);
            buffs->owner = &actor;
            actor.buffComp = buffs.get();
        };
    }
    parts.addSkillMgr = [](GamePlay::Actor& actor)
    {
        auto skills = GamePlay::IGameobjectHelper::AddBComp<FakeSkillMgr>(actor);
        skills->BindPlayer(&actor);
        actor.skillMrg = skills.get();
    };
    context.Slot<GamePlay::PlayerEffects>().effects = &effects;
    // The caller's hook runs after the fakes are in place, so it can replace them, and before the
    // heroes and the world exist.
    if (def.install)
    {
        def.install(context);
    }

    GamePlay::BattleDefine::SetMatch(def.match);
    GamePlay::BattleDefine::IsTeam(def.teams);
    PlayerInfos::RoleID(kFirstGuid);
    for (int i = 0; i < def.heroes; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        auto data = GamePlay::Scenario::AddStandInHero(
            context, {.guid = kFirstGuid + i,
                      .team = def.teams ? 1 + i % 2 : 0,
                      .type = def.bots && i > 0 ? 1 : 0,
                      .model = at < def.models.size() ? def.models[at] : 1,
                      .level = at < def.levels.size() ? def.levels[at] : 1});
        for (const auto& [type, value] : def.propertys)
        {
            data->propertys[static_cast<std::int32_t>(type)] = value;
        }
    }
    GamePlay::World::GameWorld& world = host_.MakeWorld("HeroArena");
    const GamePlay::HeroLayers& layers = GamePlay::PlayerWorld::Layers();
    world.Actors().actorLayer = 1u << layers.actor;
    // Masks have one bit per layer number, and obstacles cover two layers: numbers 3 and 5 would
    // give 8 | 32 = 40.
    world.Actors().obstacleLayer = (1u << layers.obstacle) | (1u << layers.wall);

    dm::engine::text::JsonError error;
    const auto arena = dm::engine::text::ParseJson(ReadArena(def.arena), error);
    if (!arena)
    {
        throw std::runtime_error("HeroArena: arena " + def.arena + ": " + error.message);
    }
    for (const auto& wall : arena->at("walls"))
    {
        const auto body = world.Physics().CreateBody(
            {.position = {wall.at("at")[0].get<float>(), wall.at("at")[1].get<float>()}});
        // A wall without a layer counts as "Wall". Any name other than "Obstacle" lands on the
        // wall layer, but the tag keeps the name as written in the file.
        const std::string layer = wall.value("layer", std::string("Wall"));
        world.Physics().AddCollider(
            body, {.shape = dm::engine::physics::ShapeKind::Box,
                   .size = {wall.at("size")[0].get<float>(), wall.at("size")[1].get<float>()},
                   .layer = layer == "Obstacle" ? layers.obstacle : layers.wall,
                   .tag = layer});
    }
    if (!def.level.empty())
    {
        auto& objects = context.Slot<GamePlay::LevelObjectFactories>();
        // The object factories must be in the slot before the level is loaded, since loading is
        // what may call them.
        objects.interactiveObstacle = def.interactiveObstacle;
        objects.movingFloor = def.movingFloor;
        GamePlay::LevelManager* levels = GamePlay::InstallLevel(context, &host_.Scene());
        GamePlay::LevelError levelError;
        const auto file =
            GamePlay::ReadLevelFile(ReadArena(def.level, DM_HERO_LEVELS), def.level + ".json", levelError);
        if (!file || !levels->LoadLevelFile(*file, file->name, def.level + ".json"))
        {
            // Two sources of error: a file that could not be read leaves its reason in levelError,
            // one that was read but not loaded leaves it with the manager.
            throw std::runtime_error("HeroArena: level " + def.level + ": " +
                                     (file ? levels->lastError()->ToString() : levelError.ToString()));
        }
        host_.Loop().Coroutines().Start(levels->IE_InitCurrentLevel(), levels);
    }
    const int plantLayer = GamePlay::LayerNumber(world.Physics(), "Plant");
    world.Actors().plantLayer = 1u << plantLayer;
    // Shared between this constructor and the lookup below, which outlives it. The lookup
    // therefore sees the patches added afterwards, and answers null for a collider that is not
    // grass.
    auto plants = std::make_shared<std::map<dm::engine::physics::ColliderHandle, Grass*>>();
    context.Slot<GamePlay::World::BattleFactories>().plantOf =
        [plants](dm::engine::physics::ColliderHandle c) -> GamePlay::World::ITussockyPlant*
    {
        const auto it = plants->find(c);
        return it == plants->end() ? nullptr : it->second;
    };
    for (const auto& patch : arena->value("grass", nlohmann::json::array()))
    {
        // Held by unique_ptr, so the plain pointers in the map stay valid while the vector grows.
        grass_.push_back(std::make_unique<Grass>());
        const auto body = world.Physics().CreateBody(
            {.position = {patch.at("at")[0].get<float>(), patch.at("at")[1].get<float>()}});
        const auto c = world.Physics().AddCollider(
            body, {.shape = dm::engine::physics::ShapeKind::Box,
                   .size = {patch.at("size")[0].get<float>(), patch.at("size")[1].get<float>()},
                   .layer = plantLayer,
                   .isTrigger = true});
        (*plants)[c] = grass_.back().get();
    }
    std::vector<FixedVector2> spawns;
    for (const auto& s : arena->at("spawns"))
    {
        spawns.push_back({Fixed::FromFloat(s[0].get<float>()), Fixed::FromFloat(s[1].get<float>())});
    }
    for (int i = 0; i < HeroCount(); ++i)
    {
        Player& hero = Hero(i);
        GamePlay::BattleUtil::ResetPlayer(hero);
        // Placed after the reset, so the spawn position is the one that stands. Spawns are reused
        // in turn: with two, heroes 0, 1, 2 get spawns 0, 1, 0. The arena file must list at least
        // one, because the count is the divisor.
        Place(i, spawns[static_cast<std::size_t>(i) % spawns.size()]);
    }
    world.Physics().SyncTransforms();
    world.Ready(0, 15);
    world.Start(0);
    // Starts the heroes free to act, without buffs picked up during the match start. Movement is
    // unlocked by hand because clearing the fake buffs does not do it.
    if (def.ready)
    {
        for (int i = 0; i < HeroCount(); ++i)
        {
            Hero(i).buffComp->ClearBuffs();
            Hero(i).canWalk(true);
            Hero(i).canRotate(true);
        }
    }
}

HeroArena::~HeroArena()
{
    // The level's bodies, and those of objects a test placed in the scene, go while the world's
    // physics is still there.
    if (GamePlay::LevelManager* manager = GamePlay::LevelManager::Instance())
    {
        manager->UnloadCurrentLevel();
        manager->ReleasePhysics();
    }
    // Done in the destructor's body, while members such as effects, which a slot points to, still
    // exist.
    host_.ClearSlots();
}

void HeroArena::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        // Read before the frame runs, so lines logged during a step carry the number of the frame
        // being simulated and not the next one.
        frame_ = World().frame();
        host_.Frames();
    }
}

// Gives the hero a recording view that writes to the arena's common log. The arena keeps a shared
// pointer to each view, so the returned reference stays valid even after a second call gives the
// hero another one.
RecordingAppear& HeroArena::Appear(int index)
{
    auto view = std::make_shared<RecordingAppear>();
    view->log = &appearLog;
    view->frame = &frame_;
    Hero(index).mAppear(view);
    appears_.push_back(view);
    return *view;
}

std::uint64_t HeroArena::Hash() const
{
    return World().StateHash();
}

// Asks BattleManager for the current world on each call, so it and the accessors built on it work
// only once the constructor has made the world.
GamePlay::World::GameWorld& HeroArena::World() const
{
    return *BattleManager::world();
}

int HeroArena::HeroCount() const
{
    return static_cast<int>(World().playerControl->players.size());
}

Player& HeroArena::Hero(int index) const
{
    return static_cast<Player&>(*World().playerControl->players.at(static_cast<std::size_t>(index)));
}

// The cast is unchecked: valid only while the hero's buffs come from the fake factory, so not in
// an arena built with combat on. Skills and Runner use dynamic_cast and throw on a mismatch.
FakeBuffMgr& HeroArena::Buffs(int index) const
{
    return static_cast<FakeBuffMgr&>(*Hero(index).buffComp);
}

FakeSkillMgr& HeroArena::Skills(int index) const
{
    return dynamic_cast<FakeSkillMgr&>(*Hero(index).skillMrg);
}

ScenarioRunner& HeroArena::Runner() const
{
    return dynamic_cast<ScenarioRunner&>(*World().matchRunner);
}

GamePlay::ScriptedInput& HeroArena::Input()
{
    return host_.Context().Slot<GamePlay::ScriptedInput>();
}

void HeroArena::Place(int index, FixedVector2 at)
{
    Player& hero = Hero(index);
    hero.TS_Position(at);
    // Moved along with the position, so the jump leaves no distance between the two that could
    // pass for travel. Syncing the body and then the physics lets queries see the hero at the new
    // place before the next step.
    hero.last_position = at;
    hero.SyncBody();
    World().Physics().SyncTransforms();
}

// Attaches by guid, not by index, and drops the Player argument, so a script decides from the
// frame number and what it captured.
void HeroArena::Script(int index,
                       std::function<std::optional<GamePlay::InputData>(std::int32_t frame)> script)
{
    Input().Attach(Hero(index).guid,
                   [script = std::move(script)](std::int32_t frame, Player&) { return script(frame); });
}

// Starts from a default InputData, so fill has to name only the fields that differ. An empty
// function throws std::bad_function_call.
GamePlay::InputData Frame(std::function<void(GamePlay::InputData&)> fill)
{
    GamePlay::InputData d;
    fill(d);
    return d;
}

}  // namespace hero_scenario
