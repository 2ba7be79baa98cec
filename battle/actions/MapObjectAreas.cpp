#include "battle/actions/MapObjectAreas.h"

#include "battle/objects/Area.h"
#include "battle/objects/AreaKinds.h"

#include <string_view>

namespace AbilitySystem
{

namespace
{

using dm::engine::fixmath::Fixed;

template <class Entity, class Data>
bool Place(const AreaRequest& request, std::string_view templateName, void (*fill)(Data&, const AreaRequest&))
{
    Entity* area = GamePlay::Area::Spawn<Entity>(templateName, request.position);
    if (!area)
    {
        return false;
    }
    auto data = GamePlay::AreaData::Get<Data>();
    data->Init(request.caster, request.radius, request.duration, request.interval, request.propertyValue,
               static_cast<PropertyType>(request.propertyType), 0);
    data->ModelPath(request.character);
    data->Param(request.placeDuration, request.attackCount, Fixed::Zero(), request.targetCount, false,
                static_cast<std::int32_t>(request.teamType));
    for (const AreaBuffParam& buff : request.buffs)
    {
        data->buffs.push_back({buff.type, buff.duration, buff.param});
    }
    if (fill)
    {
        fill(*data, request);
    }
    // The request's scale sizes only the look; the circle is the record's radius.
    area->Install(std::move(data));
    return true;
}

}  // namespace

bool MapObjectAreas::Install(const AreaRequest& request)
{
    switch (request.kind)
    {
        case AreaKind::Area:
            return Place<GamePlay::Area, GamePlay::AreaData>(request, "Area", nullptr);
        case AreaKind::Spikes:
            return Place<GamePlay::Spikes, GamePlay::SpikeData>(
                request, "Spikes",
                [](GamePlay::SpikeData& d, const AreaRequest& r)
                {
                    d.length = r.length;
                    d.speed = r.speed;
                    d.direction = r.direction;
                });
        case AreaKind::Trap:
            // Each template here makes one kind, so a trap takes the trap's own rather than the area's.
            return Place<GamePlay::Trap, GamePlay::TrapData>(request, "Trap",
                                                             [](GamePlay::TrapData& d, const AreaRequest& r)
                                                             {
                                                                 d.discoverRadius = r.discoverRadius;
                                                                 d.triggerRadius = r.triggerRadius;
                                                             });
    }
    return false;
}

}  // namespace AbilitySystem
