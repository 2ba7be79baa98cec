/*
 * Builds a mesh of tufts on a tile grid and bends the tufts near moving sources. GeneratePatch
 * turns the active tiles into cells, vertices, texture coordinates and zeroed colours, and has to
 * run before UpdatePatch has anything to bend. Each update measures the sources' speeds, marks the
 * clusters they touch, eases the tufts there towards the strongest push and writes the result into
 * the vertex colours; the vertices themselves stay put. SetInfluencers supplies the sources and
 * keeps their last positions across calls.
 */
#include "battle/level/FoliagePatch.h"

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GamePlay
{

using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

FoliagePatch::TuftMesh FoliagePatch::DefaultTuft()
{
    // One quad, a unit wide and a unit long towards negative z, split into two triangles along the
    // diagonal from vertex 0 to vertex 2. Its coordinates span a quarter of the texture each way,
    // and GeneratePatch shifts them per tile.
    TuftMesh t;
    t.vertices = {{-0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, -1.0f}, {-0.5f, 0.0f, -1.0f}};
    t.uv = {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.25f}};
    t.triangles = {0, 1, 2, 0, 2, 3};
    return t;
}

void FoliagePatch::Awake()
{
    GeneratePatch();
    // UpdatePatch compares squared distances and speeds with these; changing the plain values
    // later does not update them.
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

void FoliagePatch::CalculateClusterBounds()
{
    // Rounded up, so a partly filled edge cluster counts: 10 tiles in clusters of 4 give (10 + 3)
    // / 4 = 3. clusterSize must not be zero.
    clusterTotalX = (xTileCount + clusterSize - 1) / clusterSize;
    clusterTotalY = (yTileCount + clusterSize - 1) / clusterSize;
    const int clusters = clusterTotalX * clusterTotalY;
    clusterBounds.resize(static_cast<std::size_t>(clusters));
    // An unchanged count keeps the flags as they are, which is why GeneratePatch clears the vector
    // before calling this.
    activatedClusters.resize(static_cast<std::size_t>(clusters), false);
    const auto size = static_cast<float>(clusterSize);
    for (int i = 0; i < clusters; ++i)
    {
        // Clusters are numbered row by row, as cell.cluster is in GeneratePatch; the two have to
        // agree.
        const auto column = static_cast<float>(i % clusterTotalX);
        const auto row = static_cast<float>(i / clusterTotalX);
        // With spacing 1, clusters of 4 and the root at 0, the first box has its centre at 1.5 and
        // size 5, so it spans -1 to 4 around tiles 0 to 3.
        clusterBounds[static_cast<std::size_t>(i)] = {
            {rootPos.x + xSpacing * column * size + size * 0.5f - 0.5f,
             rootPos.y + ySpacing * row * size + size * 0.5f - 0.5f, rootPos.z},
            {1.0f + xSpacing * size, 1.0f + ySpacing * size, 0.0f}};
    }
}

void FoliagePatch::CalculateTotalBounds()
{
    // The last tile's record sets the far corner; a tile without a tuft leaves it at zero.
    const Vector3 last = cells.empty() ? Vector3{} : cells.back().worldPos;
    const Vector3 lo{rootPos.x - xSpacing / 2.0f - totalBoundsPadding,
                     rootPos.y - ySpacing / 2.0f - totalBoundsPadding, rootPos.z};
    const Vector3 hi{last.x + xSpacing / 2.0f + totalBoundsPadding,
                     last.y + ySpacing / 2.0f + totalBoundsPadding, rootPos.z};
    totalGridBounds = {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, rootPos.z},
                       {hi.x - lo.x, hi.y - lo.y, 0.0f}};
}

