/*
 * Draws particles without storing them: each emitter keeps only an age, a seed and a few bursts,
 * and works out every particle's birth, place, size and colour from these when asked. Update and
 * Simulate move the age on, and Collect walks the particles and appends a billboard for each live
 * one. Around the emitter sit short-lived effects that run a timer and then give their object back
 * to the pool. The last part registers the components and checks the fields read from JSON.
 */
#include "battle/view/effects/ParticleEffects.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/view/core/ViewServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace GamePlay
{

using dm::engine::render::ParticleSystem;
using dm::engine::render::WorldBatch;
using dm::engine::scene::Color;
using dm::engine::scene::ComponentRegistry;
using dm::engine::scene::FieldReadContext;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;
using nlohmann::json;

namespace
{

// Kept per thread, so SetAxes has to be called on the thread that later runs Collect; another
// thread still sees its own axes, at first the world's x and y.
thread_local BillboardAxes tAxes;

// A small integer hash: the particles' random draws from their seed and number.
float Hash01(std::uint32_t seed, std::uint32_t i, std::uint32_t salt)
{
    // The same three inputs give the same number every time, which keeps a particle steady from
    // frame to frame. The salt separates its draws: 1 heading, 2 speed, 3 start radius, 4 first
    // angle, 5 spin, 6 birth delay.
    std::uint32_t x = seed * 0x9E3779B1u ^ (i + 1u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

const dm::engine::scene::FrameTime& TimeOf(const dm::engine::scene::Component& c)
{
    return c.GetGameObject().GetWorld().Time();
}

// Without view services there is no pool to take the object, so it is switched off and the effect
// still disappears.
void GiveBack(GameObject& object)
{
    if (ViewServices* views = ViewServices::Find())
    {
        views->Recycle(&object);
    }
    else
    {
        object.SetActive(false);
    }
}

// A number field that may not be negative (a broken effect is refused with the field named).
template <class T, class M>
auto NonNegative(M T::*member)
{
    return [member](T& target, const json& j, FieldReadContext&) -> std::string
    {
        if (!j.is_number())
        {
            return "expected a number";
        }
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < 0.0 || v > 1e6)
        {
            return "expected a number from 0 to 1000000, not " + j.dump();
        }
        // For an integer member the cast drops the fraction, so 2.7 becomes 2; the upper limit
        // checked above keeps the value within 32 bits.
        target.*member = static_cast<M>(v);
        return {};
    };
}

}  // namespace

std::string ReadColor(const json& j, Color& out)
{
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    {
        return "expected [r, g, b] or [r, g, b, a]";
    }
    // Alpha starts at 1 and is kept when only three channels are given. Channels may go above 1,
    // up to 16.
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number() || !(j[i].get<double>() >= 0.0 && j[i].get<double>() <= 16.0))
        {
            return "expected colour channels from 0";
        }
        v[i] = static_cast<float>(j[i].get<double>());
    }
    // Written only after every channel has passed, so a refused colour leaves the target as it
    // was.
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

// ParticleEffectBind.

ParticleSystem* ParticleEffectBind::particlePFX() const
{
    return GetGameObject().GetComponent<ParticleSystem>();
}

void ParticleEffectBind::Setup()
{
    initialScale = GetTransform().LocalScale();
}

// ParticleEmitter.

void ParticleEmitter::SetAxes(const BillboardAxes& axes)
{
    tAxes = axes;
}

// An object without a particle system counts as a one-shot.
bool ParticleEmitter::Loops() const
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    return system != nullptr && system->main.loop;
}

void ParticleEmitter::OnEnable()
{
    // The seed depends only on the object's id, so two emitters differ from each other, while
    // replaying one emitter repeats its pattern.
    seed_ = GetGameObject().Id().index * 2654435761u + GetGameObject().Id().generation;
    Play();
}

