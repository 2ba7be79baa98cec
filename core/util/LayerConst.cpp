/*
 * Resolves layer names to numbers through a lookup function set from outside and keeps the result.
 * The first Layers call after SetLayerTable looks up the whole set; later calls return the kept
 * numbers.
 */
#include "core/util/LayerConst.h"

#include <optional>

namespace
{
LayerConst::LayerTable& Table()
{
    static LayerConst::LayerTable table;
    return table;
}
std::optional<LayerConst::Numbers>& Cached()
{
    static std::optional<LayerConst::Numbers> numbers;
    return numbers;
}
}  // namespace

void LayerConst::SetLayerTable(LayerTable table)
{
    Table() = std::move(table);
    // Makes the next Layers call ask the new table. It also ends the life of the numbers handed
    // out before, so a reference from Layers must not be held across this call.
    Cached().reset();
}

const LayerConst::Numbers& LayerConst::Layers()
{
    auto& cached = Cached();
    if (cached)
    {
        return *cached;
    }
    const auto& table = Table();
    // Without a table each number is -1, and that result is kept as well until SetLayerTable runs.
    const auto look = [&](std::string_view name) { return table ? table(name) : -1; };
    // In the order the numbers are declared.
    cached = Numbers{
        .layer_Default = look(Default),
        .layer_UI = look(UI),
        .layer_OutLinePlay = look(OutLinePlay),
        .layer_Actor = look(Actor),
        .layer_ActorInsides = look(ActorInsides),
        .layer_ActorCollider = look(ActorCollider),
        .layer_Projectile = look(Projectile),
        .layer_Collectables = look(Collectables),
        .layer_Floor = look(Floor),
        .layer_MovingFloor = look(MovingFloor),
        .layer_Obstacle = look(Obstacle),
        .layer_Teleportal = look(Teleportal),
        .layer_Water = look(Water),
        .layer_WetFloor = look(WetFloor),
        .layer_Plant = look(Plant),
        .layer_Hazard = look(Hazard),
        .layer_Wall = look(Wall),
        .layer_Particle3D = look(Particle3D),
    };
    return *cached;
}