void FoliagePatch::GeneratePatch(const std::vector<bool>* points)
{
    if (points != nullptr && !points->empty())
    {
        SetActivePoints(*points);
    }
    numActiveCells = 0;
    bentCells_ = 0;
    const Vector3 here = GetTransform().Position();
    rootPos = {here.x, here.y, groundHeight};

    // Clusters of clusterSize × clusterSize tiles, none activated.
    activatedClusters.clear();
    CalculateClusterBounds();

    vertices.clear();
    uvs.clear();
    colors32.clear();
    triangles.clear();
    cells.assign(static_cast<std::size_t>(xTileCount * yTileCount), {});
    // The same seed and the same active tiles give the same picture. An inactive tile draws
    // nothing, so switching one on or off shifts the draws of the tufts after it.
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
            // The centre is relative to the root, and so are the vertices built from it, while
            // worldPos includes the root. FollowRoot can therefore move the patch without
            // rebuilding the mesh.
            cell.center = {xSpacing * static_cast<float>(x) + (odd ? yOffset : 0.0f),
                           ySpacing * static_cast<float>(y), 0.0f};
            cell.worldPos = {rootPos.x + cell.center.x, rootPos.y + cell.center.y, rootPos.z + cell.center.z};
            cell.cluster = (x / clusterSize) + (y / clusterSize) * clusterTotalX;
            const int u = random.Range(0, 8);
            const int v = random.Range(0, 8);
            const auto first = static_cast<std::uint32_t>(vertices.size());
            // An odd row's texture shift moves the whole tuft's picture; shifting one corner alone would
            // shear it.
            const float rowShift = odd ? vOffset / static_cast<float>(yTextureTiles) : 0.0f;
            for (std::size_t k = 0; k < tuft.vertices.size(); ++k)
            {
                const Vector3 p = tuft.vertices[k];
                cell.vertIndices.push_back(static_cast<int>(vertices.size()));
                vertices.push_back({p.x * meshScale + cell.center.x, p.y * meshScale + cell.center.y,
                                    p.z * meshScale + cell.center.z});
                const Vector2 base = k < tuft.uv.size() ? tuft.uv[k] : Vector2{};
                // Adding 2 * v keeps the parity of the row: y = 3 with v = 2 gives texture row 7,
                // still odd.
                uvs.push_back(
                    {base.x + static_cast<float>(x + u) / static_cast<float>(xTextureTiles),
                     base.y + static_cast<float>(y + 2 * v) / static_cast<float>(yTextureTiles) + rowShift});
                colors32.push_back({0.0f, 0.0f, 0.0f, 0.0f});
            }
            for (const std::uint32_t t : tuft.triangles)
            {
                triangles.push_back(first + t);
            }
            ++numActiveCells;
        }
    }

    CalculateTotalBounds();
    const Vector3 last = cells.empty() ? Vector3{} : cells.back().worldPos;
    BDebug::Log("Finalcellpos " + std::to_string(last.x) + ", " + std::to_string(last.y) + ", " +
                std::to_string(last.z));
}

void FoliagePatch::SetInfluencers(std::span<dm::engine::scene::Transform* const> influencers)
{
    // Keep what is known of a source handed again (its last place, so its speed), drop the rest.
    std::size_t kept = 0;
    for (dm::engine::scene::Transform* t : influencers)
    {
        if (t == nullptr)
        {
            continue;
        }
        const dm::engine::scene::ObjectId id = t->GetGameObject().Id();
        // Entries before kept are already matched, in the order handed, and the search starts
        // after them. With A and B known and B and C handed, B is swapped to the front, C is
        // inserted behind it, and A ends up past kept and is cut off.
        auto found =
            std::find_if(influencers_.begin() + static_cast<std::ptrdiff_t>(kept), influencers_.end(),
                         [id](const Influencer& in) { return in.object.Id() == id; });
        if (found != influencers_.end())
        {
            std::iter_swap(influencers_.begin() + static_cast<std::ptrdiff_t>(kept), found);
        }
        else
        {
            influencers_.insert(influencers_.begin() + static_cast<std::ptrdiff_t>(kept),
                                Influencer{.object = &t->GetGameObject()});
        }
        ++kept;
    }
    influencers_.resize(kept);
}

void FoliagePatch::FollowRoot()
{
    const Vector3 here = GetTransform().Position();
    if (here.x == rootPos.x && here.y == rootPos.y)
    {
        return;
    }
    rootPos = {here.x, here.y, groundHeight};
    for (FoliageCell& cell : cells)
    {
        if (!cell.vertIndices.empty())
        {
            cell.worldPos = rootPos + cell.center;
        }
    }
    CalculateClusterBounds();
    // Has to follow the loop above, as it reads the last cell's worldPos.
    CalculateTotalBounds();
}

void FoliagePatch::WriteColour(FoliageCell& cell)
{
    // A displacement of -1 to 1 is halved and moved up by 0.5 to fit a colour's 0 to 1: 0.6 is
    // stored as 0.8, and alpha holds the activation. A tuft at rest gets all zeros, as in a new
    // mesh, not 0.5.
    cell.displaceVectorColor32 =
        cell.activation > 0.0f
            ? dm::engine::scene::Color{0.5f + 0.5f * cell.displaceVector.x,
                                       0.5f + 0.5f * cell.displaceVector.y, 0.0f, cell.activation}
            : dm::engine::scene::Color{0.0f, 0.0f, 0.0f, 0.0f};
    for (const int i : cell.vertIndices)
    {
        colors32[static_cast<std::size_t>(i)] = cell.displaceVectorColor32;
    }
}

