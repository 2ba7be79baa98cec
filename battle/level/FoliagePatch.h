#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

/// The look of a patch of tall grass: one mesh of tufts on a staggered grid, with per-vertex colours a
/// grass shader reads as bending. Presentation only (engine floats); nothing in the battle reads it.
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

protected:
    void Awake() override;

private:
    bool IsActiveTile(int index) const;

    std::vector<bool> activePoints_;
    int activePointCount_ = 0;
};

}  // namespace GamePlay
