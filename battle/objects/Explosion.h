#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsTypes.h"

#include "battle/entity/ContactParts.h"
#include "battle/entity/Entity.h"
#include "battle/level/LevelFile.h"
#include "battle/objects/EntityBody.h"
#include "battle/objects/ObjectTemplates.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay
{

class Actor;

enum class ExplosionType : std::int32_t
{
    Normal = 0,
    Fire = 1,
    Ice = 2,
    Toxic = 3,
};

/// The view record of an explosion kind.
struct ExplosionModelInfo
{
    ExplosionType explosionType = ExplosionType::Normal;
    std::string explosionSoundBig;
    std::string explosionSoundMini;
};

/// A circle that grows from its centre along its template's curve and tells the actors, plants and
/// pickups it reaches (past obstacles) that they were caught, each collider at most once, during the
/// first explosionDuration − fadeDuration seconds of its life; a fire explosion lays a ring of fire cells
/// at 0.25 s. It deals no damage itself: a damage collider it reaches reports the hit to its owner. Listed
/// in BattleManager::activeExplosives while it lives. Its catch pass uses the engine's float physics.
class Explosion : public Entity, public IExplosion
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Explosion;
    static constexpr std::size_t kInRange = 512;
    static constexpr float fireDelay = 0.25f;
    /// The single-precision 0.9 in fixed point.
    static constexpr std::int64_t kMiniRadiusRaw = 3865470464;

    /// An explosion of the template "Explosion" for the owner at the point (the creator puts it one unit
    /// below its disc), initialised and listed; none without a world or the template.
    static Explosion* Spawn(Actor& owner, ExplosionType type, bool mini,
                            dm::engine::fixmath::FloatVector3 at);
    /// The radius of the owner's explosive-disc powerup (its row's first field), 0 without one.
    static Fixed PowerupRadius(const Actor& owner);

    Fixed targetRadius;
    float curRadius = 0.1f;
    float explosionDuration = 0.75f;
    Fixed explosionTimer;
    bool isExploding = false;
    float fadeDuration = 2.0f;
    Actor* owner = nullptr;
    ExplosionType explosionType = ExplosionType::Normal;
    dm::engine::physics::LayerMask killLayers = 0;
    dm::engine::physics::LayerMask obstacleLayer = 0;
    CurveDef radiusCurve;
    std::vector<dm::engine::physics::ColliderHandle> collidersHistory;
    EntityBody explosionCollider;
    bool isMiniExplosion = false;
    bool hasSpawnedFireCells = false;

    void Init() override;
    void ApplyTemplate(const ObjectTemplate& t);
    /// Starts the blast.
    void Init(Actor* owner_, ExplosionType type, bool mini);
    void Dispose() override;
    void FoldState(StateHasher& hasher) const override;
    Actor* m_owner() const override { return owner; }

    /// The template's curve at t in [0, 1] (linear between keys, flat outside them).
    float RadiusAt(float t) const;

protected:
    void OnSimulate(Fixed dt) override;
    void RunTimers(Fixed dt);
    void CatchPass();
    void SpawnFireCells();

private:
    bool CentreInside(dm::engine::physics::LayerMask mask) const;

    std::array<dm::engine::physics::ColliderHandle, kInRange> collidersInRange_{};
};

}  // namespace GamePlay
