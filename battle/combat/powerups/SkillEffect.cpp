/*
 * Carries out the shared effects of the powerups: area hits and buffs, healing and energy, scaled
 * visual effects, clones, and the discs that split, burst or chain. The area effects all go
 * through OverlapCircleActor, and those aimed at enemies also through the filter in
 * CircleCanHitEnemy, which calls back for one target at a time. Callbacks may start further
 * queries, because each running query holds its own buffer level. The disc effects build a
 * DiscSpawn from the disc in hand and pass it to the battle's skill world, and they read what they
 * need from that disc before recycling it.
 */
#include "battle/combat/powerups/SkillEffect.h"

#include "engine/fixmath/FixedMath.h"
#include "engine/fixmath/FixedVector3.h"

#include "battle/combat/CombatMath.h"
#include "battle/combat/CombatServices.h"
#include "battle/combat/DamageExt.h"
#include "battle/combat/powerups/Doppelganger.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroCombat.h"

#include <array>
#include <cmath>
#include <vector>

namespace GamePlay
{

using dm::engine::fixmath::FixedQuaternion;
using dm::engine::fixmath::FixedVector3;
using dm::engine::fixmath::FloatVector3;
using Fixed = SkillEffect::Fixed;
using Vec2 = SkillEffect::Vec2;

namespace
{

// One 64-slot buffer per nesting level of area queries, kept for the battle.
struct SkillQueryBuffers
{
    std::vector<std::array<Actor*, SkillEffect::kQueryCapacity>> levels;
    // One buffer serves all nesting levels, because Gather turns the handles into actors before
    // any callback can start another query.
    std::array<dm::engine::physics::ColliderHandle, SkillEffect::kQueryCapacity> colliders{};
    // The number of queries now running, which is also the index of the next free level.
    std::size_t depth = 0;
};

class QueryLevel
{
public:
    // Takes the next free level and adds one if the nesting goes deeper than before. Adding can
    // move the arrays in memory, so At looks its level up by index each time and no reference to
    // an array may be held across a callback.
    QueryLevel() : buffers_(BattleContext::Current().Slot<SkillQueryBuffers>())
    {
        if (buffers_.levels.size() <= buffers_.depth)
        {
            buffers_.levels.emplace_back();
        }
        level_ = buffers_.depth++;
    }
    // Levels are given back in reverse order of taking, which holds as long as a QueryLevel lives
    // on the stack.
    ~QueryLevel() { --buffers_.depth; }
    QueryLevel(const QueryLevel&) = delete;
    QueryLevel& operator=(const QueryLevel&) = delete;

