/*
 * Loads an arena from a level file into the battle's world and physics, steps it each frame and
 * answers questions about bounds and graphs. IE_LoadLevel maps a scene name to a file, reads it
 * through a cache and passes it to LoadLevelFile, which drops the old arena, builds the new one
 * and copies the file's masks and box into state the actors and BattleUtil share.
 * IE_InitCurrentLevel comes after it, since it needs the Level the load found. A failed load goes
 * through Fail, which keeps the error and quits the match; reload and unload both tear down
 * through DropArena.
 */
#include "battle/level/LevelManager.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"

#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/BoundaryMgr.h"
#include "battle/level/DropCellMgr.h"
#include "battle/level/LevelBoundaryLine.h"
#include "battle/level/LevelBuilder.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelServices.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace GamePlay
{

// Content may come from a download: a name never reaches outside the level folder.
bool LevelFileName(std::string_view sceneName, std::string& out)
{
    // The whole name is checked although just its last part is used: "a/../b" is refused, while
    // "arenas/Ice_2" gives "Ice_2.json".
    if (sceneName.find("..") != std::string_view::npos || sceneName.find('\\') != std::string_view::npos)
    {
        return false;
    }
    const std::size_t slash = sceneName.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? sceneName : sceneName.substr(slash + 1);
    // A name that ends in a slash leaves an empty last part and is refused here, as an empty name
    // is.
    if (last.empty() || last.size() > LevelLimits::kMaxNameLength)
    {
        return false;
    }
    for (const char c : last)
    {
        // Explicit ASCII ranges keep the answer independent of the locale. A dot is refused too,
        // so the only extension is the one added below.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain)
        {
            return false;
        }
    }
    // Written on success alone: a refused name leaves the caller's string as it was.
    out = std::string(last) + ".json";
    return true;
}

LevelManager::~LevelManager()
{
    Unregister();
}

void LevelManager::Unregister()
{
    // The slot is cleared only while it still names this manager. registration_ ends null, so the
    // destructor's call after OnDestroy does nothing.
    if (registration_ != nullptr && registration_->manager == this)
    {
        registration_->manager = nullptr;
    }
    registration_ = nullptr;
}

dm::engine::physics::PhysicsWorld* LevelManager::Physics() const
{
    if (physics_ != nullptr)
    {
        return physics_;
    }
    // No world was set on the manager, so the actors' world is used. Callers must expect null when
    // neither exists.
    const ActorContext* context = Actor::Context();
    return context != nullptr && context->physics != nullptr ? &context->physics->World() : nullptr;
}

void LevelManager::Awake()
{
    Registration& registration = BattleContext::Current().Slot<Registration>();
    // A manager that held the slot before loses its link back, so its own later Unregister cannot
    // touch the entry that now names this one.
    if (registration.manager != nullptr && registration.manager != this)
    {
        registration.manager->registration_ = nullptr;
    }
    registration.manager = this;
    registration_ = &registration;
    dm::engine::scene::World& world = GetWorld();
    // A boundary assigned before Awake is kept. One made here is a child of the manager, so it
    // moves with the manager's transform.
    if (levelBoundary == nullptr)
    {
        dm::engine::scene::GameObject& go =
            world.CreateGameObject({.name = "LevelBoundary", .parent = &GetTransform()});
        levelBoundary = &go.AddComponent<LevelCollider>();
        levelBoundary->layerName = "Default";
    }
    if (levelBoundaryLine == nullptr)
    {
        dm::engine::scene::GameObject& go =
            world.CreateGameObject({.name = "LevelBoundaryLine", .parent = &GetTransform()});
        levelBoundaryLine = &go.AddComponent<LevelBoundaryLine>();
    }
}

void LevelManager::Start()
{
    // An empty name is what IE_LoadLevel and the unload routine read as "no arena to unload".
    currentScene.clear();
}

void LevelManager::OnDestroy()
{
    Unregister();
}

// Returns false in every case, so a loader can log, keep the error, end the match and leave in one
// statement. The error stays set until a later LoadLevelFile succeeds.
bool LevelManager::Fail(LevelError error)
{
    BDebug::LogError("level load failed: " + error.ToString());
    lastError_ = std::move(error);
    LevelServices::Current().QuitMatch();
    return false;
}

bool LevelManager::LoadLevelFile(const LevelFile& file, std::string sceneName, std::string_view fileName)
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr)
    {
        return Fail({std::string(fileName), {}, "no physics world to load the arena into"});
    }
    // The old arena goes before the new one is built, so a failed build does not bring it back.
    // This also resets currentFile_, so `file` must not be the object currentFile() points to.
    DropArena();
    LevelError error;
    const auto built = BuildLevel(GetWorld(), *physics, file, sceneName, fileName, error,
                                  BattleContext::Current().FindSlot<LevelObjectFactories>());
    if (!built)
    {
        return Fail(std::move(error));
    }
    lastError_.reset();
    currentScene = sceneName;
    currentSceneHandle_ = built->scene;
    // A full copy: the caller's file may go once this returns, and currentFile() stays valid until
    // the next DropArena.
    currentFile_ = file;
    currentLevel = GetWorld().FindObjectOfType<Level>();

    // The battle scene's values come with the level file here.
    const LevelManagerDef& m = file.manager;
    // Names become bits through this physics world's own layer table, so the masks hold for that
    // world.
    floorLayers = LayerMaskOf(*physics, m.floorLayers);
    extinguishingLayers = LayerMaskOf(*physics, m.extinguishingLayers);
    spawnAvoidLayersClose = LayerMaskOf(*physics, m.spawnAvoidLayersClose);
    spawnAvoidLayersFar = LayerMaskOf(*physics, m.spawnAvoidLayersFar);
    numEnemies = m.numEnemies;
    layerSettings = {LayerMaskOf(*physics, m.obstacleLayer), LayerMaskOf(*physics, m.actorLayer),
                     LayerMaskOf(*physics, m.waterLayer), LayerMaskOf(*physics, m.layerFloorLayers)};
    shrinkCurve = m.shrinkCurve;
    // The actors' layer settings follow the level when it names them.
    if (ActorContext* actors = Actor::Context())
    {
        // A zero mask means the file gave no usable layer; the actors then keep the mask they had
        // instead of matching nothing.
        if (layerSettings.obstacleLayer != 0)
        {
            actors->obstacleLayer = layerSettings.obstacleLayer;
        }
        if (layerSettings.actorLayer != 0)
        {
            actors->actorLayer = layerSettings.actorLayer;
        }
        if (layerSettings.waterLayer != 0)
        {
            actors->waterLayer = layerSettings.waterLayer;
        }
        // The number has to be checked before the shift, as LayerNumber gives -1 for an unknown
        // name. With the standard number 20 the mask is 1 << 20.
        if (const int plant = LayerNumber(*physics, "Plant"); plant >= 0)
        {
            actors->plantLayer = dm::engine::physics::LayerMask{1} << plant;
        }
    }
    BattleUtil::levelLayers() = {floorLayers, extinguishingLayers, spawnAvoidLayersClose,
                                 spawnAvoidLayersFar};
    // The box size is multiplied by the level's scale: 20 by 10 at a scale of 1.5 is kept as 30 by
    // 15.
    const FloatVector2 scale = file.level.scale;
    BattleUtil::levelBox() = {{file.level.box.size.x * scale.x, file.level.box.size.y * scale.y},
                              file.level.box.offset};
    return true;
}

