#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "battle/entity/PFXType.h"
#include "battle/view/core/ViewArt.h"
#include "battle/view/effects/Billboard.h"

#include <array>
#include <cstdint>
#include <memory>

namespace GamePlay
{

/// How an effect is recoloured when it is played without a colour.
enum class PFXColor : std::int32_t
{
    None = 0,
    Dust = 1,
    Water = 2,
};

/// The root of every managed effect template and of each copy spawned from it: the settings the
/// particle manager reads. The root's ParticleSystem says how long the effect lasts and whether it loops.
class ParticleEffectBind : public dm::engine::scene::Component
{
public:
    PFXType type = PFXType::None;
    /// Copies made when the template is first loaded.
    std::int32_t quantity = 1;
    /// Added to every spawn position and to the point where the floor colour is sampled.
    dm::engine::scene::Vector3 offset{};
    /// A recolour reaches every particle system under the effect, not only the root's.
    bool recolorChildren = true;
    PFXColor pfxColor = PFXColor::None;
    std::string audioEvent;
    dm::engine::scene::Vector3 initialScale{1.0f, 1.0f, 1.0f};
    /// The manager's name for this spawn of the copy; 0 while pooled.
    std::uint64_t handle = 0;

    /// The root particle system (the one on this object); none when the template has none.
    dm::engine::render::ParticleSystem* particlePFX() const;
    /// The template's reference scale becomes the current local scale.
    void Setup();
};

/// How an emitter throws its particles.
enum class EmitShape : std::int32_t
{
    Burst,  ///< outwards in the floor plane from the centre
    Ring,   ///< born on a circle of `radius`, moving outwards
    Rise,   ///< drifting up towards the camera from a disc of `radius`
    Orbit,  ///< circling the centre at `radius`
};

/// Draws a particle system's particles as camera-facing quads. Each particle's path is a pure function
/// of its seed and age, so an effect needs no per-particle state, draws the same every run and costs
/// nothing between frames. A looping system keeps `count` particles alive, each reborn when its life
/// ends, until it stops emitting; a one-shot emits them all at its start.
class ParticleEmitter : public dm::engine::render::Renderer, public dm::engine::render::IParticleSimulation
{
public:
    std::shared_ptr<dm::engine::render::Sprite> sprite;
    EmitShape shape = EmitShape::Burst;
    std::int32_t count = 8;
    float lifetime = 0.6f;
    float speed = 3.0f;
    float size = 0.4f;
    float endSize = 0.1f;
    float radius = 0.0f;
    /// Pulls particles back to the floor (world units per second squared).
    float gravity = 0.0f;
    /// Initial climb towards the camera, world units per second.
    float lift = 0.0f;
    /// Degrees of the fan around the object's up axis; 360 is a full circle.
    float spread = 360.0f;
    dm::engine::scene::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// Starts again from age 0 (the effect starts when its object is enabled).
    void Play();
    /// No particle is born after now; the live ones finish their lives.
    void StopEmitting();
    /// `n` more particles born now, on top of the system's own and of earlier bursts still alive, at the
    /// system's current start size and speed multipliers.
    void Emit(std::int32_t n);
    /// Every particle alive now is gone; the system plays on (a looping one keeps emitting).
    void Clear();
    /// Still running: a looping system, or a one-shot younger than its system's duration.
    bool IsPlaying() const;
    /// Moves the effect on by `seconds` (with its children when asked); `restart` starts it from 0 first.
    void Simulate(float seconds, bool restart) override;
    float Age() const { return age_; }
    /// Particles drawn at the current age.
    std::int32_t LiveCount() const;
    /// The axes billboards face this frame (the battle camera's); the view scene sets them.
    static void SetAxes(const BillboardAxes& axes);

    void Collect(dm::engine::render::BatchList& out) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Pose
    {
        dm::engine::scene::Vector3 at;
        float size;
        float alpha;
        float angle;
    };
    struct Burst
    {
        float age = -1.0f;
        std::int32_t n = 0;
        /// A burst stays where it was emitted, wherever the emitter goes after.
        dm::engine::scene::Vector3 at{};
        float size = 1.0f;
        float speed = 1.0f;
    };
    /// Bursts alive at once; an older one gives its place to the next.
    static constexpr std::size_t kBursts = 4;
    bool Loops() const;
    bool BirthOf(std::int32_t i, float& born) const;
    bool PoseOf(std::int32_t i, float born, dm::engine::scene::Vector3 centre, float sizeScale,
                float speedScale, Pose& out) const;
    /// Calls `f(index, born, centre, size scale, speed scale)` for every particle that may be alive now.
    template <class F>
    void ForEachParticle(F&& f) const;

    float age_ = 0.0f;
    float stopAge_ = -1.0f;
    float clearedAge_ = -1.0f;
    std::array<Burst, kBursts> bursts_{};
    std::size_t nextBurst_ = 0;
    std::uint32_t seed_ = 1;
};

/// Gives a free-standing effect back to the pool once its particle system stopped playing.
class RecycleParticle : public dm::engine::scene::Component
{
public:
    bool particleStarted = false;

protected:
    void OnEnable() override;
    void Update() override;
};

/// The sparks of a disc or projectile glancing off an obstacle: its first system plays on every
/// emission, the second bursts by the strength and the third shows only for the hardest hits.
class VFXRico : public dm::engine::scene::Component
{
public:
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, 3> particles;
    float lifetime = 0.5f;
    float timer = 0.0f;

    /// The burst size of a strength: round(lerp(0, 12, EaseIn(clamp01(strength / 90)))), halves to even;
    /// none below 20.
    static std::int32_t BurstOf(float strength);
    void Emit(dm::engine::scene::Color color, float strength);

protected:
    void Awake() override;
    void Update() override;
};

/// A beam from one point to another that thins out over its duration on real time, then goes back to
/// its pool.
class VFXBeam : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::render::LineRenderer> lr;
    float duration = 0.2f;
    float elapsed = 0.0f;
    bool shooting = false;

    /// Both ends 2 wide; the start colour is the colour with its alpha lowered by 1, the end the colour.
    void ShootBeam(dm::engine::scene::Vector3 startPos, dm::engine::scene::Vector3 endPos,
                   dm::engine::scene::Color color);

protected:
    void Awake() override;
    void Update() override;
};

/// A melee impact line that runs on real time whatever the game's time scale.
class ImpactLine : public dm::engine::scene::Component
{
public:
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> lineParticles;
    float lineLifetime = 0.3f;
    float lineTimer = 0.0f;
    double lastRealtime = 0.0;

    void Play(dm::engine::scene::Color startColor);

protected:
    void Awake() override;
    /// A pooled line starts over: a timer left from its last life would give it back at once.
    void OnEnable() override;
    void Update() override;
};

/// Reads [r, g, b] or [r, g, b, a] (channels from 0 to 16) into `out`; the error, or empty.
std::string ReadColor(const nlohmann::json& j, dm::engine::scene::Color& out);

/// Registers the effect components templates may carry ("ParticleEffectBind", "ParticleSystem",
/// "ParticleEmitter", "RecycleParticle", "VFXRico", "ImpactLine"). Durations, counts, sizes and speeds
/// below 0 are refused with the field named, so a broken effect is left out of the art.
void RegisterEffectComponents(dm::engine::scene::ComponentRegistry& registry, const ViewArt& art);

}  // namespace GamePlay