namespace
{

bool Holds(const FoliagePatch::Bounds& b, const Vector3& p, float padding)
{
    return std::abs(p.x - b.center.x) <= b.size.x * 0.5f + padding &&
           std::abs(p.y - b.center.y) <= b.size.y * 0.5f + padding;
}

}  // namespace

void FoliagePatch::UpdatePatch(float dt)
{
    // Written as a negation so that a NaN step is turned down too; dt is a divisor below.
    if (influencers_.empty() || !(dt > 0.0f))
    {
        return;
    }
    // Comes first because the bounds tested below move with the root.
    FollowRoot();
    anyInfluencerInBounds = false;
    for (Influencer& in : influencers_)
    {
        const dm::engine::scene::GameObject* object = in.object.Get();
        if (object == nullptr || !object->ActiveInHierarchy())
        {
            // Forgetting the last place gives the source zero speed on its return; otherwise the
            // jump since it vanished would count as a burst of speed.
            in.known = false;
            in.speedSqr = 0.0f;
            continue;
        }
        in.position = object->GetTransform().Position();
        const float vx = in.known ? (in.position.x - in.prevPosition.x) / dt : 0.0f;
        const float vy = in.known ? (in.position.y - in.prevPosition.y) / dt : 0.0f;
        in.speedSqr = vx * vx + vy * vy;
        in.prevPosition = in.position;
        in.known = true;
        anyInfluencerInBounds = anyInfluencerInBounds || Holds(totalGridBounds, in.position, effectDistance);
    }
    // With no source near, the work still goes on while a tuft is bent, so that it can fall back.
    if (!anyInfluencerInBounds && bentCells_ == 0)
    {
        return;
    }
    std::fill(activatedClusters.begin(), activatedClusters.end(), false);
    for (const Influencer& in : influencers_)
    {
        if (!in.known || !Holds(totalGridBounds, in.position, effectDistance))
        {
            continue;
        }
        for (std::size_t c = 0; c < clusterBounds.size(); ++c)
        {
            if (Holds(clusterBounds[c], in.position, clusterBoundsPadding))
            {
                activatedClusters[c] = true;
            }
        }
    }
    bentCells_ = 0;
    // Capped at 1, since a long step would otherwise carry the direction past its target.
    const float follow = std::min(1.0f, cellBounciness * dt);
    for (FoliageCell& cell : cells)
    {
        if (cell.vertIndices.empty())
        {
            continue;
        }
        const bool reached = cell.cluster >= 0 &&
                             static_cast<std::size_t>(cell.cluster) < activatedClusters.size() &&
                             activatedClusters[static_cast<std::size_t>(cell.cluster)];
        if (!reached && cell.activation <= 0.0f)
        {
            continue;
        }
        // The strongest push of a source moving fast enough within reach: closer and faster push harder.
        Vector3 push{};
        float strength = 0.0f;
        if (reached)
        {
            for (const Influencer& in : influencers_)
            {
                if (!in.known || in.speedSqr < influenceMinSpeedSqr)
                {
                    continue;
                }
                const float dx = cell.worldPos.x - in.position.x;
                const float dy = cell.worldPos.y - in.position.y;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= effectDistanceSqr)
                {
                    continue;
                }
                const float d = std::sqrt(d2);
                const float speed = std::min(1.0f, std::sqrt(in.speedSqr / influenceMaxSpeedSqr));
                // Distance 0.5 with an effect distance of 2 leaves 0.75, and half the full speed
                // makes it 0.375. Slow sources that pass the minimum count as at least a quarter.
                const float s = (1.0f - d / effectDistance) * std::max(speed, 0.25f);
                if (s > strength)
                {
                    strength = s;
                    // Right under the source the tuft leans the way the row runs.
                    push = d > 1e-4f ? Vector3{dx / d, dy / d, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
                }
            }
        }
        cell.pushStrength = strength;
        cell.prevPushDirection = cell.pushDirection;
        // Without a push the direction is kept, so the tuft falls back along the line it was bent
        // on.
        if (strength > 0.0f)
        {
            cell.pushDirection += (push - cell.pushDirection) * follow;
        }
        // The bend rises quickly towards the push and falls back slowly.
        cell.activation = cell.activation < strength
                              ? std::min(strength, cell.activation + activationIncreaseRate * dt)
                              : std::max(strength, cell.activation - activationDecreaseRate * dt);
        cell.displaceVector = {cell.pushDirection.x * cell.activation, cell.pushDirection.y * cell.activation,
                               cell.activation};
        if (cell.activation <= 0.0f)
        {
            cell.pushDirection = {};
            cell.displaceVector = {};
        }
        else
        {
            ++bentCells_;
        }
        // Also runs on the step a tuft comes to rest, writing the zeros that allow it to be
        // skipped afterwards.
        WriteColour(cell);
    }
}

}  // namespace GamePlay
