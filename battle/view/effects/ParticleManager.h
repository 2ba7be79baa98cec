#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/PFXType.h"
#include "battle/view/effects/ParticleEffects.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class ViewServices;

/// One loaded effect template: the copy's settings the manager reads when it spawns and finishes it.
struct EffectTemplate
{
    std::string name;
    PFXType type = PFXType::None;
    std::int32_t quantity = 1;
    dm::engine::scene::Vector3 offset{};
    bool recolorChildren = true;
    PFXColor pfxColor = PFXColor::None;
    dm::engine::scene::Vector3 localScale{1.0f, 1.0f, 1.0f};
    dm::engine::scene::Quaternion rotation{};
    bool loop = false;
    float duration = 0.0f;
};

/// Every pooled particle effect of one drawn battle: kinds resolve to their templates through the
/// kind table, each template is loaded once (a miss is remembered too) and pre-fills its pool with its
/// `quantity`; copies are placed, parented, tinted, and given back when their duration has run out or
/// when stopped. A component on the view scene (ViewServices::particles). Main thread of the battle.
class ParticleManager : public dm::engine::scene::Component
{
public:
    using Ref = dm::engine::scene::Ref<ParticleEffectBind>;

    /// The battle's, or none when it is not drawn.
    static ParticleManager* Find();

    std::vector<PFXType> advanceLoad;

    /// Loads the kinds of advanceLoad, then forgets any active effect.
    void Setup();
    /// The kind's template, or none (no file, or the file does not load: remembered, never tried again).
    const EffectTemplate* GetAsset(PFXType type);

    /// Spawns the kind's effect and applies the floor colour rule; none when the kind has no template.
    /// Without a rotation the template's own is used.
    ParticleEffectBind* PlayPFX(PFXType type, dm::engine::scene::Vector3 position,
                                dm::engine::scene::Transform* parent = nullptr);
    ParticleEffectBind* PlayPFX(PFXType type, dm::engine::scene::Vector3 position,
                                dm::engine::scene::Transform* parent, dm::engine::scene::Quaternion rotation);
    /// Spawns and tints with `color` (the floor and the colour mode play no part).
    ParticleEffectBind* PlayPFX(PFXType type, dm::engine::scene::Vector3 position,
                                dm::engine::scene::Color color, dm::engine::scene::Transform* parent,
                                dm::engine::scene::Quaternion rotation);
    /// An effect by a kind's member name ("SpawnBurst") or else by its template's own name ("Skull");
    /// an unknown name plays nothing and is logged once.
    ParticleEffectBind* PlayNamed(std::string_view name, dm::engine::scene::Vector3 position,
                                  dm::engine::scene::Transform* parent);
    /// A melee hit's impact line at `position`, turned `angle` degrees about the forward axis and played
    /// with a clear start colour; none when there is no "ImpactLine" template.
    ImpactLine* PlayImpactLine(dm::engine::scene::Vector3 position, float angle);
    ParticleEffectBind* SpawnPFX(const EffectTemplate* effect, dm::engine::scene::Vector3 position,
                                 dm::engine::scene::Transform* parent,
                                 dm::engine::scene::Quaternion rotation);

    /// Stops now and gives it back at once; none and copies already given back are only dropped.
    void StopPFXAndRecycle(ParticleEffectBind* effect);
    /// Stops emitting and gives it back after the effect's duration.
    void StopPFXAndRecycleDelay(ParticleEffectBind* effect);
    /// Gives a pooled bare particle system back after its duration; survives CleanUpParticles.
    void DelatRecyclePFX(dm::engine::render::ParticleSystem* system);
    /// Plays a system no pool manages; a one-shot calls back after its duration in real time, a looping
    /// one never does.
    void PlayPFX(dm::engine::render::ParticleSystem* system, std::function<void()> callback);
    /// The first system under `object`, inactive ones included, as above.
    void PlayPFX(dm::engine::scene::GameObject* object, std::function<void()> callback);

    /// Round clean-up: pending finishes are dropped and every active copy goes back.
    void CleanUpParticles();
    /// Keeps the templates and their pools.
    void Dispose() {}

    /// Copies spawned and not given back, in spawn order.
    const std::vector<Ref>& activeParticles() const { return active_; }
    /// The active copy a handle names; none for 0 or a copy given back (a pooled copy spawned again gets
    /// a new handle).
    ParticleEffectBind* ByHandle(std::uint64_t handle) const;
    static std::uint64_t HandleOf(const ParticleEffectBind* effect);

    /// Where templates come from; the view services' pool by default (set before the first spawn).
    ViewServices* services = nullptr;
    /// The floor's dust colour at a point, or none when no level is loaded.
    std::function<std::optional<dm::engine::scene::Color>(dm::engine::scene::Vector3)> dustColor;

protected:
    void Update() override;

private:
    struct Finish
    {
        Ref effect;
        double due;
    };
    struct Delayed
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> object;
        double due;
    };
    struct Callback
    {
        double due;
        std::function<void()> call;
    };
    void StartFinish(ParticleEffectBind& effect, float duration);
    void Remove(const ParticleEffectBind* effect);
    static void Tint(ParticleEffectBind& effect, dm::engine::scene::Color color, bool children);
    ViewServices* Services() const;

    std::map<PFXType, std::optional<EffectTemplate>> effectListr_;
    std::map<std::string, std::optional<EffectTemplate>, std::less<>> named_;
    std::uint64_t spawned_ = 0;
    std::vector<Ref> active_;
    std::vector<Finish> finishes_;
    std::vector<Delayed> delayed_;
    std::vector<Callback> callbacks_;
};

}  // namespace GamePlay
