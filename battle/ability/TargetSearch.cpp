// The target search of an action: single targets, random points and the area shapes.
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/BaseRunner.h"
#include "battle/ability/FloatGeometry.h"
#include "battle/ability/TargetSelector.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace AbilitySystem
{

namespace
{

using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;
using dm::engine::physics::ColliderHandle;
namespace g = geometry;

// The selector's extents, read once per search.
struct Shape
{
    // Other is the kind of an area selector whose class ShapeOf does not list; such a search ends
    // with an empty list unless the caster itself is asked for.
    enum class Kind
    {
        Circle,
        Rect,
        Ring,
        Sector,
        SectorFan,
        Other,
    } kind = Kind::Other;
    float radius = 0.0f;  // circle, sector, fan; the ring's outer radius
    float inner = 0.0f;
    float width = 0.0f;
    float length = 0.0f;
    float angle = 0.0f;
    // Borrowed from the selector's rotAngleArray, so a Shape must not outlive its selector. Null
    // when the selector has no array, and for the other kinds.
    const std::vector<float>* fan = nullptr;
};

// Finds the selector's class by trying the casts in turn. The five classes are siblings, so the
// order of the casts does not affect the result. Extents that a class lacks stay 0.
Shape ShapeOf(const TargetSelectorArea& s)
{
    Shape shape;
    if (const auto* c = dynamic_cast<const TargetSelectorAreaCircle*>(&s))
    {
        shape.kind = Shape::Kind::Circle;
        shape.radius = BaseRunner::Read(c->radius, "radius");
    }
    else if (const auto* r = dynamic_cast<const TargetSelectorAreaRect*>(&s))
    {
        shape.kind = Shape::Kind::Rect;
        shape.width = BaseRunner::Read(r->width, "width");
        shape.length = BaseRunner::Read(r->length, "length");
    }
    else if (const auto* ring = dynamic_cast<const TargetSelectorAreaRing*>(&s))
    {
        shape.kind = Shape::Kind::Ring;
        shape.inner = BaseRunner::Read(ring->innerRadius, "innerRadius");
        shape.radius = BaseRunner::Read(ring->outerRadius, "outerRadius");
    }
    else if (const auto* sector = dynamic_cast<const TargetSelectorAreaSector*>(&s))
    {
        shape.kind = Shape::Kind::Sector;
        shape.radius = BaseRunner::Read(sector->radius, "radius");
        shape.angle = BaseRunner::Read(sector->angle, "angle");
    }
    else if (const auto* fan = dynamic_cast<const TargetSelectorAreaSectorArray*>(&s))
    {
        shape.kind = Shape::Kind::SectorFan;
        shape.radius = BaseRunner::Read(fan->radius, "radius");
        shape.angle = BaseRunner::Read(fan->angle, "angle");
        shape.fan = fan->rotAngleArray.get();
    }
    return shape;
}

// Inside the opening, or within 1.0 of either edge.
bool InSector(FloatVector3 entity, FloatVector3 origin, FloatVector3 direction, float angle, float radius)
{
    // Only x and y enter the angle, and distance is not tested here: the caller passes actors that
    // an overlap circle of the same radius has already found. The opening lies half to each side
    // of the direction, so an angle of 90 accepts a theta below 45.
    const FloatVector3 u = g::Sub(entity, origin);
    const float theta = g::Angle(FloatVector2{u.x, u.y}, FloatVector2{direction.x, direction.y});
    if (theta < angle / 2.0f)
    {
        return true;
    }
    // Each edge is a segment from the origin, as long as the radius. With an edge from (0, 0) to
    // (0, 5), an actor outside the opening at (0.8, 3) is 0.8 from its nearest point and counts;
    // one at (1.2, 3) does not.
    for (const float edge : {-angle / 2.0f, angle / 2.0f})
    {
        const FloatVector3 end = g::Add(origin, g::Scale(g::RotateZ(direction, edge), radius));
        const FloatVector3 nearest = g::NearestPointOnSegment(origin, end, entity);
        if (g::Magnitude(g::Sub(entity, nearest)) <= 1.0f)
        {
            return true;
        }
    }
    return false;
}

// Null when the context has no lookup function or the collider's behaviour is not an Actor; the
// search skips such hits.
GamePlay::Actor* ActorOf(const GamePlay::ActorContext& actors, ColliderHandle c)
{
    if (!actors.behaviourOf)
    {
        return nullptr;
    }
    return dynamic_cast<GamePlay::Actor*>(actors.behaviourOf(c));
}

void AddUnit(TargetWrapper::List& list, IUnit& unit)
{
    list.push_back(TargetWrapper::Wrapper(unit));
}

}  // namespace

// Works through the selector kinds from simple to costly: no selector, a single target, the
// caster, random points, and last the physics query for units. Finding nothing is reported as an
// empty list. The list comes from the battle's list pool, to which TargetWrapper::ReleaseList
// gives it back.
std::shared_ptr<TargetWrapper::List> ActionWrapper::GetTargets(const TargetWrapper* t,
                                                               const TargetSelector* s) const
{
    auto list = TargetWrapper::GetList();
    IUnit* self = caster();
    const auto addCaster = [&]
    {
        if (self)
        {
            AddUnit(*list, *self);
        }
    };
    if (!s)
    {
        addCaster();
        return list;
    }
    if (const auto* single = dynamic_cast<const TargetSelectorSingle*>(s))
    {
        switch (single->target)
        {
            case TargetType::CASTER:
                addCaster();
                break;
            case TargetType::TARGET:
                // The wrapper's own target object: its pool refuses it the second time it comes back.
                if (target.get() == t && target)
                {
                    list->push_back(target);
                }
                else if (t)
                {
                    // A foreign wrapper is copied, so that the list's entry and t can be recycled
                    // separately. The copy keeps the guid, so Unit() still notices when the unit
                    // has gone.
                    list->push_back(TargetWrapper::Copy(t));
                }
                break;
            case TargetType::POINT:
                if (t)
                {
                    // The position is taken now and stored as a bare point, so the entry does not
                    // follow a unit that moves later.
                    const FloatVector3 p = t->point();
                    list->push_back(TargetWrapper::Wrapper(p.x, p.y));
                }
                break;
        }
        return list;
    }
    const auto* area = dynamic_cast<const TargetSelectorArea*>(s);
    if (!area)
    {
        return list;  // custom points and unknown selectors pick nothing
    }
    // Decided before the shape is read, so the extents are not evaluated for this case.
    if (area->targetType == TargetType::CASTER)
    {
        addCaster();
        return list;
    }

    // Stays at the origin when the object it should come from is absent, or for a centre type not
    // handled below.
    FloatVector3 centre{};
    if (area->center == AreaCenterType::TARGET)
    {
        centre = t ? t->point() : FloatVector3{};
    }
    else if (area->center == AreaCenterType::CASTER)
    {
        centre = self ? self->position() : FloatVector3{};
    }
    const Shape shape = ShapeOf(*area);

    if (area->targetType == TargetType::POINT)
    {
        // Seeded per battle, so the points agree wherever the battle is run.
        auto& random = AbilityBattle::Current().PointRandom();
        // Here targetCount is the number of points, so 0 or less gives none, whereas the unit
        // search below takes it as no limit. Only circles and rings produce points, and pivot and
        // rotation play no part in them.
        for (std::int32_t i = 0; i < area->targetCount; ++i)
        {
            if (shape.kind == Shape::Kind::Circle)
            {
                // The point in the unit circle is scaled by the radius: centre (10, 0), radius 4
                // and d (0.5, -0.25) give (12, -1).
                const FloatVector2 d = random.InsideUnitCircle();
                list->push_back(
                    TargetWrapper::Wrapper(centre.x + shape.radius * d.x, centre.y + shape.radius * d.y));
            }
            else if (shape.kind == Shape::Kind::Ring)
            {
                // Direction first, then distance. Swapping the two draws would change the points
                // that a given seed produces.
                const FloatVector2 d = g::Normalized(random.InsideUnitCircle());
                const float r = random.Range(shape.inner, shape.radius);
                list->push_back(TargetWrapper::Wrapper(centre.x + r * d.x, centre.y + r * d.y));
            }
        }
        return list;
    }
    if (area->targetType != TargetType::TARGET)
    {
        return list;
    }

    // The frame: facing F from the caster towards the centre (its own facing when they coincide),
    // turned by the rotation; the shape's origin moved by the pivot.
    const FloatVector3 q = self ? self->position() : FloatVector3{};
    const FloatVector3 up = self ? UnitUp(*self) : FloatVector3{0.0f, 1.0f, 0.0f};
    const FloatVector3 toward = g::Sub(centre, q);
    // The limit is on the squared length, so a distance under 0.00001 counts as coinciding. This
    // is the normal case for an area centred on the caster, where toward is zero and has no
    // direction to normalize.
    const FloatVector3 f0 = g::SqrMagnitude(toward) < 1e-10f ? up : g::Normalized(toward);
    const FloatVector3 f = g::RotateZ(f0, area->rotation);
    // The shape's sideways axis: for f = (0, 1, 0) it is (1, 0, 0).
    const FloatVector3 r = g::Cross(f, FloatVector3{0.0f, 0.0f, 1.0f});
    // The turn from +y to f about the z axis, 0 when f is +y. Only the box query needs it.
    const float a = g::SignedAngle(FloatVector3{0.0f, 1.0f, 0.0f}, f, FloatVector3{0.0f, 0.0f, 1.0f});
    // The extents that the pivot is a fraction of: e1 sideways and e2 along the facing. Round
    // shapes use the radius for both, a ring its outer one.
    float e1 = shape.radius;
    float e2 = shape.radius;
    if (shape.kind == Shape::Kind::Rect)
    {
        e1 = shape.width;
        e2 = shape.length;
    }
    // The pivot is subtracted, so a negative y moves the shape forward. A length of 6 and a pivot
    // of (0, -0.5) with f = (0, 1, 0) move p from (0, 0) to (0, 3).
    const FloatVector3 p =
        g::Sub(g::Sub(centre, g::Scale(r, e1 * area->pivot.x)), g::Scale(f, e2 * area->pivot.y));

    AbilityBattle& battle = AbilityBattle::Current();
    const GamePlay::ActorContext* actors = battle.context().actorContext;
    // A fan without angles must stop here, because the loop below dereferences shape.fan
    // unchecked.
    if (!actors || !actors->physics || shape.kind == Shape::Kind::Other ||
        (shape.kind == Shape::Kind::SectorFan && (!shape.fan || shape.fan->empty())))
    {
        return list;
    }
    const auto& world = actors->physics->World();
    const std::span<ColliderHandle> out(battle.scratch);
    const FloatVector2 at{p.x, p.y};
    // Rings, sectors and fans start from the full circle and are narrowed actor by actor below; a
    // rectangle is settled by the turned box alone.
    const int found =
        shape.kind == Shape::Kind::Rect
            ? world.OverlapBox(at, FloatVector2{shape.width, shape.length}, a, actors->actorLayer, out)
            : world.OverlapCircle(at, shape.radius, actors->actorLayer, out);
    // The hits are copied out first: the filters below may run actor code that searches again.
    const std::vector<ColliderHandle> hits(battle.scratch.begin(), battle.scratch.begin() + found);

    for (const ColliderHandle c : hits)
    {
        // Compared with the list and not with the hits seen, so actors that were filtered out or
        // already listed do not use up the count.
        if (area->targetCount > 0 && static_cast<std::int32_t>(list->size()) >= area->targetCount)
        {
            break;
        }
        GamePlay::Actor* actor = ActorOf(*actors, c);
        if (!actor)
        {
            continue;
        }
        // The filters use the actor's position, while the query went by its collider, so an actor
        // whose position lies beyond the outer radius can still count if its collider reaches in.
        const FloatVector3 e = actor->position();
        bool inside = true;
        switch (shape.kind)
        {
            case Shape::Kind::Ring:
                // With an inner radius of 3, an offset of (1, 2) is about 2.24 away and drops out,
                // while (3, 0) lies on the edge and stays.
                inside = std::sqrt((e.x - p.x) * (e.x - p.x) + (e.y - p.y) * (e.y - p.y)) >= shape.inner;
                break;
            case Shape::Kind::Sector:
                inside = InSector(e, p, f, shape.angle, shape.radius);
                break;
            case Shape::Kind::SectorFan:
                // Each array entry turns the facing by its own amount, and one matching opening is
                // enough: -30, 0 and 30 test up to three sectors with the same angle and radius.
                inside =
                    std::any_of(shape.fan->begin(), shape.fan->end(),
                                [&](float beta)
                                { return InSector(e, p, g::RotateZ(f, beta), shape.angle, shape.radius); });
                break;
            default:
                break;
        }
        if (!inside || !actor->isAlive() || !IsTargetTeam(actor, area->targetTeamType) ||
            !IsTargetFlags(actor, area->targetFlags))
        {
            continue;
        }
        // An actor found through two of its colliders is one target.
        const bool listed =
            std::any_of(list->begin(), list->end(), [actor](const auto& w) { return w->target == actor; });
        if (!listed)
        {
            AddUnit(*list, *actor);
        }
    }
    return list;
}

}  // namespace AbilitySystem
