#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/scene/Color.h"

#include "battle/entity/DamageDefine.h"
#include "battle/entity/IBattlePresentation.h"
#include "battle/entity/IEntityWorld.h"
#include "battle/entity/PFXType.h"
#include "battle/entity/PowerupType.h"

#include <cstdint>
#include <span>
#include <string_view>

struct CharacterCfg;
class PlayerDisc;

namespace GamePlay
{

class Actor;
class Entity;
class MovingFloor;

/// A handle of a playing pooled effect; 0 is none.
using EffectHandle = std::uint64_t;

/// The hero's view as the hero drives it; the battle presentation implements it. Every operation does
/// nothing by default.
class IPlayerAppear : public virtual IAppearance
{
public:
    virtual void Setup(const CharacterCfg* /*cfg*/) {}
    /// The number of melee discs shown.
    virtual void SetMeleeDiscs(int /*count*/) {}
    /// An animation clip's length in seconds; 0 or less when missing.
    virtual float GetAnimClipLengthByName(std::string_view /*name*/) const { return 0.0f; }
    virtual void OnPlayerThrow() {}
    /// The pickup effect; the disc may be none.
    virtual void OnPickDisc(::PlayerDisc* /*disc*/) {}
    virtual void SetShield(bool /*on*/) {}
    virtual void TiltActorTowardsCamera() {}
    virtual void PlayDeathPFX(DamegeSource /*source*/) {}
    virtual void OnPlayerDead() {}
    /// Dust puffs at that size and speed scale (nothing while dashing), with the footstep sound.
    virtual void EmitFootstep(int /*quantity*/, float /*scale*/, bool /*withSound*/) {}
    virtual void UpdateDustTrailColor() {}
    virtual void FastForwardMeleeTrail() {}
    /// The dash trail plays or stops.
    virtual void DashTrail(bool /*play*/) {}
    /// The right melee trail's start lifetime and delay back to their defaults, then the trail plays.
    virtual void ResetMeleeTrail() {}
    virtual void PlayAttackAnim() {}
    /// The dust trail emits that many particles at that size and speed scale, then the scale goes to 1.
    virtual void EmitDust(int /*count*/, float /*scale*/) {}
    /// The model squashed flat (an explosion's victim).
    virtual void SetSquished(bool /*squished*/) {}
    /// The revive clock over the downed hero: shown, filled (0 to 1), its effect stopped or burst.
    virtual void ReviveClockVisible(bool /*visible*/) {}
    virtual void ReviveClockFill(float /*fill*/) {}
    virtual void ReviveClockStopEffect() {}
    virtual void ReviveClockBurst(int /*particles*/, float /*angle*/) {}
    virtual void Evaporate() {}
    virtual void StartAppear() {}
    /// A dead hero's player pressed: a skull rises, at most one every 0.3 s of battle time.
    virtual void EmitSkullParticle() {}
};

/// The view of a disc; the battle presentation implements it. Nothing by default.
class IDiscAppear : public virtual IAppearance
{
public:
    /// Shows the disc view and adds its trail.
    virtual void OnAppear() {}
    /// Loads the disc model of that equipment row when the id changed or none is loaded.
    virtual void Setup(std::int32_t /*equipmentId*/) {}
    /// The movement phase changed (the dropped marker of the local player's disc).
    virtual void OnMovementChange(std::int32_t /*movement*/) {}
    /// The glow effect bound to the disc, 0 when none.
    EffectHandle weaponGlowPFX = 0;
};

/// The hero's head-up display; the battle presentation implements it. Nothing by default.
class IPlayerHud : public IEntityHud
{
public:
    virtual void ForceTransform() {}
    /// Shows the battle test bar when hidden, hides it when shown.
    virtual void ToggleBattleTestBar() {}
    virtual void ShowAlert(std::string_view /*text*/, float /*duration*/, float /*delay*/) {}
    virtual void ShowHeadBar(bool /*show*/) {}
    virtual void RefreshHP() {}
    virtual void RefreshLevel() {}
    virtual void RefreahSP() {}
    virtual void PickupExp(float /*value*/) {}
    virtual void RefreshShield(float /*progress*/, float /*hitsLeft*/) {}
    virtual void SetShieldActive(bool /*active*/, float /*hitsLeft*/) {}
    virtual void SyncSPProgress(float /*progress*/) {}
    virtual void ShowReviveBar(bool /*show*/) {}
    virtual void ShowLocalPlayerSign(float /*seconds*/) {}
};

/// One key and value of an analytics event.
struct TrackParam
{
    std::string_view key;
    std::string_view value;
};

/// Effects, camera, sound and analytics of the hero and its disc; the battle presentation implements
/// it and puts it in the PlayerEffects slot. Nothing by default.
class IBattleEffects
{
public:
    virtual ~IBattleEffects() = default;
    /// A pooled effect at the position, tinted, following `parent` when given; its handle or 0.
    virtual EffectHandle PlayPFX(PFXType /*type*/, dm::engine::fixmath::FloatVector3 /*position*/,
                                 dm::engine::scene::Color /*colour*/, const Entity* /*parent*/,
                                 float /*rotationDegrees*/)
    {
        return 0;
    }
    virtual void StopPFXAndRecycle(EffectHandle /*effect*/) {}
    /// A colour of the battle's palette by name ("discColorPublicPFX"); white when unknown.
    virtual dm::engine::scene::Color ColourOf(std::string_view /*name*/) { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// A paint-splat decal on the floor (riding the moving floor when one is given).
    virtual void SpawnSplatDecal(dm::engine::fixmath::FloatVector3 /*position*/, MovingFloor* /*movingFloor*/)
    {
    }
    virtual void CameraShake(float /*intensity*/, float /*duration*/) {}
    virtual void SetCameraTargetInfluence(const Entity& /*target*/, float /*influence*/, float /*duration*/)
    {
    }
    /// The impact line of a melee clash, `angle` degrees about the forward axis.
    virtual void PlayImpactLine(dm::engine::fixmath::FloatVector3 /*position*/, float /*angle*/) {}
    virtual void Play3DSound(int /*audioId*/, const Entity& /*at*/) {}
    /// A battle action of the local player ("throw", "jump", "revive", ...).
    virtual void TrackPlayerAction(std::string_view /*action*/, std::span<const TrackParam> /*params*/) {}
    virtual void TrackCastSkill(const Actor& /*player*/, PowerupType /*type*/) {}
    /// A hit ("THROW", "MELEE") in which the local player is involved.
    virtual void TrackDamage(const Actor& /*hurt*/, const Actor* /*attacker*/, std::string_view /*hitType*/,
                             dm::engine::fixmath::Fixed /*damage*/)
    {
    }
};

/// Effects that hand every call on to the ones they wrap (none: nothing happens), for sinks that add to
/// the battle presentation (sounds, analytics) without taking its place.
class ForwardingBattleEffects : public IBattleEffects
{
public:
    IBattleEffects* inner = nullptr;
    IBattleEffects& Inner()
    {
        static IBattleEffects none;
        return inner != nullptr ? *inner : none;
    }