    // The actors whose colliders on the actor layer overlap the circle, in the physics' order.
    int Gather(Vec2 centre, Fixed radius)
    {
        const ActorContext* context = Actor::Context();
        if (context == nullptr || context->physics == nullptr)
        {
            return 0;
        }
        // The clamp keeps the loop and the callers inside the 64 slots, whatever count the physics
        // reports.
        const int found =
            std::min(context->physics->OverlapCircle(centre, radius, context->actorLayer, buffers_.colliders),
                     SkillEffect::kQueryCapacity);
        auto& actors = buffers_.levels[level_];
        for (int i = 0; i < found; ++i)
        {
            CollisionBehaviour* behaviour =
                context->behaviourOf ? context->behaviourOf(buffers_.colliders[static_cast<std::size_t>(i)])
                                     : nullptr;
            // A collider whose behaviour is missing or is no Actor leaves a null in its slot, so
            // the count returned includes nulls and callers must test each one.
            actors[static_cast<std::size_t>(i)] = dynamic_cast<Actor*>(behaviour);
        }
        return found;
    }
    Actor* At(int i) const { return buffers_.levels[level_][static_cast<std::size_t>(i)]; }

private:
    SkillQueryBuffers& buffers_;
    std::size_t level_ = 0;
};

// Null in a battle without a skill world, which makes none of the effects' entities.
ISkillWorld* World()
{
    return SkillWorldSlot::Current();
}

int Whole(Fixed v)
{
    return v.ToInt();
}

FloatVector3 Scene(Vec2 p, float z)
{
    return {p.x.ToFloat(), p.y.ToFloat(), z};
}

IHeroCombat* HeroOf(Actor* actor)
{
    return dynamic_cast<IHeroCombat*>(actor);
}

// Describes a new disc that takes height, rotation, owner and equipment from the given one, while
// place, direction, kind and the choice of abilities come from the caller. The rotation stays that
// of the source even when the direction differs.
DiscSpawn VolleyDisc(const ISkillDisc& from, Vec2 at, Vec2 direction, DiscType kind, bool excludeMulti)
{
    DiscSpawn spawn;
    spawn.position = Scene(at, from.position().z);
    spawn.rotation = from.rotation();
    spawn.direction = direction;
    spawn.owner = from.owner();
    spawn.equipmentID = from.equipmentID();
    spawn.powerups = BattleExtension::CopyMultiAbility(from.powerups(), excludeMulti);
    spawn.kind = kind;
    return spawn;
}

// Null when the battle has no skill world.
ISkillDisc* Spawn(const ISkillDisc& from, Vec2 at, Vec2 direction, DiscType kind, bool excludeMulti)
{
    ISkillWorld* world = World();
    return world != nullptr ? world->SpawnDisc(VolleyDisc(from, at, direction, kind, excludeMulti)) : nullptr;
}

// The presence of the key is enough; the value stored under it is not looked at.
bool Carries(const ISkillDisc& disc, PowerupType type)
{
    return disc.powerups().count(static_cast<std::int32_t>(type)) != 0;
}

}  // namespace

ISkillWorld* SkillWorldSlot::Current()
{
    return BattleContext::Current().Slot<SkillWorldSlot>().world;
}

void SkillEffect::PrepareQueries(BattleContext& context)
{
    // Deeper nesting than a powerup's hit starting another's query is not met.
    constexpr std::size_t kLevels = 4;
    // Sizing the levels up front spares the first queries of a battle the growth in QueryLevel.
    // Levels already there are kept, so a second call changes nothing.
    auto& buffers = context.Slot<SkillQueryBuffers>();
    if (buffers.levels.size() < kLevels)
    {
        buffers.levels.resize(kLevels);
    }
}

// The callback runs once for each collider reported, so an actor reported through two colliders
// gets it twice. The actor passed in plays no part here; the filters built on top use it.
void SkillEffect::OverlapCircleActor(Actor&, Vec2 point, Fixed radius, const ActorCallback& callback)
{
    QueryLevel level;
    const int found = level.Gather(point, radius);
    for (int i = 0; i < found; ++i)
    {
        if (Actor* a = level.At(i); a != nullptr && callback)
        {
            callback(*a);
        }
    }
}

// The conditions are tested just before each callback, not when the circle is gathered. A target
// that dies through an earlier callback of the same query is therefore passed over.
void SkillEffect::CircleCanHitEnemy(Actor& actor, Vec2 point, Fixed radius, const ActorCallback& callback)
{
    OverlapCircleActor(actor, point, radius,
                       [&actor, &callback](Actor& other)
                       {
                           if (&other != &actor && BattleExtension::AreOpponents(&actor, &other) &&
                               other.canBeHit() && other.isAlive() && callback)
                           {
                               callback(other);
                           }
                       });
}

void SkillEffect::CircleCanHitEnemy(Actor& actor, Fixed radius, const ActorCallback& callback)
{
    CircleCanHitEnemy(actor, actor.TS_Position(), radius, callback);
}

// Takes whatever is not an opponent. Unlike CircleCanHitEnemy it neither leaves out the actor
// itself nor asks whether the other is alive.
void SkillEffect::CircleTeammate(Actor& actor, Fixed radius, const ActorCallback& callback)
{
    OverlapCircleActor(actor, actor.TS_Position(), radius,
                       [&actor, &callback](Actor& other)
                       {
                           if (!BattleExtension::AreOpponents(&actor, &other) && callback)
                           {
                               callback(other);
                           }
                       });
}

// The damage comes first, so the hit effect and the callback meet the target in its state after
// the hit. The effect is pushed outwards, from the centre of the circle to the target.
void SkillEffect::CircleDamage(Actor& actor, Vec2 point, Fixed radius, Fixed damage, DamageType type,
                               DamegeSource source, const ActorCallback& callback)
{
    CircleCanHitEnemy(actor, point, radius,
                      [&](Actor& target)
                      {
                          DamageExt::TakeDamage(&target, damage, type, source, actor.guid, false);
                          BattleUtil::ActorBeHitEffect(&target, (target.TS_Position() - point).ToFloat());
                          if (callback)
                          {
                              callback(target);
                          }
                      });
}

void SkillEffect::CircleDamage(Actor& actor, Fixed radius, Fixed damage, DamageType type, DamegeSource source,
                               const ActorCallback& callback)
{
    CircleDamage(actor, actor.TS_Position(), radius, damage, type, source, callback);
}

// The damage follows the actor's melee damage at the time of the call: a ratio of 1.5 with 40
// melee damage deals 60 to each target.
void SkillEffect::CircleMeleeDamage(Actor& actor, Fixed radius, Fixed ratio, DamageType type,
                                    DamegeSource source, const ActorCallback& callback)
{
    CircleDamage(actor, radius, ratio * CombatMath::Stat(actor, &Property::meleeDamage), type, source,
                 callback);
}

void SkillEffect::SectorDamage(Actor& actor, Fixed radius, Fixed halfAngle, Fixed damage, DamageType type,
                               DamegeSource source, const ActorCallback& callback)
{
    const Vec2 facing = CombatMath::TS_Up(actor);
    CircleCanHitEnemy(actor, radius,
                      [&](Actor& target)
                      {
                          const Vec2 d = (target.TS_Position() - actor.TS_Position()).Normalized();
                          // The sector reaches halfAngle to either side of the facing, so 60
                          // covers 120 degrees, and a target exactly on the edge is still hit. The
                          // target's position decides, not its collider: one that only reaches
                          // into the sector with its edge is missed.
                          if (Vec2::Angle(d, facing) > halfAngle)
                          {
                              return;
                          }
                          DamageExt::TakeDamage(&target, damage, type, source, actor.guid, false);
                          BattleUtil::ActorBeHitEffect(&target, d.ToFloat());
                          if (callback)
                          {
                              callback(target);
                          }
                      });
}

void SkillEffect::CircleAddBuff(Actor& actor, Vec2 point, Fixed radius, BuffType type, Fixed duration,
                                const ActorCallback& callback)
{
    CircleCanHitEnemy(actor, point, radius,
                      [&](Actor& target) { AddBuff(target, type, duration, callback); });
}

void SkillEffect::CircleAddBuff(Actor& actor, Fixed radius, BuffType type, Fixed duration,
                                const ActorCallback& callback)
{
    CircleAddBuff(actor, actor.TS_Position(), radius, type, duration, callback);
}

// The short form names no caster and passes an overlay duration of 0 and an empty parameter.
void SkillEffect::AddBuff(Actor& target, BuffType type, Fixed duration, const ActorCallback& callback)
{
    AddBuff(target, type, duration, nullptr, 0, {}, callback);
}

void SkillEffect::AddBuff(Actor& target, BuffType type, Fixed duration, Actor* caster, int overlayDuration,
                          BuffParam param, const ActorCallback& callback)
{
    // A dead target gets neither the buff nor the callback, so a callback can count on the buff
    // having been requested. The area forms have filtered already; this covers direct calls.
    if (!target.isAlive())
    {
        return;
    }
    BattleExtension::AddBuff(target, type, duration, caster, overlayDuration, std::move(param));
    if (callback)
    {
        callback(target);
    }
}

void SkillEffect::ReturnHP(Actor& actor, Fixed amount)
{
    DamageExt::ReturnBlood(&actor, amount, 0);
}

// The ratio is of the HP limit, not of the current HP: 0.1 with a limit of 200 asks for 20.
void SkillEffect::ReturnRatioHP(Actor& actor, Fixed ratio)
{
    ReturnHP(actor, ratio * actor.HpLimit());
}

// The result stays between 0 and the limit: 90 plus 30 with a limit of 100 ends at 100. A negative
// amount drains, down to 0 at the lowest.
void SkillEffect::RuntrnSP(Actor& actor, Fixed amount)
{
    actor.SP(Clamp(actor.SP() + amount, Fixed::Zero(), actor.SpLimit()));
}

void SkillEffect::RuntrnUSP(Actor& actor, Fixed amount)
{
    actor.ultimateSP(Clamp(actor.ultimateSP() + amount, Fixed::Zero(), actor.ultimateSpLimit()));
}

// The ratio is of the ultimate limit, and the clamp in RuntrnUSP still applies.
void SkillEffect::RuntrnRatioUSP(Actor& actor, Fixed ratio)
{
    RuntrnUSP(actor, ratio * actor.ultimateSpLimit());
}

void SkillEffect::AddProperty(Actor& actor, PropertyType type, Fixed amount)
{
    BattleExtension::AddProperty(actor, type, amount);
}

// The ratio applies to the value the property has at this moment, so a later call works from
// whatever the value is by then.
void SkillEffect::AddRatioProperty(Actor& actor, PropertyType type, Fixed ratio)
{
    AddProperty(actor, type, ratio * BattleExtension::GetProperty(actor, type));
}

namespace
{

// The effect is placed at depth 0; the z of both the position and the offset is ignored.
void PlayScaled(PFXType kind, FloatVector3 position, FloatVector3 offset, float scale)
{
    const FloatVector3 at{position.x + offset.x, position.y + offset.y, 0.0f};
    CombatServices::Current().View().PlayPFX(kind, nullptr, JointDefine::None, at, scale);
}

}  // namespace

// The divisor is the radius at which the effect plays at scale 1, and it must not be 0. A radius
// of 10 with a divisor of 5 gives scale 2.
void SkillEffect::PlayCirclePFXScale(PFXType kind, FloatVector3 position, float radius, float divisor,
                                     FloatVector3 offset)
{
    PlayScaled(kind, position, offset, radius / divisor);
}

// The scale is the diameter over 15.05, so a radius of 7.525 plays the effect at its own size and
// 15.05 at twice that.
void SkillEffect::PlayCirclePFX(PFXType kind, FloatVector3 position, float radius, FloatVector3 offset)
{
    PlayScaled(kind, position, offset, radius / 15.05f * 2.0f);
}

void SkillEffect::PlayHitGround(FloatVector3 position, float radius, FloatVector3 offset)
{
    PlayCirclePFX(PFXType::PlayerHitGround, position, radius, offset);
}

void SkillEffect::PlayHitGroundFreeze(FloatVector3 position, float radius, FloatVector3 offset)
{
    PlayCirclePFX(PFXType::PlayerHitGroundFreeze, position, radius, offset);
}

// Works like PlayCirclePFX with another base size: a radius of 3.95 gives scale 1.
void SkillEffect::PlayCounter(FloatVector3 position, float radius, FloatVector3 offset)
{
    PlayScaled(PFXType::PlayerCounterDamage, position, offset, 1.0f * radius / 7.9f * 2.0f);
}

void SkillEffect::CreatDoppelganger(Actor& owner, int limit, Fixed duration, Fixed throwCooldown,
                                    Fixed throwDamageRatio, Fixed radius)
{
    std::vector<Doppelganger*>& clones = Doppelganger::ClonesOf(owner);
    // A limit of 0 or less means no limit. At the limit, the first clone of the list makes way for
    // the new one: with a limit of 2 and two clones, one is disposed of before the third is made.
    if (limit > 0 && static_cast<int>(clones.size()) >= limit)
    {
        clones.front()->Dispose();
    }
    // The place is drawn from the battle's stream for clones. The point in the circle is drawn
    // before the distance, and swapping or adding draws would change the places that follow from
    // the same stream.
    dm::engine::fixmath::EngineRandom& source = BattleContext::Current().Stream(kDoppelgangerStream);
    const dm::engine::fixmath::FloatVector2 inside = source.InsideUnitCircle();
    const float length = std::sqrt(inside.x * inside.x + inside.y * inside.y);
    // Only the direction of the drawn point is used. A point exactly at the centre has none and
    // cannot be divided by its length, so it counts as straight up.
    const dm::engine::fixmath::FloatVector2 direction =
        length > 0.0f ? dm::engine::fixmath::FloatVector2{inside.x / length, inside.y / length}
                      : dm::engine::fixmath::FloatVector2{0.0f, 1.0f};
    // The distance is drawn on its own, from 1 up to the radius, which keeps the wanted place at
    // least 1 away from the owner.
    const float distance = source.Range(1.0f, radius.ToFloat());
    const FloatVector3 from = owner.position();
    const dm::engine::fixmath::FloatVector2 wanted{from.x + direction.x * distance,
                                                   from.y + direction.y * distance};
    const dm::engine::fixmath::FloatVector2 place =
        BattleUtil::SafetyPlace({from.x, from.y}, wanted, Fixed::FromFloat(0.7f), false);
    ISkillWorld* world = World();
    Doppelganger* clone = world != nullptr
                              ? world->SpawnDoppelganger(owner, {place.x, place.y, 0.0f}, owner.TS_Rotation())
                              : nullptr;
    if (clone != nullptr)
    {
        // The clone gets a finished damage number: a ratio of 0.5 with 80 throw damage passes 40.
        // Later changes of the owner's stat do not alter the number handed over here.
        clone->Setup(owner, DoppelgangerType::Shooter, duration, throwCooldown,
                     throwDamageRatio * CombatMath::Stat(owner, &Property::throwDamage));
    }
}

void SkillEffect::DiscExplosion(ISkillDisc* disc)
{
    if (disc == nullptr)
    {
        return;
    }
    if (Actor* owner = disc->owner())
    {
        std::int32_t kind = 0;
        // The order of the tests is a ranking, because an explosion has a single kind. An owner
        // with both SlimeDisc and Toxic gets 2, one with FireDisc and Toxic gets 1, and one with
        // none of the three keeps 0.
        if (BattleExtension::HasSkill(*owner, PowerupType::SlimeDisc))
        {
            kind = 2;
        }
        else if (BattleExtension::HasSkill(*owner, PowerupType::FireDisc))
        {
            kind = 1;
        }
        else if (BattleExtension::HasSkill(*owner, PowerupType::Toxic))
        {
            kind = 3;
        }
        FloatVector3 at = disc->position();
        at.z -= 1.0f;
        if (ISkillWorld* world = World())
        {
            world->SpawnExplosion(*owner, kind, disc->discType() != DiscType::Normal, at);
        }
    }
    // The disc is recycled even when it has no owner or there is no world, and last, since its
    // position and type are read above.
    disc->Recycle();
}

// Places disc i of a row centred on p, with 9/4 between neighbours, starting on the positive side
// of the axis. A count of 3 gives offsets of 2.25, 0 and −2.25; a count of 2 gives 1.125 and
// −1.125.
Vec2 SkillEffect::RowPlace(Vec2 p, int count, int i, Vec2 axis)
{
    const Fixed offset =
        Fixed::FromInt(count - 1) * Fixed::FromRatio(9, 8) - Fixed::FromInt(i) * Fixed::FromRatio(9, 4);
    return p + axis * offset;
}

int SkillEffect::SpawnParallelMiniDisc(ISkillDisc& disc, int count, Vec2 direction, Vec2 axis)
{
    if (count < 1)
    {
        return 0;
    }
    for (int i = 0; i < count; ++i)
    {
        Spawn(disc, RowPlace(disc.TS_Position(), count, i, axis), direction, DiscType::Multi, true);
    }
    // The number asked for is returned, whether or not each spawn gave a disc; MultiDisc adds
    // these numbers up.
    return count;
}

int SkillEffect::SpawnForwardParallelMiniDisc(ISkillDisc& disc, int count, Vec2 direction, Vec2 axis,
                                              bool orders)
{
    if (count < 1)
    {
        return 0;
    }
    int spawned = 0;
    const Actor* owner = disc.owner();
    for (int i = 0; i < count; ++i)
    {
        const Vec2 at = RowPlace(disc.TS_Position(), count, i, axis);
        // Only the first disc of the row can keep the multi abilities, and only if the source
        // carries MultiDisc; the others are copied with them excluded.
        const bool keepsMulti = i == 0 && Carries(disc, PowerupType::MultiDisc);
        Spawn(disc, at, direction, DiscType::Multi, !keepsMulti);
        ++spawned;
        if (orders && owner != nullptr)
        {
            const int m = Whole(owner->skill_forwardOrderMulti);
            // Each place of the row gets m followers, at 2, 4 and so on up to 2 × m frames. A row
            // of 3 with m = 2 makes 3 discs now and 6 later, and all 9 are in the count returned.
            for (int k = 1; k <= m; ++k)
            {
                SpawnOrderMiniDisc(disc, at, direction, 2 * k);
                ++spawned;
            }
        }
    }
    return spawned;
}

void SkillEffect::SpawnOrderMiniDisc(ISkillDisc& disc, Vec2 point, Vec2 direction, int delayFrames)
{
    // A delay below 1 spawns at once and keeps the multi abilities in the copy, whereas a delayed
    // disc is made without them.
    if (delayFrames < 1)
    {
        Spawn(disc, point, direction, DiscType::Multi, false);
        return;
    }
    // Remembered now: the disc may be gone when the frame comes.
    const DiscSpawn later = VolleyDisc(disc, point, direction, DiscType::Multi, true);
    const ActorContext* context = Actor::Context();
    if (context != nullptr && context->services != nullptr)
    {
        context->services->RegisterFrame(delayFrames,
                                         [later]
                                         {
                                             // The world is looked up again when the frame comes,
                                             // since the one present at scheduling time may no
                                             // longer be there.
                                             if (ISkillWorld* world = World())
                                             {
                                                 world->SpawnDisc(later);
                                             }
                                         });
    }
}

// Adds up the volleys to the back, to both sides and along the two diagonals; the source disc
// itself is left alone. The sides and diagonals each fire their number twice: 1 back, 2 cross and
// 1 oblique make 1 + 4 + 2 = 7.
int SkillEffect::CrossMultiDisc(ISkillDisc& disc)
{
    const Actor* owner = disc.owner();
    if (owner == nullptr)
    {
        return 0;
    }
    int count = 0;
    const Vec2 up = disc.up();
    const Vec2 right = disc.right();
    if (owner->skill_backParallelMulti > Fixed::Zero())
    {
        // The row lies across the flight direction: along right for discs flying back, along up
        // for those flying sideways.
        count += SpawnParallelMiniDisc(disc, Whole(owner->skill_backParallelMulti), -up, right);
    }
    if (owner->skill_crossParallelMulti > Fixed::Zero())
    {
        const int n = Whole(owner->skill_crossParallelMulti);
        count += SpawnParallelMiniDisc(disc, n, right, up);
        count += SpawnParallelMiniDisc(disc, n, -right, up);
    }
    if (owner->skill_obliqueParallelMulti > Fixed::Zero() && Whole(owner->skill_obliqueParallelMulti) >= 1)
    {
        const int n = Whole(owner->skill_obliqueParallelMulti);
        const Vec2 d1 = Vec2::Rotate(up, Fixed::FromInt(-45));
        const Vec2 d2 = Vec2::Rotate(up, Fixed::FromInt(45));
        count += SpawnParallelMiniDisc(disc, n, d2, up);
        count += SpawnParallelMiniDisc(disc, n, d1, up);
    }
    return count;
}

// Replaces a thrown disc by its volley. True means the disc has been recycled and the caller must
// not go on with it; false means nothing was spawned and it flies on. Without an owner the result
// is false, because each branch that spawns needs one.
bool SkillEffect::MultiDisc(ISkillDisc& disc)
{
    Actor* owner = disc.owner();
    int a = CrossMultiDisc(disc);
    const bool forward = Carries(disc, PowerupType::ForwardMulti);
    const bool streams = Carries(disc, PowerupType::OrderMulti);
    int c = 0;
    if (forward && owner != nullptr)
    {
        c = Whole(owner->skill_forwardParallelMulti);
    }
    else
    {
        // Without ForwardMulti, a volley to the other sides still needs one disc flying forward,
        // since the source is about to be recycled. One disc to each side then makes 3 in all.
        c = a > 0 ? 1 : 0;
    }
    if (c >= 1)
    {
        a += SpawnForwardParallelMiniDisc(disc, c, disc.up(), disc.right(), streams);
    }
    else if (c == 0 && streams && owner != nullptr)
    {
        // With OrderMulti alone the discs follow one another from the owner's position, not the
        // disc's. With m = 2 they come at frames 0, 2 and 4, and m + 1 = 3 are counted.
        const Vec2 at = owner->TS_Position();
        SpawnOrderMiniDisc(disc, at, disc.up(), 0);
        const int m = Whole(owner->skill_forwardOrderMulti);
        for (int k = 1; k <= m; ++k)
        {
            SpawnOrderMiniDisc(disc, at, disc.up(), 2 * k);
        }
        a += m + 1;
    }
    if (IHeroCombat* hero = HeroOf(owner))
    {
        // The hero is told the number also when it is 0.
        hero->ParallelCount(a);
    }
    if (a >= 1)
    {
        disc.Recycle();
        return true;
    }
    return false;
}

ISkillDisc* SkillEffect::SpawnScatterMiniDisc(ISkillDisc& disc, Fixed angle, int /*index*/)
{
    const Vec2 v = disc.velocity().Normalized();
    // Atan2 measures from the x axis, while an unrotated disc points along y, hence the 90 degrees
    // taken off. A disc flying along +x has a heading of −90, and turning (0, 1) by that gives (1,
    // 0) again, so an angle of 0 keeps the flight direction.
    const Fixed heading = dm::engine::fixmath::Atan2(v.y, v.x) * Fixed::Rad2Deg() - Fixed::FromInt(90);
    const FixedQuaternion rotation =
        FixedQuaternion::AngleAxis(heading + angle, FixedVector3{Fixed::Zero(), Fixed::Zero(), Fixed::One()});
    const FixedVector3 up3 = rotation * FixedVector3{Fixed::Zero(), Fixed::One(), Fixed::Zero()};
    DiscSpawn spawn;
    spawn.position = disc.position();
    spawn.rotation = rotation;
    spawn.direction = {up3.x, up3.y};
    spawn.owner = disc.owner();
    spawn.equipmentID = disc.equipmentID();
    spawn.powerups = BattleExtension::CopyMultiAbility(disc.powerups(), true);
    spawn.kind = DiscType::Mini;
    ISkillWorld* world = World();
    return world != nullptr ? world->SpawnDisc(spawn) : nullptr;
}

// Breaks the disc into small ones at the target it hit. With a count below 1 the disc is not
// recycled.
void SkillEffect::MultiDiscBurst(ISkillDisc& disc, Actor& target)
{
    Actor* owner = disc.owner();
    const int n = owner != nullptr ? Whole(owner->skill_MultiCount) : 0;
    if (n < 1)
    {
        return;  // no burst: the disc goes on as without the powerup
    }
    // Three discs leave at −90, 0 and 90 degrees, five at steps of 45. A single disc is handled
    // apart because n − 1 would be 0 as a divisor.
    for (int i = 0; i < n; ++i)
    {
        // One disc flies straight ahead; more fan out evenly from −90 to +90 degrees.
        const float degrees =
            n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1) * 180.0f - 90.0f;
        if (ISkillDisc* mini = SpawnScatterMiniDisc(disc, Fixed::FromFloat(degrees), i))
        {
            // The small discs start where the source is, at the target just hit, so both sides are
            // told to ignore each other.
            target.DeflectColliderImmediately(mini->collider(), 5);
            mini->AddDeflected(target);
        }
    }
    // Recycling has to wait for the loop, which reads the velocity, position and abilities of the
    // disc for each small one.
    disc.Recycle();
    if (owner != nullptr)
    {
        if (ISkillWorld* world = World())
        {
            world->TrackCastSkill(*owner, PowerupType::MultiDisc);
        }
    }
}

