#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace GamePlay
{

/// The look of a patch of tall grass: one mesh of tufts on a staggered grid, with per-vertex colours a
/// grass shader reads as bending. Presentation only (engine floats); nothing in the battle reads it.
/// Tufts bend away from the influencers handed to it (the drawn battle's heroes) while they move
/// through it, and spring back once they have passed.
class FoliagePatch : public dm::engine::scene::Component
{
public:
    /// The mesh of one tuft.
    struct TuftMesh
    {
        std::vector<dm::engine::scene::Vector3> vertices;
        std::vector<dm::engine::scene::Vector2> uv;
        std::vector<std::uint32_t> triangles;
    };

    struct Bounds
    {
        dm::engine::scene::Vector3 center{};
        dm::engine::scene::Vector3 size{};
    };

    /// One tuft per tile, index x × yTileCount + y.
    struct FoliageCell
    {
        int cluster = 0;
        dm::engine::scene::Vector3 center{};
        dm::engine::scene::Vector3 worldPos{};
        /// Unit direction the tuft is pushed to, and its value the frame before.
        dm::engine::scene::Vector3 pushDirection{};
        dm::engine::scene::Vector3 prevPushDirection{};
        /// The bend: the push direction times the activation (x, y) and the activation (z).
        dm::engine::scene::Vector3 displaceVector{};
        /// The bend as the vertex colour: (0.5 + x / 2, 0.5 + y / 2, 0, activation); clear at rest.
        dm::engine::scene::Color displaceVectorColor32{0.0f, 0.0f, 0.0f, 0.0f};
        /// How hard the nearest moving influencer pushes, 0 to 1.
        float pushStrength = 0.0f;
        float activation = 0.0f;
        std::vector<int> vertIndices;
    };

    static constexpr float totalBoundsPadding = 0.5f;
    static constexpr float clusterBoundsPadding = 1.0f;

    /// A unit quad standing on its base, the tuft used when the content gives none.
    static TuftMesh DefaultTuft();

    TuftMesh tuft = DefaultTuft();
    float meshScale = 0.5f;
    int randomSeed = 0;
    int xTileCount = 5;
    int yTileCount = 5;
    float xSpacing = 1.0f;
    float ySpacing = 1.0f;
    float yOffset = 0.5f;
    float vOffset = 0.5f;
    int xTextureTiles = 4;
    int yTextureTiles = 4;
    float effectDistance = 1.5f;
    float influenceMinSpeed = 0.005f;
    float influenceMaxSpeed = 2.0f;
    /// Activation per second while pushed, and its fall per second once left alone.
    float activationIncreaseRate = 6.0f;
    float activationDecreaseRate = 1.25f;
    /// How fast a tuft's push direction follows a new push (per second).
    float cellBounciness = 14.0f;
    int clusterSize = 6;
    float groundHeight = 0.0f;

    /// Builds the mesh (and the cells, clusters and bounds) from the settings; points replace the active
    /// tiles when given, an empty array keeps them.
    void GeneratePatch(const std::vector<bool>* points = nullptr);
    void SetActivePoints(std::vector<bool> points);
    void ToggleActivePoint(int index);
    /// Null when there are none.
    const std::vector<bool>* GetCurrentActivePoints() const;
    int GetClusterSize() const { return clusterSize; }
    int activePointCount() const { return activePointCount_; }

    /// The moving sources the tufts bend away from (their objects are held weakly; one gone is skipped).
    /// Positions are remembered per object across calls, so a list handed again every frame keeps
    /// each source's speed.
    void SetInfluencers(std::span<dm::engine::scene::Transform* const> influencers);
    /// The frame's bending (`dt` frame seconds): nothing without influencers. The drawn battle calls it
    /// after handing the frame's influencers over; it reads them only here.
    void UpdatePatch(float dt);
    /// Tufts bent at all (activation above 0).
    int bentCells() const { return bentCells_; }

    // The built mesh and layout.
    std::vector<dm::engine::scene::Vector3> vertices;
    std::vector<dm::engine::scene::Vector2> uvs;
    std::vector<dm::engine::scene::Color> colors32;
    std::vector<std::uint32_t> triangles;
    std::vector<FoliageCell> cells;
    int numActiveCells = 0;
    int clusterTotalX = 0;
    int clusterTotalY = 0;
    std::vector<Bounds> clusterBounds;
    std::vector<bool> activatedClusters;
    Bounds totalGridBounds;
    float effectDistanceSqr = 0.0f;
    float influenceMinSpeedSqr = 0.0f;
    float influenceMaxSpeedSqr = 0.0f;

    bool anyInfluencerInBounds = false;
    dm::engine::scene::Vector3 rootPos{};

protected:
    void Awake() override;

private:
    struct Influencer
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> object;
        dm::engine::scene::Vector3 position{};
        dm::engine::scene::Vector3 prevPosition{};
        bool known = false;  ///< prevPosition holds the last frame's place
        float speedSqr = 0.0f;
    };

    bool IsActiveTile(int index) const;
    /// Cells, clusters and bounds follow the patch's object when it moved (the mesh is local).
    void FollowRoot();
    void CalculateClusterBounds();
    void CalculateTotalBounds();
    void WriteColour(FoliageCell& cell);

    std::vector<bool> activePoints_;
    int activePointCount_ = 0;
    std::vector<Influencer> influencers_;
    int bentCells_ = 0;
};

}  // namespace GamePlay