    EffectHandle PlayPFX(PFXType type, dm::engine::fixmath::FloatVector3 position,
                         dm::engine::scene::Color colour, const Entity* parent,
                         float rotationDegrees) override
    {
        return Inner().PlayPFX(type, position, colour, parent, rotationDegrees);
    }
    void StopPFXAndRecycle(EffectHandle effect) override { Inner().StopPFXAndRecycle(effect); }
    dm::engine::scene::Color ColourOf(std::string_view name) override { return Inner().ColourOf(name); }
    void SpawnSplatDecal(dm::engine::fixmath::FloatVector3 position, MovingFloor* movingFloor) override
    {
        Inner().SpawnSplatDecal(position, movingFloor);
    }
    void CameraShake(float intensity, float duration) override { Inner().CameraShake(intensity, duration); }
    void SetCameraTargetInfluence(const Entity& target, float influence, float duration) override
    {
        Inner().SetCameraTargetInfluence(target, influence, duration);
    }
    void PlayImpactLine(dm::engine::fixmath::FloatVector3 position, float angle) override
    {
        Inner().PlayImpactLine(position, angle);
    }
    void Play3DSound(int audioId, const Entity& at) override { Inner().Play3DSound(audioId, at); }
    void TrackPlayerAction(std::string_view action, std::span<const TrackParam> params) override
    {
        Inner().TrackPlayerAction(action, params);
    }
    void TrackCastSkill(const Actor& player, PowerupType type) override
    {
        Inner().TrackCastSkill(player, type);
    }
    void TrackDamage(const Actor& hurt, const Actor* attacker, std::string_view hitType,
                     dm::engine::fixmath::Fixed damage) override
    {
        Inner().TrackDamage(hurt, attacker, hitType, damage);
    }
};

/// The battle's effects sink (BattleContext::Current().Slot<PlayerEffects>()); none shows nothing.
struct PlayerEffects
{
    IBattleEffects* effects = nullptr;

    /// The calling thread's battle's sink, or none.
    static IBattleEffects* Current();
};

}  // namespace GamePlay
