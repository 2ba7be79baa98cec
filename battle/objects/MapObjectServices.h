#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/scene/Color.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{

class Actor;
class BattleContext;
class Entity;
class Teleportal;
struct TurntableSubData;
class Plant;

/// A map event's dialog to open: its window, the event's row and the parameter ApplyEvent had (a
/// powerup series id for an upgrade offer, -1 otherwise).
struct MapEventDialog
{
    std::string_view window;
    const MapEventCfg* row = nullptr;
    std::int32_t param = -1;
};

/// A lucky wheel to show and spin: its slots in wheel order and the indexes of the slots it lands on.
struct TurntableSpin
{
    const std::vector<TurntableSubData*>* slots = nullptr;
    const std::vector<std::int32_t>* results = nullptr;
    /// Called once, when the wheel has stopped (it unpauses the battle and ends the turntable).
    std::function<void()> finish;
};

/// The dialogs map events open, answered by a player: the battle HUD shows them, a headless battle's
/// scripted UI policy answers them. An open event dialog answers once, later: MapEventSystem::Choose
/// (a powerup series for "Battle/GainPowerupUI", an answer index for "Battle/AnswerUI") or
/// MapEventSystem::CompleteEvent when it just closes. Main thread of the battle.
class IMapEventDialogs
{
public:
    virtual ~IMapEventDialogs() = default;
    virtual void Open(const MapEventDialog& dialog) = 0;
    virtual void OpenTurntable(const TurntableSpin& spin) = 0;
    /// The series the open powerup offer will be answered with, when it is decided already.
    virtual const SkillSeriesCfg* PlannedPowerup() const { return nullptr; }
};

/// The views of the map objects. None of them feeds back into the battle; every call does nothing by
/// default. Effect kinds are the battle's particle kinds (PFXType numbers).
class IMapObjectPresentation
{
public:
    virtual ~IMapObjectPresentation() = default;
    /// A pooled particle burst at a scene point; tinted with the powerup colour when asked.
    virtual void PlayPFX(std::int32_t /*kind*/, dm::engine::fixmath::FloatVector3 /*at*/,
                         bool /*powerupTint*/)
    {
    }
    /// A level object's own burst in its own colour (a wobbly prop's); by default the plain burst.
    virtual void PlayTintedPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at,
                               dm::engine::scene::Color /*colour*/)
    {
        PlayPFX(kind, at, false);
    }
    virtual void CameraShake(float /*intensity*/, float /*duration*/) {}
    /// The three effects of a teleporter: ready, charging, used (idle after use).
    virtual void PortalEffects(const Teleportal& /*portal*/, bool /*ready*/, bool /*charging*/, bool /*used*/)
    {
    }
    /// The hero's view restarts its dash trail and snaps to the hero's new place.
    virtual void OnPlayerTeleportal(Actor& /*hero*/, const Teleportal& /*portal*/) {}
    /// A sound of the audio table at an entity (experience pickups: 38).
    virtual void Play3DSound(std::int32_t /*audioId*/, const Entity& /*at*/) {}
    /// An area's model is shown or hidden.
    virtual void ShowArea(const Entity& /*area*/, bool /*shown*/) {}
    /// An explosion's view is set up, full or mini.
    virtual void ExplosionView(const Entity& /*explosion*/, std::int32_t /*type*/, bool /*mini*/) {}
    /// A statue's face sheet shows a cell (0 to 15).
    virtual void StatueFace(const void* /*statue*/, std::int32_t /*cell*/) {}
    /// An animator trigger of a level object ("Hit", "HitBack", "React").
    virtual void AnimatorTrigger(const void* /*object*/, std::string_view /*trigger*/) {}
    /// A plant's look: see-through while the local side hides in it or sees through it, solid otherwise
    /// (and at its set-up).
    virtual void PlantSeeThrough(Plant& /*plant*/, bool /*seeThrough*/) {}
    /// A battle analytics event with its parameters.
    virtual void TrackPlayerAction(std::string_view /*event*/,
                                   const std::vector<std::pair<std::string, std::string>>& /*params*/)
    {
    }
};

/// A map-object presentation that hands every call on to the one it wraps (none: nothing happens), for
/// sinks that add to the battle presentation (sounds, analytics) without taking its place.
class ForwardingMapObjectPresentation : public IMapObjectPresentation
{
public:
    IMapObjectPresentation* inner = nullptr;
    IMapObjectPresentation& Inner()
    {
        static IMapObjectPresentation none;
        return inner != nullptr ? *inner : none;
    }

