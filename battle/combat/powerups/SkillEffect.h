#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "battle/combat/CombatTypes.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BuffParam.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace GamePlay
{

class BattleContext;

/// A callable borrowed for one call: the area queries call back before they return, so nothing is
/// copied or allocated. Empty when default-made.
class ActorCallbackRef
{
public:
    ActorCallbackRef() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ActorCallbackRef> &&
                                                      std::is_invocable_v<F&, Actor&>>>
    ActorCallbackRef(F&& f)  // implicit: lambdas pass straight in
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, Actor& a) { (*static_cast<std::remove_reference_t<F>*>(o))(a); })
    {
    }
    void operator()(Actor& a) const { call_(object_, a); }
    explicit operator bool() const { return call_ != nullptr; }

private:
    void* object_ = nullptr;
    void (*call_)(void*, Actor&) = nullptr;
};

/// The battle effects powerups share: actors in a circle or a sector, area damage and buffs, heals and
/// refills, scaled ground effects, disc explosions, the volleys of the multi-disc powerups, bursts and
/// chains. An area query sees at most 64 colliders; nested queries (a kill that sets off another
/// circle) each get a buffer of their own.
class SkillEffect
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    using Vec2 = dm::engine::fixmath::FixedVector2;
    using ActorCallback = ActorCallbackRef;

    static constexpr int kQueryCapacity = 64;

    SkillEffect() = delete;

    // Area queries around a point (or the user's own position).
    static void OverlapCircleActor(Actor& actor, Vec2 point, Fixed radius, const ActorCallback& callback);
    /// Makes the battle's area-query buffers (a few nesting levels) ahead of the first query in play.
    static void PrepareQueries(BattleContext& context);
    static void CircleCanHitEnemy(Actor& actor, Vec2 point, Fixed radius, const ActorCallback& callback);
    static void CircleCanHitEnemy(Actor& actor, Fixed radius, const ActorCallback& callback);
    static void CircleTeammate(Actor& actor, Fixed radius, const ActorCallback& callback);
    static void CircleDamage(Actor& actor, Vec2 point, Fixed radius, Fixed damage, DamageType type,
                             DamegeSource source, const ActorCallback& callback = {});
    static void CircleDamage(Actor& actor, Fixed radius, Fixed damage, DamageType type, DamegeSource source,
                             const ActorCallback& callback = {});
    static void CircleMeleeDamage(Actor& actor, Fixed radius, Fixed ratio, DamageType type,
                                  DamegeSource source, const ActorCallback& callback = {});
    static void SectorDamage(Actor& actor, Fixed radius, Fixed halfAngle, Fixed damage, DamageType type,
                             DamegeSource source, const ActorCallback& callback = {});
    static void CircleAddBuff(Actor& actor, Vec2 point, Fixed radius, BuffType type, Fixed duration,
                              const ActorCallback& callback = {});
    static void CircleAddBuff(Actor& actor, Fixed radius, BuffType type, Fixed duration,
                              const ActorCallback& callback = {});
    static void AddBuff(Actor& target, BuffType type, Fixed duration, const ActorCallback& callback = {});
    static void AddBuff(Actor& target, BuffType type, Fixed duration, Actor* caster, int overlayDuration,
                        BuffParam param, const ActorCallback& callback = {});

    // Recovery and statistics.
    static void ReturnHP(Actor& actor, Fixed amount);
    static void ReturnRatioHP(Actor& actor, Fixed ratio);
    static void RuntrnSP(Actor& actor, Fixed amount);
    static void RuntrnUSP(Actor& actor, Fixed amount);
    static void RuntrnRatioUSP(Actor& actor, Fixed ratio);
    static void AddProperty(Actor& actor, PropertyType type, Fixed amount);
    static void AddRatioProperty(Actor& actor, PropertyType type, Fixed ratio);

    // Ground effects (presentation).
    static void PlayCirclePFX(PFXType kind, dm::engine::fixmath::FloatVector3 position, float radius,
                              dm::engine::fixmath::FloatVector3 offset = {});
    static void PlayCirclePFXScale(PFXType kind, dm::engine::fixmath::FloatVector3 position, float radius,
                                   float divisor, dm::engine::fixmath::FloatVector3 offset = {});
    static void PlayHitGround(dm::engine::fixmath::FloatVector3 position, float radius,
                              dm::engine::fixmath::FloatVector3 offset = {});
    static void PlayHitGroundFreeze(dm::engine::fixmath::FloatVector3 position, float radius,
                                    dm::engine::fixmath::FloatVector3 offset = {});
    static void PlayCounter(dm::engine::fixmath::FloatVector3 position, float radius,
                            dm::engine::fixmath::FloatVector3 offset = {});

    /// Where the clones of heroes appear is drawn from this stream of the battle, so replays agree.
    static constexpr std::string_view kDoppelgangerStream = "doppelganger";

    /// A shooting clone of the owner at a random safe point between 1 and radius from it; over the
    /// limit (when above 0) the oldest clone goes first.
    static void CreatDoppelganger(Actor& owner, int limit, Fixed duration, Fixed throwCooldown,
                                  Fixed throwDamageRatio, Fixed radius);

    // Discs.
    static void DiscExplosion(ISkillDisc* disc);
    /// The volleys of a hero's own throw; true when they replaced the thrown disc.
    static bool MultiDisc(ISkillDisc& disc);
    static int CrossMultiDisc(ISkillDisc& disc);
    static int SpawnForwardParallelMiniDisc(ISkillDisc& disc, int count, Vec2 direction, Vec2 axis,
                                            bool orders);
    static int SpawnParallelMiniDisc(ISkillDisc& disc, int count, Vec2 direction, Vec2 axis);
    static void SpawnOrderMiniDisc(ISkillDisc& disc, Vec2 point, Vec2 direction, int delayFrames);
    /// The burst of a MultiDisc disc on its hit: MultiCount mini discs fanned from −90 to +90 degrees
    /// around its flight (one flies straight ahead; none for a count below 1).
    static void MultiDiscBurst(ISkillDisc& disc, Actor& target);
    static ISkillDisc* SpawnScatterMiniDisc(ISkillDisc& disc, Fixed angle, int index);
    static void SpawnChain(Actor& owner, Actor& target, int jumps, std::int32_t equipmentID);

    /// Disc i of a row of count discs along axis around p: p + ((count − 1) × 1.125 − i × 2.25) × axis.
    static Vec2 RowPlace(Vec2 p, int count, int i, Vec2 axis);
};

}  // namespace GamePlay
