#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FixedVector3.h"
#include "engine/scene/Component.h"

#include "battle/level/FoliagePatch.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/MapElements.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace GamePlay
{

/// The root component of an arena: its box, its baked graph and the parts it gathers at Init.
class Level : public dm::engine::scene::Component
{
public:
    /// The arena rectangle (a collider without physics); its size times the level's scale is the arena size.
    LevelCollider* box = nullptr;
    /// The baked graph file's bytes; empty when the arena is scanned.
    std::vector<std::uint8_t> pathfindingGraph;
    bool allowPlayersOutOfBounds = false;
    bool isFallingApart = false;
    float fallingApartDuration = 0.5f;

    std::vector<LevelCollider*> allMeshes;
    std::vector<dm::engine::fixmath::FixedVector3> allCorners;
    std::vector<MovingObstacle*> allMovingObstacles;
    std::vector<MovingFloor*> allMovingFloors;
    std::vector<Teleportal*> allTeleportals;
    std::vector<InteractiveObstacle*> allInteractiveObstacles;
    std::vector<EnergyFurnace*> allEnergyFurnace;
    /// Made on first use by GetAllMeshes.
    std::optional<std::vector<LevelCollider*>> allObstacle;
    /// Null when the arena has none.
    Quillmere::Tool::SceneEnvironmentConfig* environmentConfig = nullptr;
    /// The layer number of obstacles (for allObstacle); the builder sets it.
    int obstacleLayerNumber = -1;

    /// The arrays of map elements by type; empty until GetAllMapElements.
    using MapElementTable = std::map<MapElementType, std::vector<MapConfig::MapElement*>>;
    const MapElementTable& mapElements() const { return mapElements_; }
    void mapElements(MapElementTable table) { mapElements_ = std::move(table); }

    /// GetAllMeshes, GetAllCorners, GetAllSwitchesAndMovingObstacles, GetAllMapElements, in that order.
    virtual void Init();
    void GetAllMeshes();
    void GetAllCorners();
    void GetAllSwitchesAndMovingObstacles();
    void GetAllMapElements();
    /// Rebuilds allCorners (a moving obstacle moved, a breakable broke).
    void UpdateObstacles() { GetAllCorners(); }

    /// The elements of type T, or null when the table has no entry of its type.
    template <class T>
    std::vector<T*>* GetMapElements();

    /// Each statue among the interactive obstacles reacts to a kill with one expression chosen from
    /// the engine random source (presentation only).
    void MakeStatuesReactToKill(dm::engine::fixmath::EngineRandom& random);

protected:
    void OnDestroy() override;

private:
    MapElementTable mapElements_;
    // The typed views GetMapElements hands out, rebuilt from mapElements_ on each call.
    std::map<MapElementType, std::shared_ptr<void>> typed_;
};

template <class T>
std::vector<T*>* Level::GetMapElements()
{
    static_assert(std::is_base_of_v<MapConfig::MapElement, T>);
    const MapElementType type = T::kType;
    const auto it = mapElements_.find(type);
    if (it == mapElements_.end())
    {
        return nullptr;
    }
    auto view = std::make_shared<std::vector<T*>>();
    for (MapConfig::MapElement* e : it->second)
    {
        if (auto* t = dynamic_cast<T*>(e))
        {
            view->push_back(t);
        }
    }
    std::vector<T*>* out = view.get();
    typed_[type] = std::move(view);
    return out;
}

}  // namespace GamePlay