std::shared_ptr<const LevelFile> LevelManager::ReadLevel(const std::string& fileName, LevelError& error)
{
    // The full path is the key, so the same file name under a changed levelFolder is read anew.
    std::string path = (levelFolder / fileName).string();
    if (const auto found = readLevels_.find(path); found != readLevels_.end())
    {
        return found->second;
    }
    // Only a file that was read and parsed enters the cache; after a failure the next call goes to
    // the disk again.
    auto file = ReadLevelFileFromDisk(path, error);
    if (!file)
    {
        return nullptr;
    }
    auto kept = std::make_shared<const LevelFile>(std::move(*file));
    readLevels_.emplace(std::move(path), kept);
    return kept;
}

// The name is taken by value because the routine can sleep for a frame during the unload, when a
// caller's string might be gone.
dm::engine::loop::Routine LevelManager::IE_LoadLevel(std::string sceneName)
{
    if (sceneName.empty())
    {
        BDebug::LogWarning("LevelManager.Instance.matchPlaylist has nothing in it!");
        LevelServices::Current().QuitMatch();
        co_return;
    }
    // Stays false across the unload's wait and turns true at the end even when the load failed;
    // lastError() tells the two apart.
    nextLevelLoaded = false;
    if (!currentScene.empty())
    {
        co_await IE_UnloadCurrentLevelAsync();
    }
    // Set after the unload, which clears it. LoadLevelFile sets it again on success.
    currentScene = sceneName;
    loadProgress_ = 0.0f;
    std::string fileName;
    if (!LevelFileName(sceneName, fileName))
    {
        Fail({sceneName, {}, "not a level name (letters, digits, '_' and '-' only)"});
    }
    else
    {
        const std::string path = (levelFolder / fileName).string();
        LevelError error;
        if (const auto file = ReadLevel(fileName, error))
        {
            LoadLevelFile(*file, sceneName, path);
        }
        else
        {
            Fail(std::move(error));
        }
    }
    // A success resets the error and each failure sets it, so an error found here belongs to this
    // load, not to an earlier one. Clearing the name keeps the next load from waiting on an unload
    // of an arena that never came.
    if (lastError_)
    {
        currentScene.clear();
    }
    // The scene-loaded callback: the first Level among the open scenes.
    currentLevel = GetWorld().FindObjectOfType<Level>();
    nextLevelLoaded = true;
    loadProgress_ = 1.0f;
    while (loadProgress_ < 0.99f)
    {
        co_await dm::engine::loop::WaitFrame();
    }
}