void ParticleEmitter::Play()
{
    age_ = 0.0f;
    // Negative values mean "not stopped" and "not cleared". clearedAge_ must be below 0, because
    // BirthOf demands a birth later than it and a loop's first particle is born at exactly 0.
    stopAge_ = -1.0f;
    clearedAge_ = -1.0f;
    bursts_ = {};
    nextBurst_ = 0;
}

void ParticleEmitter::StopEmitting()
{
    // Only the first stop counts; a later call must not move the stop age on and let particles be
    // born in between.
    if (stopAge_ < 0.0f)
    {
        stopAge_ = age_;
    }
}

void ParticleEmitter::Emit(std::int32_t n)
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    // The bursts form a ring: once all kBursts slots are used, the next one overwrites the oldest,
    // and its remaining particles vanish.
    Burst& b = bursts_[nextBurst_];
    nextBurst_ = (nextBurst_ + 1) % kBursts;
    b.age = age_;
    b.n = std::max(n, 0);
    // Place and multipliers are copied at this moment, so a burst stays where it was fired even if
    // the object moves on.
    b.at = GetTransform().Position();
    b.size = system != nullptr ? system->main.startSizeMultiplier : 1.0f;
    b.speed = system != nullptr ? system->main.startSpeedMultiplier : 1.0f;
}

void ParticleEmitter::Clear()
{
    // Hides every particle born up to now; later births still show, so a loop carries on.
    clearedAge_ = age_;
    bursts_ = {};
}

// A looping system counts as playing for as long as its loop flag is set, so RecycleParticle does
// not give it back. Without a system the particle lifetime stands in for the duration.
bool ParticleEmitter::IsPlaying() const
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    if (system == nullptr)
    {
        return age_ < lifetime;
    }
    return system->main.loop || age_ < system->main.duration;
}

void ParticleEmitter::Simulate(float seconds, bool restart)
{
    if (restart)
    {
        Play();
    }
    // Negative steps count as 0, so the age never runs backwards. The simulation speed is not
    // applied here, unlike in Update.
    age_ += std::max(seconds, 0.0f);
}

void ParticleEmitter::Update()
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    const float speedFactor = system != nullptr ? system->main.simulationSpeed : 1.0f;
    age_ += TimeOf(*this).deltaTime * speedFactor;
}

// Works out one particle's state directly from its age, with no stepping, so skipped or uneven
// frames cannot change its path. Returns false, leaving the pose untouched, for a particle not yet
// born or already past its life.
bool ParticleEmitter::PoseOf(std::int32_t i, float born, Vector3 centre, float sizeScale, float speedScale,
                             Pose& out) const
{
    // The lower bound keeps the division by life below from dividing by zero.
    const float life = std::max(lifetime, 1e-3f);
    const float t = age_ - born;
    if (t < 0.0f || t >= life)
    {
        return false;
    }
    const auto n = static_cast<std::uint32_t>(i);
    const float k = t / life;
    // Spread is the full angle in degrees, and half of it lies on each side of the heading: 90
    // gives 45 degrees, or about 0.785 radians.
    const float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f * std::numbers::pi_v<float> / 180.0f;
    const Vector3 up = GetTransform().Up();
    const float base = std::atan2(up.y, up.x);
    const float a = base + (Hash01(seed_, n, 1) * 2.0f - 1.0f) * half;
    const Vector3 dir{std::cos(a), std::sin(a), 0.0f};
    // Each particle gets 55 to 100 percent of the speed. It starts at v and slows to rest after v
    // * life / 2; at half its life it has covered 0.375 * v * life.
    const float v = speed * speedScale * (0.55f + 0.45f * Hash01(seed_, n, 2));
    // Particles slow as they go: the distance eases out over the life.
    const float travel = v * life * (1.0f - (1.0f - k) * (1.0f - k)) * 0.5f;
    Vector3 at = centre;
    switch (shape)
    {
        case EmitShape::Burst:
            at = centre + dir * (radius * Hash01(seed_, n, 3) + travel);
            break;
        case EmitShape::Ring:
            at = centre + dir * (radius + travel);
            break;
        case EmitShape::Rise:
        {
            // The square root spreads the starts evenly over the area; a plain random radius would
            // crowd them near the centre.
            const float r = radius * std::sqrt(Hash01(seed_, n, 3));
            at = centre + dir * r + Vector3{0.0f, 0.0f, -v * t};
            break;
        }
        case EmitShape::Orbit:
        {
            // Dividing the distance by the radius gives the angle travelled, so v stays a speed
            // along the circle. The 0.1 guards against a zero radius.
            const float turn = a + v * t / std::max(radius, 0.1f);
            at = centre + Vector3{std::cos(turn), std::sin(turn), 0.0f} * radius;
            break;
        }
    }
    // Thrown up towards the camera (negative z), pulled back to the floor.
    const float height = std::max(0.0f, lift * t - 0.5f * gravity * t * t);
    // With lift 4 and gravity 8 a particle peaks at height 1 after 0.5 s, is down at 1 s, and then
    // stays at 0.
    at.z -= height;
    out.at = at;
    out.size = (size + (endSize - size) * k) * sizeScale;
    // Fades slowly at first and faster later: alpha is still 0.75 at half the life.
    out.alpha = 1.0f - k * k;
    // Starts at any angle of a full turn and spins at -2 to 2 radians per second.
    out.angle = Hash01(seed_, n, 4) * 6.2831853f + t * (Hash01(seed_, n, 5) - 0.5f) * 4.0f;
    return true;
}

