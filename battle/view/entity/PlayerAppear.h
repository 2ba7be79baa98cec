#pragma once

#include "engine/loop/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"

#include "battle/player/PlayerViews.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/entity/OutOfBoundsArrow.h"
#include "battle/view/indicator/AimIndicator.h"
#include "battle/view/model/Character.h"

#include <cstdint>
#include <vector>

namespace GamePlay
{

class Player;

/// The view of a hero: set up from its Character row, the move-speed animation and the faster-than-base
/// effect, the tilt toward the camera with the shadow under it, the foot ring in the side's colour, the
/// hero's own effects (throw, teleport, death, evaporation, skull, out-of-bounds warning) and the spawn
/// routine. The local hero also wears its marker.
class PlayerAppear : public ActorAppear, public IPlayerAppear
{
public:
    static constexpr float movepspeedfactor = 8.5f;
    /// The death's evaporation waits this long in real time.
    static constexpr float kEvaporateSeconds = 2.1f;

    explicit PlayerAppear(dm::engine::scene::GameObject& object);

    dm::engine::scene::Ref<dm::engine::render::SpriteRenderer> foot;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> shield;
    dm::engine::scene::Ref<dm::engine::render::Animator> shieldAnimator;
    dm::engine::scene::Ref<OutOfBoundsArrow> outOfBoundsArrow;
    dm::engine::scene::Ref<PlayerTimerUIClock> reviveTime;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> moveFasterPFX;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> discDropPFX;
    /// The local hero's marker; hidden on every other hero.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> localMarker;
    std::uint64_t dashTrail = 0;
    /// Footstep dust: the view's own copy, emitted by hand.
    dm::engine::scene::Ref<dm::engine::render::ParticleSystem> dustTrail;
    /// The skull a dead hero gives off when its player presses.
    dm::engine::scene::Ref<dm::engine::render::ParticleSystem> skullPFX;
    /// The swing trail, made once from the hero's melee resource; both name the same system.
    dm::engine::scene::Ref<dm::engine::render::ParticleSystem> meleeTrailRight;
    dm::engine::scene::Ref<dm::engine::render::ParticleSystem> meleeTrailLeft;
    float meleeTrailDefaultLifetime = 0.2f;
    float meleeTrailDefaultDelay = 0.0f;
    float timeSinceLastSkullPFX = 0.0f;
    float tiltFactor = 1.0f;
    float tiltSpeed = 1.0f;
    float movespeedratio = 0.0f;
    float initmovespeedratio = 0.0f;

    Player* m_player() const;
    Character* character() const;
    /// The dust trail's main settings; none before Initialize.
    dm::engine::render::ParticleSystem::MainModule* dustTrailMain() const;

    /// The local hero's throw aim (made at the first aim event); none on other heroes.
    dm::engine::scene::Ref<ThrowAimIndicator> throwAim;
    dm::engine::scene::Ref<UltimateAimIndicator> ultimateAim;
    void AddOwnerEvent() override;
    void RemoveOwnerEvent() override;
    void HandlerAimEvent(EEventData* data);
    /// The ultimate's aim of a frame: shown while the hero has an ultimate and the vector is not zero.
    void HandlerUltimateAimEvent(EEventData* data);

    // The entity view.
    void Initialize() override;
    void ForceTransform() override { Appearance::ForceTransform(); }
    void LoadModel(std::string_view path, bool getFullPath) override;
    void OnReset() override;
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void Dispose() override;
    void SetVisible(bool value) override;
    void OnPlayerDead() override;
    void BeHit(dm::engine::fixmath::FloatVector2 direction) override;
    void HandlerFreezeBuffStartEvent(EEventData* data) override
    {
        ActorAppear::HandlerFreezeBuffStartEvent(data);
    }
    float GetAnimClipLengthByName(std::string_view name) const override
    {
        return ActorAppear::GetAnimClipLengthByName(name);
    }

    // What the hero asks of its view.
    void Setup(const CharacterCfg* cfg) override;
    void SetMeleeDiscs(int count) override;
    void OnPlayerThrow() override;
    void OnPickDisc(::PlayerDisc* disc) override;
    void SetShield(bool on) override;
    void TiltActorTowardsCamera() override;
    void PlayDeathPFX(DamegeSource source) override;
    void EmitFootstep(int quantity, float scale, bool withSound) override;
    void UpdateDustTrailColor() override;
    void FastForwardMeleeTrail() override;
    void DashTrail(bool play) override;
    /// The template's start lifetime and delay back, and the swing played from its start.
    void ResetMeleeTrail() override;
    void PlayAttackAnim() override;
    void EmitDust(int count, float scale) override;
    void SetSquished(bool squished) override;
    void ReviveClockVisible(bool visible) override;
    void ReviveClockFill(float fill) override;
    void Evaporate() override;
    void StartAppear() override;

    void OnPlayerTeleportal();
    void OnPlayerFallInHazard();
    void OnPlayerFallSaved();
    void EmitSkullParticle() override;
    /// The warning arrow blinks faster as `progress` grows, until the timer passes 2.4 s.
    void OutOfBound(dm::engine::fixmath::Fixed outOfBoundsTimer, dm::engine::fixmath::Fixed progress);
    void StopOutOfBound();
    /// The arrow shows (transparent until the blinking raises it) as the hero leaves the bounds.
    void EnableOutOfBound();
    void MoveSpeed();
    void StopMeleeTrail();
    /// The spawn routine: snapped, shown, the shadow after 0.2 s, the landing slam.
    dm::engine::loop::Routine IE_Appear();

private:
    void ShowFoot(bool show);
    /// The aim rectangles' width for this hero's disc.
    float DiscWidth() const;
    bool DiscDropShown() const;
    /// The melee trail of `resource`: the one the view object already carries, else a new copy.
    void MakeMeleeTrail(std::string_view resource);
    void MakeDustTrail();

    /// Every particle renderer of the melee trail, children included, found once.
    std::vector<dm::engine::scene::Ref<ParticleEmitter>> meleeTrailEmitters_;
};

}  // namespace GamePlay
