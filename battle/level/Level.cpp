/*
 * Gathers the parts of an arena from the level object's children into lists, so later callers need
 * not walk the object tree. Init runs the passes in a fixed order, because the corners are
 * computed from the obstacle list that the mesh pass makes. The lists hold plain pointers and own
 * nothing, and the corners are a snapshot that goes stale when an obstacle moves or is switched
 * off. OnDestroy drops the obstacles, the element tables and the corners.
 */
#include "battle/level/Level.h"

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/util/VectorExt.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector3;

void Level::Init()
{
    GetAllMeshes();
    GetAllCorners();
    GetAllSwitchesAndMovingObstacles();
    GetAllMapElements();
}

void Level::GetAllMeshes()
{
    allMeshes.clear();
    for (LevelCollider* c : GetGameObject().GetComponentsInChildren<LevelCollider>(false))
    {
        // Only boxes pass, so a circle or polygon on the obstacle layer gets into neither
        // allObstacle nor allCorners.
        if (c->shape == ColliderShape::Box)
        {
            allMeshes.push_back(c);
        }
    }
    if (!allObstacle)
    {
        allObstacle.emplace();
        allObstacle->reserve(allMeshes.size());
    }
    allObstacle->clear();
    for (LevelCollider* c : allMeshes)
    {
        if (c->GetGameObject().Layer() == obstacleLayerNumber)
        {
            allObstacle->push_back(c);
        }
    }
}

void Level::GetAllCorners()
{
    allCorners.clear();
    if (!allObstacle)
    {
        return;
    }
    for (LevelCollider* c : *allObstacle)
    {
        // UpdateObstacles comes through here too, so a collider switched off since the last call
        // loses its corners.
        if (!c->IsActiveAndEnabled())
        {
            continue;
        }
        const dm::engine::scene::Transform& t = c->GetTransform();
        const dm::engine::scene::Vector3 p = t.Position();
        const dm::engine::scene::Vector3 scale = t.LocalScale();
        const FixedVector3 centre{Fixed::FromFloat(p.x), Fixed::FromFloat(p.y), Fixed::Zero()};
        const Fixed half = Fixed::Half();
        // Half extents: an unturned box of size 4 × 2 at scale 1, centred on (5, 3), has ex = 2
        // and ey = 1, which gives the corners (3, 2), (3, 4), (7, 2) and (7, 4).
        const Fixed ex = Fixed::FromFloat(c->size.x) * Fixed::FromFloat(scale.x) * half;
        const Fixed ey = Fixed::FromFloat(c->size.y) * Fixed::FromFloat(scale.y) * half;
        const FixedVector3 angles{Fixed::Zero(), Fixed::Zero(), Fixed::FromFloat(t.EulerAngles().z)};
        const FixedVector3 corners[4] = {{-ex, -ey, Fixed::Zero()},
                                         {-ex, ey, Fixed::Zero()},
                                         {ex, -ey, Fixed::Zero()},
                                         {ex, ey, Fixed::Zero()}};
        for (const FixedVector3& corner : corners)
        {
            allCorners.push_back(VectorExt::RotatePointAroundPivot(corner, FixedVector3{}, angles) + centre);
        }
    }
}

void Level::GetAllSwitchesAndMovingObstacles()
{
    const dm::engine::scene::GameObject& go = GetGameObject();
    allMovingObstacles = go.GetComponentsInChildren<MovingObstacle>(false);
    allMovingFloors = go.GetComponentsInChildren<MovingFloor>(false);
    allTeleportals = go.GetComponentsInChildren<Teleportal>(false);
    allInteractiveObstacles = go.GetComponentsInChildren<InteractiveObstacle>(false);
    allEnergyFurnace = go.GetComponentsInChildren<EnergyFurnace>(false);
}

void Level::GetAllMapElements()
{
    MapElementTable table;
    for (int t = 0; t < kMapElementTypeCount; ++t)
    {
        // Indexing makes an empty entry, so GetMapElements returns an empty vector, not null, for
        // a type the arena lacks.
        table[static_cast<MapElementType>(t)];
    }
    for (MapConfig::MapElement* e : GetGameObject().GetComponentsInChildren<MapConfig::MapElement>(false))
    {
        table[e->Type()].push_back(e);
    }
    mapElements_ = std::move(table);
    // Vectors handed out by GetMapElements are owned here and end with this call.
    typed_.clear();
    environmentConfig =
        GetGameObject().GetComponentInChildren<Quillmere::Tool::SceneEnvironmentConfig>(false);
}

void Level::MakeStatuesReactToKill(dm::engine::fixmath::EngineRandom& random)
{
    // One choice serves all statues: 40% give 2, half of the remaining 60% give 3, and the last
    // 30% keep 6.
    int expression = 6;
    if (random.ChancePercent(40.0f))
    {
        expression = 2;
    }
    else if (random.ChancePercent(50.0f))
    {
        expression = 3;
    }
    for (InteractiveObstacle* o : allInteractiveObstacles)
    {
        if (auto* statue = dynamic_cast<ExpressiveObstacle*>(o))
        {
            statue->ReactToKill(expression);
        }
    }
}

void Level::OnDestroy()
{
    if (allObstacle)
    {
        allObstacle->clear();
        allObstacle.reset();
    }
    mapElements_.clear();
    typed_.clear();
    allCorners.clear();
}

}  // namespace GamePlay