bool ParticleEmitter::BirthOf(std::int32_t i, float& born) const
{
    const float life = std::max(lifetime, 1e-3f);
    if (!Loops())
    {
        // One-shot births are scattered over the first tenth of the life, so the particles do not
        // all appear in the same instant.
        born = Hash01(seed_, static_cast<std::uint32_t>(i), 6) * 0.1f * life;
        return born > clearedAge_;
    }
    // Particle i is reborn every life, staggered over the cycle; none is born after the stop.
    const float phase = life * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
    // Finds the latest birth up to this age. With life 2 and count 4, particle 1 has phase 0.5; at
    // age 3 it was last born at 2.5. Had emission stopped at 2, its last birth would stay 0.5, so
    // it would die at 2.5 and not return.
    const float until = stopAge_ >= 0.0f ? std::min(age_, stopAge_) : age_;
    if (until < phase)
    {
        return false;
    }
    born = phase + std::floor((until - phase) / life) * life;
    return born > clearedAge_;
}

// Hands over each particle with its birth and source values, whether or not it is still alive;
// PoseOf sorts that out. LiveCount and Collect share this walk, so the count agrees with what is
// drawn.
template <class F>
void ParticleEmitter::ForEachParticle(F&& f) const
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    const float sizeScale = system != nullptr ? system->main.startSizeMultiplier : 1.0f;
    const float speedScale = system != nullptr ? system->main.startSpeedMultiplier : 1.0f;
    const Vector3 centre = GetTransform().Position();
    float born = 0.0f;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (BirthOf(i, born))
        {
            f(i, born, centre, sizeScale, speedScale);
        }
    }
    // Each burst numbers its particles past the system's own and the other bursts', so they differ.
    for (std::size_t k = 0; k < kBursts; ++k)
    {
        const Burst& b = bursts_[k];
        for (std::int32_t i = 0; i < b.n; ++i)
        {
            // With count 20, particle 3 of burst 1 gets number 20 + 1024 + 3 = 1047. Up to 1024
            // particles, a burst's numbers do not run into the next burst's.
            f(count + static_cast<std::int32_t>(k) * 1024 + i, b.age, b.at, b.size, b.speed);
        }
    }
}

std::int32_t ParticleEmitter::LiveCount() const
{
    std::int32_t live = 0;
    Pose pose{};
    ForEachParticle([&](std::int32_t i, float born, Vector3 centre, float sizeScale, float speedScale)
                    { live += PoseOf(i, born, centre, sizeScale, speedScale, pose) ? 1 : 0; });
    return live;
}