// Contains no wait, so once resumed it runs through to its end. It must follow a load, as the
// Level it works on comes from there.
dm::engine::loop::Routine LevelManager::IE_InitCurrentLevel()
{
    Level* level = currentLevel.Get();
    if (level == nullptr)
    {
        // Without the arena's root there is nothing to fight in: the match ends instead of stepping on.
        Fail({currentScene, {}, "the arena has no Level component"});
        co_return;
    }
    level->Init();
    // A request left from before is dropped: the graph it was made for is replaced two steps
    // below.
    recreatePathsNextOpportunity = false;
    BoundaryMgr::Instance().InitLevel();
    LoadPathfindingGraph();
    if (dm::engine::physics::PhysicsWorld* physics = Physics())
    {
        DropCellMgr::Instance().Setup(*physics);
    }
    co_return;
}

dm::engine::loop::Routine LevelManager::IE_UnloadCurrentLevelAsync()
{
    if (currentScene.empty())
    {
        co_return;
    }
    DropArena();
    // The arena is already dropped during this wait, but currentScene still names it; code that
    // runs in this frame has to look at currentLevel instead.
    co_await dm::engine::loop::WaitFrame();
    currentScene.clear();
}

void LevelManager::DropArena()
{
    // Handle 0 stands for no scene, and it is set back to 0 after the unload, so a repeated call
    // does not unload twice.
    if (currentSceneHandle_ != 0)
    {
        GetWorld().UnloadScene(currentSceneHandle_);
        currentSceneHandle_ = 0;
    }
    pathfinder.ClearGraphs();
    // The kept node refs point into the graphs just cleared. Resetting the list, not merely
    // emptying it, makes the next relink start fresh without removing links from nodes that are
    // gone.
    teleportalNodeLinks.reset();
    teleportalRelink.steady = false;
    currentLevel = {};
    currentFile_.reset();
}

void LevelManager::UnloadCurrentLevel()
{
    if (runner_ != nullptr)
    {
        runner_->Start(IE_UnloadCurrentLevelAsync(), this);
        return;
    }
    // Without a runner the unload happens now (the frame wait is moot).
    DropArena();
    // LoadLevelFile leaves the name alone when it fails, and so does DropArena, so each unload
    // path clears it itself.
    currentScene.clear();
}

void LevelManager::StartLogicObjects()
{
    Level* level = currentLevel.Get();
    if (level == nullptr)
    {
        return;
    }
    // Entries of both lists are used without a null check, so the level must hold valid pointers
    // here.
    for (MovingFloor* floor : level->allMovingFloors)
    {
        floor->BeginMoving();
    }
    for (EnergyFurnace* furnace : level->allEnergyFurnace)
    {
        furnace->Setup();
    }
}

void LevelManager::Dispose()
{
    if (runner_ != nullptr)
    {
        // Stopping comes first: UnloadCurrentLevel may start its own routine on the same runner
        // under this owner, and a later StopAll would end that one too.
        runner_->StopAll(*this);
    }
    UnloadCurrentLevel();
}

