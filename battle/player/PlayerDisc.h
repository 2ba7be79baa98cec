#pragma once

#include "battle/entity/DiscHit.h"
#include "battle/entity/PowerupType.h"
#include "battle/player/Disc.h"
#include "battle/player/PlayerViews.h"
#include "battle/world/WorldParts.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace GamePlay
{
class Player;
}

/// The disc a hero throws: its flight set by the thrower's disc statistics and changed by the
/// thrower's powerups (return, bounces, passing through actors or walls, explosion, burst, chain, fire
/// and slime trails, the jump-damage charge). Three kinds: the hero's own throw (Normal), the extra discs
/// of a volley (Multi) and the small discs of a burst (Mini). A sight source of the tall grass while it
/// flies. Main thread of the battle.
///
/// After the disc's own virtual operations comes one more: IsAnExplosive.
class PlayerDisc : public GamePlay::Disc, public GamePlay::World::ISightDisc
{
public:
    static constexpr std::string_view kTemplate = "PlayerDisc";

    GamePlay::Player* ownerPlayer = nullptr;
    /// The powerup kinds the disc carries, handed over by the thrower.
    std::set<std::int32_t> powerups;
    bool canBePickedUp = true;
    bool jumpDamageUp = false;
    GamePlay::DiscType discType = GamePlay::DiscType::Normal;
    bool isBurning = false;
    Fixed fireDistance;
    bool isSliming = false;
    Fixed slimeDistance;

    bool discmodel() const { return discmodel_; }
    void discmodel(bool v) { discmodel_ = v; }
    GamePlay::IDiscAppear* appearance() const { return Appearance<GamePlay::IDiscAppear>(); }
    /// The owner's bounce allowance is not used up.
    bool canbounce() const;

    /// Why the hero's disc statistics cannot fly a disc (a speed, duration, speed limit, mass, radius or
    /// scale of zero or less, or not a number), naming the first; none when they can.
    static std::optional<std::string> CheckStats(const GamePlay::Actor& owner);
    /// Prepares and throws the disc. Without an owner whose statistics can fly it, the disc goes back to
    /// its pool at once (reported once per hero).
    void Setup(Vec2 throwDir, GamePlay::Player* _owner, std::int32_t _equipment,
               std::set<std::int32_t> _powerups, GamePlay::DiscType _isMiniDisc);
    using Disc::Setup;

    /// Carries ExplosiveDisc without MultiDisc.
    virtual bool IsAnExplosive() const;
    /// Dropped, or coasting slower than 15, with no floor under it.
    bool IsDroppedInHazard() const;
    /// Farther from the arena's centre than half the diagonal of its bounds.
    bool IsWayOutOfBounds() const;
    void CheckJumpBuff();
    /// Switches the fire and slime trails by the distance from the owner.
    void BurnGround();
    /// Nodes for the next launch's copy of the powerups to take (their values mean nothing): some made
    /// with the disc, and those of earlier throws.
    std::set<std::int32_t>& SparePowerups() { return sparePowerups_; }
    bool Has(::PowerupType type) const { return powerups.contains(static_cast<std::int32_t>(type)); }
    /// The disc as the throw damage reads it at a hit on `hurt` (before the hit is counted).
    GamePlay::DiscHit HitOf() const;

    void OnTriggerEnter2D(ColliderHandle other) override;
    void Init() override;
    void Reset() override;
    void Dispose() override;
    Fixed mass() const override;
    void mass(Fixed v) override { ProjectileBase::mass(v); }
    Fixed impactMass() const override;
    void impactMass(Fixed v) override { ProjectileBase::impactMass(v); }
    Movement movement() const override { return ProjectileBase::movement(); }
    void movement(Movement v) override;
    void SetSacle(Fixed sacle) override;
    void StartThrow() override;
    void MoveProjectile() override;
    void ThrowEnd() override;
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(GamePlay::Actor* target) override;
    using Disc::OnCollision_Damage;
    void GameObjectRecycle(bool vanish) override;
    void equipmentID(std::int32_t value) override;
    using Disc::equipmentID;
    void OnFree() override;
    void OnDropped() override;
    bool IsPlayerDisc() const override { return true; }
    void FoldState(GamePlay::StateHasher& hasher) const override;

    GamePlay::Actor* SightOwner() const override;
    dm::engine::fixmath::FixedVector2 SightPosition() const override { return TS_Position(); }

protected:
    void OnSimulate(Fixed dt) override;

private:
    /// Empties powerups into the spare nodes for the next launch.
    void KeepPowerupNodes();
    /// Takes the powerup off the disc, its node to the spare ones.
    void DropPowerup(::PowerupType type);
    void SpareNode(std::set<std::int32_t>::node_type node);
    /// A fire (or ice) cell at the disc and more back along the step's path.
    void LayTrail(bool fire, Fixed pathLength);

    bool discmodel_ = false;
    std::set<std::int32_t> sparePowerups_;
    bool sparesMade_ = false;
};