    void PlayPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at, bool powerupTint) override
    {
        Inner().PlayPFX(kind, at, powerupTint);
    }
    void PlayTintedPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at,
                       dm::engine::scene::Color colour) override
    {
        Inner().PlayTintedPFX(kind, at, colour);
    }
    void CameraShake(float intensity, float duration) override { Inner().CameraShake(intensity, duration); }
    void PortalEffects(const Teleportal& portal, bool ready, bool charging, bool used) override
    {
        Inner().PortalEffects(portal, ready, charging, used);
    }
    void OnPlayerTeleportal(Actor& hero, const Teleportal& portal) override
    {
        Inner().OnPlayerTeleportal(hero, portal);
    }
    void Play3DSound(std::int32_t audioId, const Entity& at) override { Inner().Play3DSound(audioId, at); }
    void ShowArea(const Entity& area, bool shown) override { Inner().ShowArea(area, shown); }
    void ExplosionView(const Entity& explosion, std::int32_t type, bool mini) override
    {
        Inner().ExplosionView(explosion, type, mini);
    }
    void StatueFace(const void* statue, std::int32_t cell) override { Inner().StatueFace(statue, cell); }
    void AnimatorTrigger(const void* object, std::string_view trigger) override
    {
        Inner().AnimatorTrigger(object, trigger);
    }
    void PlantSeeThrough(Plant& plant, bool seeThrough) override
    {
        Inner().PlantSeeThrough(plant, seeThrough);
    }
    void TrackPlayerAction(std::string_view event,
                           const std::vector<std::pair<std::string, std::string>>& params) override
    {
        Inner().TrackPlayerAction(event, params);
    }
};

/// What the map objects read and write of a hero beyond the actor: the teleporter lockout, match
/// experience, bot bonuses, the upgrade rule's next level and powerup admission. The default keeps the
/// lockout and the experience itself, treats every hero as human and admits a series the hero does not
/// hold at its top level; the match installs one that reads and writes the hero's own (the map objects
/// do not link the hero).
class IMapObjectHeroes
{
public:
    virtual ~IMapObjectHeroes() = default;
    virtual bool CanUseTeleportal(const Actor& hero) const;
    virtual void CanUseTeleportal(Actor& hero, bool value);
    /// The hero's match experience grows (and its head bar shows the amount).
    virtual void AddExp(Actor& hero, dm::engine::fixmath::Fixed amount);
    virtual dm::engine::fixmath::Fixed Exp(const Actor& hero) const;
    /// The factor a bot's orb experience is multiplied by (its difficulty's bonus plus the bot
    /// modifiers'); none for a human hero.
    virtual std::optional<float> BotExpFactor(const Actor& /*hero*/) const { return std::nullopt; }
    /// The experience the match's upgrade rule asks for the hero's next level; none without a rule.
    virtual std::optional<std::int32_t> NextLevelExp(const Actor& /*hero*/) const { return std::nullopt; }
    /// The hero may still take or upgrade the series in this match.
    virtual bool AppendPowerup(const Actor& hero, const SkillSeriesCfg& series) const;
    /// The powerup series the hero may be offered in this match, in order.
    virtual std::vector<std::int32_t> SkillSeries(const Actor& hero) const;

private:
    std::map<std::int64_t, bool> lockedOut_;
    std::map<std::int64_t, dm::engine::fixmath::Fixed> exp_;
};

/// The random source of the map objects' looks (statue faces, debris delays, pickup variants): seeded
/// from the battle's seed but kept out of the world state hash, so what is only shown never moves the
/// hash, however many frames are drawn. A context slot.
class MapObjectLooks
{
public:
    explicit MapObjectLooks(BattleContext& context);
    static dm::engine::fixmath::EngineRandom& Random();

private:
    dm::engine::fixmath::EngineRandom random_;
};

/// The seams of the map objects, in the battle context's slot (Current()): the higher targets register
/// what they have at battle set-up; each empty one has the stated fallback.
struct MapObjectServices
{
    /// Without dialogs an event completes at once and a wheel is not shown (a log line says so).
    IMapEventDialogs* dialogs = nullptr;
    IMapObjectPresentation* presentation = nullptr;
    IMapObjectHeroes* heroes = nullptr;
    /// The trigger-zone events content may publish beyond the "Battle.Map." ones.
    std::vector<std::string> allowedTriggerEvents;
    /// The hero whose disc (or other projectile) a collider of the projectile layer is; the match
    /// registers the projectiles' own lookup. Without one, only the actor a collider belongs to answers
    /// (its body or one of its trigger colliders).
    std::function<Actor*(dm::engine::physics::ColliderHandle)> projectileOwner;

    static MapObjectServices& Current();
    Actor* ProjectileOwner(dm::engine::physics::ColliderHandle collider) const;
    IMapObjectPresentation& View() { return presentation != nullptr ? *presentation : noView_; }
    IMapObjectHeroes& Heroes() { return heroes != nullptr ? *heroes : fallbackHeroes_; }

private:
    IMapObjectPresentation noView_;
    IMapObjectHeroes fallbackHeroes_;
};

}  // namespace GamePlay