void LevelManager::ReleasePhysics()
{
    dm::engine::physics::PhysicsWorld* physics = Physics();
    if (physics == nullptr)
    {
        return;
    }
    for (LevelCollider* collider : GetWorld().FindObjectsOfType<LevelCollider>(true))
    {
        // Colliders of another world, or of none, keep what they have; only bodies in the
        // departing world are let go.
        if (collider->Physics() == physics)
        {
            collider->Release();
        }
    }
    pathfinder.SetPhysics(nullptr);
    // Just a world given through SetPhysics is forgotten. One reached through the actors' context
    // belongs to them, and Physics() returns it for as long as the context names it.
    if (physics_ == physics)
    {
        physics_ = nullptr;
    }
}

void LevelManager::Update()
{
    // Comes before the check below, which rebuilds paths only when no graph update is queued.
    // Otherwise bots would plan on a graph that is about to change, so the request waits for a
    // later frame.
    pathfinder.Update();
    LevelServices& services = LevelServices::Current();
    if (services.IsPlaying() && recreatePathsNextOpportunity && !pathfinder.IsAnyGraphUpdateQueued())
    {
        RecreatePaths();
        recreatePathsNextOpportunity = false;
    }
    BoundaryMgr::Instance().AttemptShrinkingBoundary(GetWorld().Time().deltaTime);
    if (Level* level = currentLevel.Get(); level != nullptr && services.IsPlaying() && level->isFallingApart)
    {
        const int standing = services.OpponentsLeftStanding();
        // With one opponent or none left standing the level stops falling apart; two or more keep
        // it going.
        if (standing < 2)
        {
            level->isFallingApart = false;
        }
    }
}

namespace
{

// A link without a turn or a scale. The identity and the unit scale bit for bit are the usual case and
// pass on a few integer compares; other bits (a zero of the other sign) go on to the float compares.
bool PlainLink(const dm::engine::scene::Transform& link)
{
    static constexpr dm::engine::scene::Quaternion kTurn = dm::engine::scene::Quaternion::Identity();
    static constexpr dm::engine::scene::Vector3 kScale = dm::engine::scene::Vector3::One();
    const dm::engine::scene::Quaternion turn = link.LocalRotation();
    const dm::engine::scene::Vector3 scale = link.LocalScale();
    if (std::memcmp(&turn, &kTurn, sizeof turn) == 0 && std::memcmp(&scale, &kScale, sizeof scale) == 0)
    {
        return true;
    }
    // A NaN in the turn or the scale equals nothing, so such a link is not plain and takes the
    // full inverse.
    return turn == kTurn && scale == kScale;
}

// A point in the boundary's own frame. Along a chain without turns or scales the inverse transform is
// the positions taken off, root first: a turn by the identity and a scale by one give back the same
// finite numbers (a zero's sign aside, which no comparison sees), so only a turned or scaled chain pays
// for the whole inverse.
dm::engine::scene::Vector3 BoundaryLocal(const dm::engine::scene::Transform& boundary,
                                         dm::engine::scene::Vector3 world)
{
    constexpr std::size_t kDeepest = 8;
    std::array<const dm::engine::scene::Transform*, kDeepest> chain{};
    std::size_t depth = 0;
    for (const dm::engine::scene::Transform* at = &boundary; at != nullptr; at = at->Parent())
    {
        // Eight links fit; a ninth falls back to the full inverse, which gives the same point at a
        // higher cost.
        if (depth == kDeepest || !PlainLink(*at))
        {
            return boundary.InverseTransformPoint(world);
        }
        chain[depth++] = at;
    }
    dm::engine::scene::Vector3 p = world;
    // The chain was filled from the boundary up, so taking it from the end starts at the root.
    // With the root at (10, 0) and the boundary at (2, 1), the world point (15, 4) becomes (5, 4),
    // then (3, 3).
    while (depth > 0)
    {
        p = p - chain[--depth]->LocalPosition();
    }
    return p;
}

}  // namespace