// Sends a chain disc from the target just hit to another one near it. The limit must be greater
// than the jumps made: with a limit of 3, calls with 0, 1 and 2 jumps go on and 3 ends the chain.
// The new disc carries jumps + 1, which is what brings the chain to its end.
void SkillEffect::SpawnChain(Actor& owner, Actor& target, int jumps, std::int32_t equipmentID)
{
    if (!(owner.skill_HitMultiMarblesCountLimit.ToFloat() > static_cast<float>(jumps)))
    {
        return;
    }
    const float range = owner.skill_HitMultiMarblesRange.ToFloat();
    Actor* next = nullptr;
    // The search is centred on the target, not on the owner. Players are tried first, and monsters
    // only when no player is found.
    if (!BattleUtil::AutoAimPlayer(target, range, next, true) || next == nullptr)
    {
        if (!BattleUtil::AutoAimMonster(target, range, next, true))
        {
            next = nullptr;
        }
    }
    if (next == nullptr)
    {
        return;
    }
    const Vec2 direction = (next->TS_Position() - target.TS_Position()).Normalized();
    ISkillWorld* world = World();
    ISkillDisc* chain = world != nullptr
                            ? world->SpawnChain(owner, jumps + 1, direction, equipmentID, target.position())
                            : nullptr;
    if (chain == nullptr)
    {
        return;
    }
    // The chain starts at the target's own position, so the two are set to ignore each other
    // before StartChain sets it going; in the other order it could hit the target it comes from.
    target.DeflectColliderImmediately(chain->collider(), 10);
    chain->AddDeflected(target);
    world->StartChain(*chain);
}

}  // namespace GamePlay
