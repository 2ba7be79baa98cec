/*
 * Carries out the skill effects' requests for explosions, areas and amulet rings by creating the
 * matching map objects. PlaceArea() picks the area class by its kind name, and Place() spawns it,
 * fills a data record and installs that record. Rings are kept under integer handles, so a skill
 * can recycle one later without holding a pointer to it.
 */
#include "battle/match/MapObjectsSkillWorld.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/objects/AmuletBall.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaData.h"
#include "battle/objects/AreaKinds.h"
#include "battle/objects/Explosion.h"

#include <memory>
#include <utility>

namespace GamePlay
{

namespace
{

using dm::engine::fixmath::FloatVector3;

AreaBuffParam ToAreaBuff(const AreaBuff& buff)
{
    return AreaBuffParam{buff.type, buff.duration, buff.param};
}

// The record's common part, as every kind reads it.
void Fill(AreaData& data, const AreaPlacement& p)
{
    data.Init(p.caster, p.radius, p.duration, p.interval, p.propertyValue, p.propertyType, p.calculationType);
    data.ModelPath(p.modelPath);
    data.Param(p.placeDuration, p.attackCount, p.attackDelay, p.targetCount, p.afterPlaceExecute, p.teamType);
    // Emptied first, so the list holds only this placement's buffs, whatever the record held
    // before.
    data.buffs.clear();
    for (const AreaBuff& buff : p.buffs)
    {
        data.buffs.push_back(ToAreaBuff(buff));
    }
}

// Kind and Data have to belong together. `extra` writes the fields only that kind has, after the
// common part and before Install(), so the area receives a complete record.
template <class Kind, class Data, class Extra>
void Place(const AreaPlacement& p, Extra extra)
{
    const FloatVector3 at{p.at.x.ToFloat(), p.at.y.ToFloat(), 0.0f};
    Kind* area = Area::Spawn<Kind>(p.kind, at);
    // The data record is fetched only after a successful spawn, so a failed one leaves none
    // behind.
    if (area == nullptr)
    {
        return;
    }
    std::shared_ptr<Data> data = AreaData::Get<Data>();
    Fill(*data, p);
    extra(*data);
    area->Install(std::move(data));
}

}  // namespace

void MapObjectsSkillWorld::SpawnExplosion(Actor& owner, std::int32_t kind, bool mini,
                                          dm::engine::fixmath::FloatVector3 at)
{
    // Only 0 to 3 are cast; another number, such as -1 or 4, becomes Normal instead of an enum
    // value with no name.
    const ExplosionType type =
        kind >= 0 && kind <= 3 ? static_cast<ExplosionType>(kind) : ExplosionType::Normal;
    Explosion::Spawn(owner, type, mini, at);
}

void MapObjectsSkillWorld::PlaceArea(const AreaPlacement& p)
{
    if (p.kind == "Area")
    {
        Place<Area, AreaData>(p, [](AreaData&) {});
    }
    else if (p.kind == "Totem")
    {
        // Capturing `p` by reference holds because Place() runs the lambda before it returns.
        Place<Totem, TotemData>(p,
                                [&p](TotemData& d)
                                {
                                    d.hp = p.hp;
                                    d.atk = p.atk;
                                });
    }
    else if (p.kind == "Trap")
    {
        Place<Trap, TrapData>(p,
                              [&p](TrapData& d)
                              {
                                  d.discoverRadius = p.discoverRadius;
                                  d.triggerRadius = p.triggerRadius;
                              });
    }
    else if (p.kind == "Snowstorm")
    {
        Place<Snowstorm, SnowstormData>(p,
                                        [&p](SnowstormData& d)
                                        {
                                            d.standingTimer = p.standingTimer;
                                            // Cleared first, so a placement without a standing
                                            // buff leaves none in the record.
                                            d.standingBuff.reset();
                                            if (p.standingBuff)
                                            {
                                                d.standingBuff = ToAreaBuff(*p.standingBuff);
                                            }
                                        });
    }
    else
    {
        BDebug::LogError("MapObjectsSkillWorld: no area kind \"" + p.kind + "\"");
    }
}

std::int32_t MapObjectsSkillWorld::CreateRing(const AmuletRing& ring)
{
    if (ring.owner == nullptr)
    {
        return 0;
    }
    AmuletBallGroup* group = AmuletBallGroup::CreatBalls(*ring.owner, ring.ballAsset, ring.model, ring.count,
                                                         ring.distance, ring.angleSpeed, ring.onTrigger);
    if (group == nullptr)
    {
        return 0;
    }
    // Handles start at 1 and are not reused after recycling, because 0 is the answer for a ring
    // that was not made. If ring 1 is recycled while ring 2 exists, the next is still 3.
    const std::int32_t handle = nextRing_++;
    rings_.emplace(handle, group);
    return handle;
}

void MapObjectsSkillWorld::RecycleRing(std::int32_t handle)
{
    const auto it = rings_.find(handle);
    if (it == rings_.end())
    {
        return;
    }
    AmuletBallGroup* group = it->second;
    // The entry goes before the group is disposed, so a second recycle of the same handle, even
    // one made during Dispose(), finds nothing. The pointer is copied out first because erasing
    // ends the iterator.
    rings_.erase(it);
    group->Dispose();
}

}  // namespace GamePlay
