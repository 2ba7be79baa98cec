#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/loop/Routine.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/BattleContext.h"
#include "battle/level/Level.h"
#include "battle/level/LevelExt.h"
#include "battle/level/LevelFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::loop
{
class CoroutineRunner;
}
namespace dm::engine::physics
{
class PhysicsWorld;
}

namespace GamePlay
{

class LevelBoundaryLine;

/// The level file a scene name names: its last part (letters, digits, '_' and '-') with ".json"; false
/// for any other name.
bool LevelFileName(std::string_view sceneName, std::string& out);

/// Loads and unloads the arena, prepares its boundary, path-finding graph and drop cells, keeps the
/// graph in step with moving and breaking obstacles and answers the bounds questions. A component of
/// the battle scene; the battle context knows the one of its battle (Instance()). Main thread.
class LevelManager : public dm::engine::scene::Component
{
public:
    /// Node tags the level sets on the main graph.
    static constexpr std::uint8_t kOutOfBoundsTag = 1;
    static constexpr std::uint8_t kTeleporterTag = 3;

    /// The level manager of the calling thread's battle, or null.
    static LevelManager* Instance()
    {
        // Inline: the battle's objects and bots ask for it tens of thousands of times a match.
        BattleContext* const context = BattleContext::Bound();
        const Registration* registration = context != nullptr ? context->FindSlot<Registration>() : nullptr;
        return registration != nullptr ? registration->manager : nullptr;
    }

    LevelManager() = default;
    ~LevelManager() override;
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    std::string currentScene;
    dm::engine::scene::Ref<Level> currentLevel;
    int currentLevelIndex = 0;
    bool nextLevelLoaded = true;
    /// The playable bounds (a box without physics on the manager's own child object "LevelBoundary").
    LevelCollider* levelBoundary = nullptr;
    LevelBoundaryLine* levelBoundaryLine = nullptr;
    CurveDef shrinkCurve;
    dm::engine::nav::NavWorld pathfinder;
    bool recreatePathsNextOpportunity = false;
    std::optional<std::vector<dm::engine::nav::NodeRef>> teleportalNodeLinks;
    /// What the last portal relink read: each relinked portal's two ends, the path graph's change
    /// serial after it (or after the last check that found it still holding), and whether it left a
    /// state it would keep as it is.
    struct TeleportalRelink
    {
        bool steady = false;
        std::uint64_t serial = 0;
        std::vector<std::pair<dm::engine::fixmath::FixedVector2, dm::engine::fixmath::FixedVector2>> ends;
    };
    TeleportalRelink teleportalRelink;
    dm::engine::physics::LayerMask spawnAvoidLayersClose = 0;
    dm::engine::physics::LayerMask spawnAvoidLayersFar = 0;
    dm::engine::physics::LayerMask floorLayers = 0;
    dm::engine::physics::LayerMask extinguishingLayers = 0;
    std::array<dm::engine::fixmath::FixedVector2, 9> hazardCollisionPoints{};
    int numEnemies = 0;
    /// The scene's layer settings, from the level file.
    LevelLayerSettings layerSettings;

    /// The physics the arena's colliders go into; without one, the actors' physics of the battle.
    void SetPhysics(dm::engine::physics::PhysicsWorld* physics) { physics_ = physics; }
    dm::engine::physics::PhysicsWorld* Physics() const;
    /// Runs the manager's tasks (UnloadCurrentLevel); not owned.
    void SetRunner(dm::engine::loop::CoroutineRunner* runner) { runner_ = runner; }
    /// Where level files are found: "<folder>/<last part of the scene name>.json".
    std::filesystem::path levelFolder = "content/levels";
    /// The level file of that name under levelFolder, read and parsed once a battle: a check of a
    /// chapter's levels and each level's load share it. Null, with error set, when it cannot be read.
    std::shared_ptr<const LevelFile> ReadLevel(const std::string& fileName, LevelError& error);
    /// The loaded level file's values (layer settings, graph layout), for the level's own parts.
    const LevelFile* currentFile() const { return currentFile_ ? &*currentFile_ : nullptr; }
    /// Why the last load failed, when it did.
    const std::optional<LevelError>& lastError() const { return lastError_; }
    /// The arena scene's load progress, 0 to 1.
    float loadProgress() const { return loadProgress_; }

    // Loading.
    dm::engine::loop::Routine IE_LoadLevel(std::string sceneName);
    dm::engine::loop::Routine IE_InitCurrentLevel();
    dm::engine::loop::Routine IE_UnloadCurrentLevelAsync();
    void UnloadCurrentLevel();
    /// Loads a level file already read (tests, the level dump): the scene load of IE_LoadLevel without
    /// the file lookup. False, with lastError set, on a failure.
    bool LoadLevelFile(const LevelFile& file, std::string sceneName, std::string_view fileName);
    void StartLogicObjects();
    void Dispose();
    /// The battle's physics is going: every arena collider in it lets go of its body now, whenever its
    /// scene is unloaded, and the graph stops scanning it.
    void ReleasePhysics();

    // The path-finding graph.
    void LoadPathfindingGraph();
    void SetOutOfBoundsTags();
    void TagAreaAsOutOfBounds(dm::engine::fixmath::FixedVector2 worldPosition,
                              dm::engine::fixmath::FixedVector2 extents, dm::engine::fixmath::Fixed rotation);
    void ConnectTeleportalPaths();
    void RescanGraphArea(dm::engine::nav::NavBounds bounds, bool forceAIsToRecreatePaths);
    void RescanLocalGraphArea(dm::engine::nav::NavBounds bounds, dm::engine::nav::GraphMask graphMask);
    void RecreatePaths();
    /// The four out-of-bounds strips of the boundary, in the order they are tagged (left, top, right,
    /// bottom), each four points in the graph plane.
    std::array<std::array<dm::engine::fixmath::FloatVector2, 4>, 4> OutOfBoundsStrips() const;

    // Bounds and graph choice.
    bool IsInBounds(dm::engine::fixmath::FixedVector2 point) const;
    bool IsCloseToBoundaryEdge(dm::engine::fixmath::FloatVector2 point) const;
    dm::engine::nav::GraphMask GetBestGraphForTarget(dm::engine::scene::Vector3 point,
                                                     dm::engine::scene::Vector3 target) const;
    bool AreAnyObstaclesMoving() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The battle's level manager, kept in its battle context. A plain pointer, linked both ways: the
    // manager lets go of it in OnDestroy, before its handle is released, and in its destructor, and a
    // registration that goes first unlinks its manager, so it never names a manager a handle would call
    // destroyed.
    struct Registration
    {
        Registration() = default;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration()
        {
            if (manager != nullptr)
            {
                manager->registration_ = nullptr;
            }
        }

        LevelManager* manager = nullptr;
    };

    // The registration stops naming this manager.
    void Unregister();
    bool Fail(LevelError error);
    // The arena's scene, graphs and file go; the scene name stays.
    void DropArena();
    dm::engine::nav::GridGraphDef MainGraphDef() const;

    dm::engine::physics::PhysicsWorld* physics_ = nullptr;
    dm::engine::loop::CoroutineRunner* runner_ = nullptr;
    std::optional<LevelFile> currentFile_;
    // By path: the files ReadLevel read.
    std::map<std::string, std::shared_ptr<const LevelFile>, std::less<>> readLevels_;
    std::optional<LevelError> lastError_;
    int currentSceneHandle_ = 0;
    float loadProgress_ = 0.0f;
    // The registration that names this manager, or null.
    Registration* registration_ = nullptr;
};

}  // namespace GamePlay
