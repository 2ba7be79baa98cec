/*
 * Loads and caches behaviour trees, builds monsters from table rows, and drives them through each
 * battle step. A tree is read from a folder by name, parsed against the registered monster tasks
 * and kept, whether it loaded or was refused. Making a monster checks its rows first, then creates
 * the body and colliders, and finally runs the monster's own initialisation and setup. Each step
 * ticks the living monsters' trees, completes removals that waited for projectiles, and advances
 * the clock by one step. Both monster lists hold raw pointers, so a monster has to leave before it
 * is destroyed.
 */
#include "battle/ai/MonsterBattle.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterDamageCollider.h"
#include "battle/ai/MonsterDiscsInstall.h"
#include "battle/ai/MonsterDropMgr.h"
#include "battle/ai/MonsterServices.h"
#include "battle/ai/MonsterTasks.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContentFaults.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/level/LevelManager.h"
#include "battle/player/PlayerWorld.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleHooks.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace GamePlay
{

using dm::engine::physics::BodyType;

namespace
{

// The clock starts above 0: a stamp of 0 means "none recorded".
constexpr std::int64_t kClockEpochMs = 1000;

// The finite test is needed besides the comparison, because positive infinity is also greater than
// 0; NaN fails as well.
bool Positive(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

// MonsterServices.

MonsterServices::MonsterServices()
{
    // Tree passes this registry to the loader, so the tasks have to be in it before the first tree
    // is loaded.
    Treetask::Movement::RegisterMonsterTasks(registry);
}

MonsterServices& MonsterServices::Current()
{
    return GamePlay::InstalledSlot<MonsterServices>(GamePlay::BattleContext::Current());
}

// A refused tree is cached too, as a null asset with its error text. Later requests for that name
// return null at once, so the file is not read again and the fault is logged and noted a single
// time.
std::shared_ptr<const dm::engine::bt::TreeAsset> MonsterServices::Tree(std::string_view name)
{
    auto it = trees_.find(name);
    if (it == trees_.end())
    {
        Loaded loaded;
        dm::engine::bt::LoadError error;
        loaded.asset = dm::engine::bt::TreeLoader(registry, treeSource, {}, treeNames).Load(name, error);
        if (!loaded.asset)
        {
            loaded.error = error.Describe();
            BDebug::LogError("monster tree refused: " + loaded.error);
            ContentFaults::Note("behaviour tree refused: " + loaded.error);
        }
        it = trees_.emplace(std::string(name), std::move(loaded)).first;
    }
    return it->second.asset;
}

// An empty result does not prove that the tree loaded: a name that was never requested gives the
// same answer.
std::string MonsterServices::TreeError(std::string_view name) const
{
    const auto it = trees_.find(name);
    return it != trees_.end() ? it->second.error : std::string();
}

dm::engine::bt::TreeSource TreeFolder(std::string folder)
{
    return
        [root = std::filesystem::path(std::move(folder))](std::string_view name) -> std::optional<std::string>
    {
        // The name is tested before it is joined to the root, so a name that is not plain never
        // reaches the file system.
        if (!dm::engine::bt::IsPlainTreeName(name))
        {
            return std::nullopt;
        }
        const std::filesystem::path file = root / (std::string(name) + ".bytes");
        // Regular files only (a FIFO would hold the open for ever); one byte past the loader's limit is
        // enough for it to refuse the file, so a larger one is handed on as that and never read.
        const std::size_t cap = dm::engine::bt::LoadLimits{}.maxBytes + 1;
        dm::engine::text::FileRead read = dm::engine::text::ReadFile(file, cap);
        if (read.fault == dm::engine::text::FileFault::TooLarge)
        {
            return std::string(cap, ' ');
        }
        if (!read)
        {
            // The loader can only say the tree is not there; anything else at the path is told as it is.
            if (read.fault != dm::engine::text::FileFault::Missing)
            {
                BDebug::LogError("monster tree unreadable: " + read.error);
                ContentFaults::Note("behaviour tree unreadable: " + read.error);
            }
            return std::nullopt;
        }
        // The bytes are a member of a local, which a return does not move by itself; without the
        // explicit move the whole file would be copied.
        return std::move(read.bytes);
    };
}

// MonsterBattle.

MonsterBattle::MonsterBattle(BattleContext& context) : context_(context)
{
    monsters_.reserve(64);
}

MonsterBattle& MonsterBattle::Current()
{
    return BattleContext::Current().Slot<MonsterBattle>();
}

void MonsterBattle::Join(Monster& monster)
{
    if (std::find(monsters_.begin(), monsters_.end(), &monster) == monsters_.end())
    {
        monsters_.push_back(&monster);
    }
}

// During a walk the slots are only set to null, since erasing would shift the indices Step is
// using. With A, B and C listed, if A's tick makes B leave, C stays at index 2 and is still
// reached; erasing B would leave two entries under a loop counting to three.
void MonsterBattle::Leave(Monster& monster)
{
    for (Monster*& m : monsters_)
    {
        if (m == &monster)
        {
            m = nullptr;
            holes_ = true;
        }
    }
    for (Monster*& m : landing_)
    {
        if (m == &monster)
        {
            m = nullptr;
            holes_ = true;
        }
    }
    if (walking_ == 0)
    {
        std::erase(monsters_, nullptr);
        std::erase(landing_, nullptr);
        holes_ = false;
    }
}

void MonsterBattle::AwaitLanding(Monster& monster)
{
    if (std::find(landing_.begin(), landing_.end(), &monster) == landing_.end())
    {
        landing_.push_back(&monster);
    }
}

// Outside the Playing state nothing ticks, no waiting removal completes and the clock stands
// still.
void MonsterBattle::Step(float dt)
{
    if (!BattleManager::instance()->IsState(BattleState::Playing))
    {
        return;
    }
    // Tells Leave that a walk is in progress. Being a counter, it lets only the outermost walk
    // compact the lists.
    ++walking_;
    // Monsters joining during the walk (summons) first tick at the next step.
    const std::size_t count = monsters_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Read by index on every pass, because a Join made during a tick can reallocate the
        // vector, and a Leave can null a slot not yet visited.
        Monster* m = monsters_[i];
        if (m != nullptr && m->isAlive() && m->behaviorTree && m->behaviorTree->IsRunning())
        {
            m->behaviorTree->Tick(dt);
        }
    }
    // The size is read afresh on each pass, so a monster that began waiting during this step's
    // ticks is already checked here.
    for (std::size_t i = 0; i < landing_.size(); ++i)
    {
        if (Monster* m = landing_[i]; m != nullptr && m->CompletePendingEvaporation())
        {
            landing_[i] = nullptr;
            holes_ = true;
        }
    }
    --walking_;
    if (walking_ == 0 && holes_)
    {
        std::erase(monsters_, nullptr);
        std::erase(landing_, nullptr);
        holes_ = false;
    }
    // Counted last, so trees ticked in the very first step still read a clock of 1000 ms.
    ++steps_;
}

std::int64_t MonsterBattle::ClockMs() const
{
    // A step is worth 200/3 ms whatever dt was. Multiplying before dividing keeps the truncation
    // from adding up: steps 1, 2 and 3 give 1066, 1133 and 1200, whereas adding a rounded 66 each
    // time would reach only 1198.
    return kClockEpochMs + steps_ * 200 / 3;
}

dm::engine::fixmath::EngineRandom& MonsterBattle::Random()
{
    return context_.Stream(kMonsterTreeStream);
}

// Returns the text of the first fault found, or nothing when the rows are usable. The placement
// row comes first because it names the monster row.
std::optional<std::string> MonsterBattle::CheckRows(std::int32_t mapId)
{
    const MonsterMapCfg* place = CfgMgr::GetMonsterMapCfg(mapId);
    if (place == nullptr)
    {
        return "MonsterMap row " + std::to_string(mapId) + " is missing";
    }
    const MonsterCfg* row = CfgMgr::GetMonsterCfg(place->monsterId);
    if (row == nullptr)
    {
        return "MonsterMap row " + std::to_string(mapId) + ": monsterId " + std::to_string(place->monsterId) +
               " has no Monster row";
    }
    if (!Positive(place->scaleRate))
    {
        return "MonsterMap row " + std::to_string(mapId) + ": scaleRate is not a positive number";
    }
    if (!Positive(row->physicsRadius))
    {
        return "Monster row " + std::to_string(row->ID) + ": physicsRadius is not a positive number";
    }
    if (!dm::engine::bt::IsPlainTreeName(row->behaviorTree))
    {
        return "Monster row " + std::to_string(row->ID) + ": behaviorTree " +
               dm::engine::text::Printable(row->behaviorTree) + " is not a plain relative name";
    }
    return std::nullopt;
}

std::shared_ptr<Monster> MonsterBattle::Make(World::GameWorld& world, std::int32_t mapId, std::int32_t group,
                                             std::int32_t index, dm::engine::fixmath::FloatVector3 position,
                                             bool go) const
{
    if (const auto error = CheckRows(mapId))
    {
        BDebug::LogError("MonsterBattle: no monster (group " + std::to_string(group) + ", index " +
                         std::to_string(index) + "): " + *error);
        return nullptr;
    }
    // Both lookups are dereferenced untested, since CheckRows has just found the same rows.
    const MonsterMapCfg* place = CfgMgr::GetMonsterMapCfg(mapId);
    const MonsterCfg* row = CfgMgr::GetMonsterCfg(place->monsterId);
    auto made = std::make_shared<Monster>();
    Monster& m = *made;
    auto& physics = world.Physics();
    const HeroLayers& layers = PlayerWorld::Layers();
    // For example, a physicsRadius of 0.5 at scaleRate 2 gives 1.0, and a damage rate of 1.2 then
    // makes the damage collider 1.2.
    const float radius = row->physicsRadius * place->scaleRate;
    m.body = physics.CreateBody(
        {.type = BodyType::Kinematic, .position = {position.x, position.y}, .listener = &m});
    m.physicsCollider = physics.AddCollider(
        m.body, {.radius = radius, .layer = layers.actor, .tag = "Monster", .isTrigger = true});
    m.damageCollider = physics.AddCollider(m.body, {.radius = radius * monsterTemplate.damageRadiusRate,
                                                    .layer = layers.actorCollider,
                                                    .tag = "DamageCollider",
                                                    .isTrigger = true,
                                                    .enabled = false});
    if (!m.physicsCollider || !m.damageCollider)
    {
        BDebug::LogError("MonsterBattle: no monster for MonsterMap row " + std::to_string(mapId) +
                         ": its colliders could not be made");
        // The body holds a plain pointer to the monster as its listener, and the monster dies when
        // this function returns, so the body has to go first.
        physics.DestroyBody(m.body);
        return nullptr;
    }
    m.damageRadiusRate = monsterTemplate.damageRadiusRate;
    world.BindBehaviour(m.physicsCollider, &m);
    world.BindBehaviour(m.damageCollider, m.damageBehaviour.get());
    m.position(position);
    m.Init();
    m.Setup(mapId, group, index, go);
    // Taken after Setup, so that the last position and the body both match wherever the monster
    // stands once it is set up.
    m.last_position = m.TS_Position();
    m.SyncBody();
    return made;
}

}  // namespace GamePlay
