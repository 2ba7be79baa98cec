#include "battle/level/FoliagePatch.h"

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"

#include <cmath>
#include <string>

namespace GamePlay
{

using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

FoliagePatch::TuftMesh FoliagePatch::DefaultTuft()
{
    TuftMesh t;
    t.vertices = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, -1.0f}, {-0.5f, 0.0f, -1.0f}};
    t.uv = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.25f}};
    t.triangles = {0, 1, 2, 0, 2, 3};
    return t;
}

void FoliagePatch::Awake()
{
    GeneratePatch();
    effectDistanceSqr = effectDistance * effectDistance;
    influenceMinSpeedSqr = influenceMinSpeed * influenceMinSpeed;
    influenceMaxSpeedSqr = influenceMaxSpeed * influenceMaxSpeed;
}

bool FoliagePatch::IsActiveTile(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < activePoints_.size() &&
           activePoints_[static_cast<std::size_t>(index)];
}

void FoliagePatch::SetActivePoints(std::vector<bool> points)
{
    activePoints_ = std::move(points);
    activePointCount_ = 0;
    for (const bool p : activePoints_)
    {
        activePointCount_ += p ? 1 : 0;
    }
}

void FoliagePatch::ToggleActivePoint(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= activePoints_.size())
    {
        return;
    }
    const bool now = !activePoints_[static_cast<std::size_t>(index)];
    activePoints_[static_cast<std::size_t>(index)] = now;
    activePointCount_ += now ? 1 : -1;
}

const std::vector<bool>* FoliagePatch::GetCurrentActivePoints() const
{
    return activePoints_.empty() ? nullptr : &activePoints_;
}

void FoliagePatch::GeneratePatch(const std::vector<bool>* points)
{
    if (points != nullptr && !points->empty())
    {
        SetActivePoints(*points);
    }
    numActiveCells = 0;
    const Vector3 here = GetTransform().Position();
    const Vector3 rootPos{here.x, here.y, groundHeight};

    // Clusters of clusterSize × clusterSize tiles.
    clusterTotalX = (xTileCount + clusterSize - 1) / clusterSize;
    clusterTotalY = (yTileCount + clusterSize - 1) / clusterSize;
    const int clusters = clusterTotalX * clusterTotalY;
    clusterBounds.assign(static_cast<std::size_t>(clusters), {});
    activatedClusters.assign(static_cast<std::size_t>(clusters), false);
    const auto size = static_cast<float>(clusterSize);
    for (int i = 0; i < clusters; ++i)
    {
        const auto column = static_cast<float>(i % clusterTotalX);
        const auto row = static_cast<float>(i / clusterTotalX);
        clusterBounds[static_cast<std::size_t>(i)] = {
            {rootPos.x + xSpacing * column * size + size * 0.5f - 0.5f,
             rootPos.y + ySpacing * row * size + size * 0.5f - 0.5f, rootPos.z},
            {1.0f + xSpacing * size, 1.0f + ySpacing * size, 0.0f}};
    }

    vertices.clear();
    uvs.clear();
    colors32.clear();
    triangles.clear();
    cells.assign(static_cast<std::size_t>(xTileCount * yTileCount), {});
    dm::engine::fixmath::EngineRandom random(static_cast<std::uint32_t>(randomSeed));
    for (int x = 0; x < xTileCount; ++x)
    {
        for (int y = 0; y < yTileCount; ++y)
        {
            const int index = x * yTileCount + y;
            if (!IsActiveTile(index))
            {
                continue;
            }
            FoliageCell& cell = cells[static_cast<std::size_t>(index)];
            const bool odd = (y % 2) == 1;
            cell.center = {xSpacing * static_cast<float>(x) + (odd ? yOffset : 0.0f),
                           ySpacing * static_cast<float>(y), 0.0f};
            cell.worldPos = {rootPos.x + cell.center.x, rootPos.y + cell.center.y, rootPos.z + cell.center.z};
            cell.cluster = (x / clusterSize) + (y / clusterSize) * clusterTotalX;
            const int u = random.Range(0, 8);
            const int v = random.Range(0, 8);
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (std::size_t k = 0; k < tuft.vertices.size(); ++k)
            {
                const Vector3 p = tuft.vertices[k];
                cell.vertIndices.push_back(static_cast<int>(vertices.size()));
                vertices.push_back({p.x * meshScale + cell.center.x, p.y * meshScale + cell.center.y,
                                    p.z * meshScale + cell.center.z});
                const Vector2 base = k < tuft.uv.size() ? tuft.uv[k] : Vector2{};
                float uvY = base.y + static_cast<float>(y + 2 * v) / static_cast<float>(yTextureTiles);
                if (odd && k == 0)
                {
                    uvY += vOffset / static_cast<float>(yTextureTiles);
                }
                uvs.push_back({base.x + static_cast<float>(x + u) / static_cast<float>(xTextureTiles), uvY});
                colors32.push_back({0.0f, 0.0f, 0.0f, 0.0f});
            }
            for (const std::uint32_t t : tuft.triangles)
            {
                triangles.push_back(first + t);
            }
            ++numActiveCells;
        }
    }

    // The last tile's record sets the far corner; a tile without a tuft leaves it at zero.
    const Vector3 last = cells.empty() ? Vector3{} : cells.back().worldPos;
    const Vector3 lo{here.x - xSpacing / 2.0f - totalBoundsPadding,
                     here.y - ySpacing / 2.0f - totalBoundsPadding, rootPos.z};
    const Vector3 hi{last.x + xSpacing / 2.0f + totalBoundsPadding,
                     last.y + ySpacing / 2.0f + totalBoundsPadding, rootPos.z};
    totalGridBounds = {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, rootPos.z},
                       {hi.x - lo.x, hi.y - lo.y, 0.0f}};
    BDebug::Log("Finalcellpos " + std::to_string(last.x) + ", " + std::to_string(last.y) + ", " +
                std::to_string(last.z));
}

}  // namespace GamePlay