void ParticleEmitter::Collect(dm::engine::render::BatchList& out) const
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    const Color tint = system != nullptr ? system->main.startColor : Color{1.0f, 1.0f, 1.0f, 1.0f};
    // The object's scale enlarges the particles themselves, not the distances they travel.
    const float scale = GetTransform().LossyScale().x;
    WorldBatch& batch = out.Next();
    batch.texture = sprite ? sprite->texture : nullptr;
    if (!batch.texture)
    {
        // On a plain white texture the quads show the particle colour itself.
        batch.texture = dm::engine::render::Texture::White();
    }
    Pose pose{};
    const auto draw = [&](const Pose& p)
    {
        const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * p.alpha};
        AppendBillboard(batch, tAxes, p.at, p.size * scale, p.angle, c, sprite.get());
    };
    ForEachParticle(
        [&](std::int32_t i, float born, Vector3 centre, float sizeScale, float speedScale)
        {
            if (PoseOf(i, born, centre, sizeScale, speedScale, pose))
            {
                draw(pose);
            }
        });
    // The batch was taken before it was known whether anything is alive, so an empty one is handed
    // back.
    if (batch.vertices.empty())
    {
        out.DropLast();
    }
}

// RecycleParticle.

void RecycleParticle::OnEnable()
{
    particleStarted = true;
}

void RecycleParticle::Update()
{
    const auto* system = GetGameObject().GetComponent<ParticleSystem>();
    const auto* emitter = GetGameObject().GetComponent<ParticleEmitter>();
    // A missing system or emitter counts as finished, so such an object goes back at its first
    // update.
    const bool playing = system != nullptr && emitter != nullptr && emitter->IsPlaying();
    if (!playing && particleStarted)
    {
        // Cleared first so that the object is given back once per enabling.
        particleStarted = false;
        GiveBack(GetGameObject());
    }
}

// VFXRico.

void VFXRico::Awake()
{
    // The spark, the burst and the big flash are the template's first three children.
    const auto& children = GetTransform().Children();
    // With fewer children the remaining slots stay empty, which Emit checks for each one.
    for (std::size_t i = 0; i < particles.size() && i < children.size(); ++i)
    {
        particles[i] = &children[i]->GetGameObject();
    }
}

std::int32_t VFXRico::BurstOf(float strength)
{
    // Also catches NaN. Above the threshold the count rises slowly, then steeply: strength 20
    // gives 1, 45 gives 4, and 90 or more gives 12.
    if (!(strength >= 20.0f))
    {
        return 0;
    }
    const float t = std::clamp(strength / 90.0f, 0.0f, 1.0f);
    const float eased = 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f);
    return static_cast<std::int32_t>(std::nearbyint(12.0f * eased));
}

void VFXRico::Emit(Color, float strength)
{
    // Only this resets the timer; enabling does not. A reused object needs a call to Emit, or its
    // old timer sends it back at the next update.
    timer = 0.0f;
    if (strength >= 20.0f)
    {
        if (GameObject* second = particles[1].Get())
        {
            if (auto* e = second->GetComponent<ParticleEmitter>())
            {
                e->Emit(BurstOf(strength));
            }
        }
    }
    if (GameObject* third = particles[2].Get())
    {
        // Set both ways, so a weaker hit switches off the flash left from a strong one.
        third->SetActive(strength >= 90.0f);
    }
    if (GameObject* first = particles[0].Get())
    {
        if (auto* e = first->GetComponent<ParticleEmitter>())
        {
            e->Play();
        }
    }
}

void VFXRico::Update()
{
    if (timer >= lifetime)
    {
        GiveBack(GetGameObject());
        return;
    }
    timer += TimeOf(*this).deltaTime;
}

// VFXBeam.

void VFXBeam::Awake()
{
    lr = GetGameObject().GetComponent<dm::engine::render::LineRenderer>();
}