bool LevelManager::IsInBounds(dm::engine::fixmath::FixedVector2 point) const
{
    // Without a level or a boundary, or with the shrinking boundary switched off, each point
    // counts as inside.
    if (!currentLevel || levelBoundary == nullptr || !BoundaryMgr::Instance().enableSkinkBoundary())
    {
        return true;
    }
    const dm::engine::scene::Vector3 local =
        BoundaryLocal(levelBoundary->GetTransform(), {point.x.ToFloat(), point.y.ToFloat(), 0.0f});
    const float x = local.x - levelBoundary->offset.x;
    const float y = local.y - levelBoundary->offset.y;
    const FloatVector2 size = levelBoundary->size;
    // The comparisons are strict, so the edge itself is outside: in a box 20 wide, x = 9.9 is in
    // and x = 10 is out.
    return -size.x / 2.0f < x && x < size.x / 2.0f && -size.y / 2.0f < y && y < size.y / 2.0f;
}

bool LevelManager::IsCloseToBoundaryEdge(FloatVector2 point) const
{
    if (levelBoundary == nullptr)
    {
        return false;
    }
    const dm::engine::scene::Vector3 local =
        BoundaryLocal(levelBoundary->GetTransform(), {point.x, point.y, 0.0f});
    const float x = local.x - levelBoundary->offset.x;
    const float y = local.y - levelBoundary->offset.y;
    // The inner box lies 4 units inside each side. A size of 20 by 10 gives ex = 6 and ey = 1, so
    // (7, 0) is close and (0, 0.5) is not. Points beyond the boundary count as close too. With a
    // side shorter than 8 the limit turns negative and each point is close.
    const float ex = levelBoundary->size.x * 0.5f - 4.0f;
    const float ey = levelBoundary->size.y * 0.5f - 4.0f;
    return x > ex || x < -ex || y > ey || y < -ey;
}

dm::engine::nav::GraphMask LevelManager::GetBestGraphForTarget(dm::engine::scene::Vector3 point,
                                                               dm::engine::scene::Vector3 target) const
{
    const Level* level = currentLevel.Get();
    // The main graph is a candidate even without a level; a moving floor's graph joins only
    // through the mask its floor carries.
    dm::engine::nav::GraphMask allowed = dm::engine::nav::NavWorld::MaskOf(0);
    if (level != nullptr)
    {
        for (const MovingFloor* floor : level->allMovingFloors)
        {
            allowed |= floor->graphMask;
        }
    }
    float best = std::numeric_limits<float>::max();
    dm::engine::nav::GraphMask result = 0;
    for (int gi = 0; gi < pathfinder.GraphCount(); ++gi)
    {
        const dm::engine::nav::GraphMask mask = dm::engine::nav::NavWorld::MaskOf(gi);
        if ((allowed & mask) == 0)
        {
            continue;
        }
        dm::engine::scene::Vector3 p = point;
        const MovingFloor* on = nullptr;
        if (gi != 0 && level != nullptr)
        {
            for (const MovingFloor* floor : level->allMovingFloors)
            {
                if (floor->graphMask == mask)
                {
                    // A floor's graph lies in the floor's own frame, so the point is carried into
                    // that frame before the lookup and the later distances are measured there.
                    p = floor->GetInverseTransformPoint(point);
                    on = floor;
                    break;
                }
            }
        }
        const dm::engine::nav::NearestNode n = pathfinder.GetNearest({p.x, p.y}, {.graphMask = mask});
        if (!n)
        {
            continue;
        }
        const float dx = n.position.x - p.x;
        const float dy = n.position.y - p.y;
        // A squared distance: the nearest node may be about 2.65 units from the point, not 7. A
        // graph further off is no candidate, and with no candidate the result stays 0.
        if (dx * dx + dy * dy <= 7.0f)
        {
            // The target in the graph's frame, worked out only for a graph near the point.
            const dm::engine::scene::Vector3 t =
                on != nullptr ? on->GetInverseTransformPoint(target) : target;
            const float tx = n.position.x - t.x;
            const float ty = n.position.y - t.y;
            const float d = tx * tx + ty * ty;
            // The graph whose node near the point is closest to the target wins: nodes at squared
            // distances 81 and 64 give the second. A tie keeps the lower index, so the main graph
            // goes before a floor.
            if (d < best)
            {
                result = mask;
                best = d;
            }
        }
    }
    return result;
}

bool LevelManager::AreAnyObstaclesMoving() const
{
    const Level* level = currentLevel.Get();
    // No level counts as nothing moving.
    if (level == nullptr)
    {
        return false;
    }
    for (const MovingObstacle* o : level->allMovingObstacles)
    {
        if (o->movementState == MovingObstacle::MovementState::Moving)
        {
            return true;
        }
    }
    return false;
}

}  // namespace GamePlay