void VFXBeam::ShootBeam(Vector3 startPos, Vector3 endPos, Color color)
{
    if (auto* line = lr.Get())
    {
        line->positions.assign({startPos, endPos});
        line->startWidth = 2.0f;
        line->endWidth = 2.0f;
        // For an opaque colour the start alpha is 0, so the beam fades in along its length towards
        // the end point.
        line->startColor = {color.r, color.g, color.b, color.a - 1.0f};
        line->endColor = color;
    }
    elapsed = 0.0f;
    shooting = true;
}

void VFXBeam::Update()
{
    if (!shooting)
    {
        return;
    }
    // Tested before the time moves on, so the last, thinnest width is set before the object goes
    // back.
    if (elapsed >= duration)
    {
        shooting = false;
        GiveBack(GetGameObject());
        return;
    }
    // Uses unscaled time, so the beam finishes even while game time is slowed or stopped.
    elapsed += TimeOf(*this).unscaledDeltaTime;
    const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    // Narrows from 2 to 0.25, quickly at first: halfway through the width is already about 0.76.
    const float width = 2.0f + (0.25f - 2.0f) * std::sin(t * 3.14159265f * 0.5f);
    if (auto* line = lr.Get())
    {
        line->startWidth = width;
        line->endWidth = width;
    }
}

// ImpactLine.

void ImpactLine::Awake()
{
    lineParticles.assign(1, &GetGameObject());
}

void ImpactLine::OnEnable()
{
    lineTimer = 0.0f;
    // Without this reset the first update would step the particles by all the real time spent
    // since the last use.
    lastRealtime = TimeOf(*this).realtimeSinceStartup;
}

void ImpactLine::Play(Color)
{
    lineTimer = 0.0f;
    lastRealtime = TimeOf(*this).realtimeSinceStartup;
}

void ImpactLine::Update()
{
    if (lineTimer >= lineLifetime)
    {
        GiveBack(GetGameObject());
        return;
    }
    const auto& time = TimeOf(*this);
    lineTimer += time.unscaledDeltaTime;
    if (!lineParticles.empty())
    {
        if (GameObject* first = lineParticles.front().Get())
        {
            // Stepped by hand on real time, so the line runs while the game's time stands still.
            for (auto* e : first->GetComponentsInChildren<ParticleEmitter>())
            {
                // The emitter's own Update already adds the game's deltaTime, so only the rest is
                // added here: a real step of 0.016 s gives 0.016 when game time stands still and
                // about 0 at normal speed.
                e->Simulate(static_cast<float>(time.realtimeSinceStartup - lastRealtime) - time.deltaTime,
                            false);
            }
        }
    }
    lastRealtime = time.realtimeSinceStartup;
}

// Registration.

void RegisterEffectComponents(ComponentRegistry& registry, const ViewArt& art)
{
    // These values live in the system's main module, so each reader passes p.main to a checker
    // built for that type.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Custom("duration", [](ParticleSystem& p, const json& j, FieldReadContext& c)
                { return NonNegative(&ParticleSystem::MainModule::duration)(p.main, j, c); })
        .Custom("loop",
                [](ParticleSystem& p, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_boolean())
                    {
                        return "expected true or false";
                    }
                    p.main.loop = j.get<bool>();
                    return {};
                })
        .Custom("startColor", [](ParticleSystem& p, const json& j, FieldReadContext&)
                { return ReadColor(j, p.main.startColor); })
        .Custom("simulationSpeed", [](ParticleSystem& p, const json& j, FieldReadContext& c)
                { return NonNegative(&ParticleSystem::MainModule::simulationSpeed)(p.main, j, c); })
        .Custom("startLifetime", [](ParticleSystem& p, const json& j, FieldReadContext& c)
                { return NonNegative(&ParticleSystem::MainModule::startLifetimeMultiplier)(p.main, j, c); })
        .Custom("startDelay", [](ParticleSystem& p, const json& j, FieldReadContext& c)
                { return NonNegative(&ParticleSystem::MainModule::startDelayMultiplier)(p.main, j, c); });

    registry.Register<ParticleEffectBind>("ParticleEffectBind")
        .Custom("effectType",
                [](ParticleEffectBind& b, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_number_integer())
                    {
                        return "expected the kind's number";
                    }
                    // Any integer is accepted here, with or without a row in the effect table.
                    b.type = static_cast<PFXType>(j.get<std::int32_t>());
                    return {};
                })
        .Custom("quantity", NonNegative(&ParticleEffectBind::quantity))
        .Field("offset", &ParticleEffectBind::offset)
        .Field("recolorChildren", &ParticleEffectBind::recolorChildren)
        .Custom("pfxColor",
                [](ParticleEffectBind& b, const json& j, FieldReadContext&) -> std::string
                {
                    // A value that is not a string becomes an empty name, matches none of the
                    // modes and ends in the same error as an unknown one.
                    const std::string mode = j.is_string() ? j.get<std::string>() : std::string();
                    if (mode == "None" || mode == "Dust" || mode == "Water")
                    {
                        b.pfxColor = mode == "None"   ? PFXColor::None
                                     : mode == "Dust" ? PFXColor::Dust
                                                      : PFXColor::Water;
                        return {};
                    }
                    return "expected \"None\", \"Dust\" or \"Water\"";
                })
        .Field("audioEvent", &ParticleEffectBind::audioEvent);

    // The sprite reader keeps a reference to art, so art has to outlive every later read through
    // this registry.
    registry.Register<ParticleEmitter>("ParticleEmitter")
        .Custom("sprite",
                [&art](ParticleEmitter& e, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_string())
                    {
                        return "expected a sprite name";
                    }
                    e.sprite = art.SpriteOrPlaceholder(j.get<std::string>());
                    return {};
                })
        .Custom("shape",
                [](ParticleEmitter& e, const json& j, FieldReadContext&) -> std::string
                {
                    const std::string s = j.is_string() ? j.get<std::string>() : std::string();
                    if (s == "Burst" || s == "Ring" || s == "Rise" || s == "Orbit")
                    {
                        e.shape = s == "Burst"  ? EmitShape::Burst
                                  : s == "Ring" ? EmitShape::Ring
                                  : s == "Rise" ? EmitShape::Rise
                                                : EmitShape::Orbit;
                        return {};
                    }
                    return "expected \"Burst\", \"Ring\", \"Rise\" or \"Orbit\"";
                })
        .Custom("count", NonNegative(&ParticleEmitter::count))
        .Custom("lifetime", NonNegative(&ParticleEmitter::lifetime))
        .Custom("speed", NonNegative(&ParticleEmitter::speed))
        .Custom("size", NonNegative(&ParticleEmitter::size))
        .Custom("endSize", NonNegative(&ParticleEmitter::endSize))
        .Custom("radius", NonNegative(&ParticleEmitter::radius))
        .Custom("gravity", NonNegative(&ParticleEmitter::gravity))
        .Custom("lift", NonNegative(&ParticleEmitter::lift))
        .Custom("spread", NonNegative(&ParticleEmitter::spread))
        .Custom("color",
                [](ParticleEmitter& e, const json& j, FieldReadContext&) { return ReadColor(j, e.color); })
        .Field("sortingOrder", &ParticleEmitter::sortingOrder);

    registry.Register<RecycleParticle>("RecycleParticle");
    registry.Register<VFXRico>("VFXRico").Custom("lifetime", NonNegative(&VFXRico::lifetime));
    registry.Register<VFXBeam>("VFXBeam").Custom("duration", NonNegative(&VFXBeam::duration));
    registry.Register<ImpactLine>("ImpactLine")
        .Custom("lineLifetime", NonNegative(&ImpactLine::lineLifetime));
}

}  // namespace GamePlay
