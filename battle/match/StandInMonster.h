#pragma once

#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ContactParts.h"
#include "battle/match/PveServices.h"
#include "battle/world/WorldParts.h"

#include "generated/tables/CoreRecords.h"

#include <memory>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

class StandInMonster;

/// The stand-in's damage trigger: a hero's swing that enters it hurts the monster.
class StandInDamageCollider : public CollisionBehaviour, public IActorCollider
{
public:
    StandInMonster* owner = nullptr;

    void OnTriggerEnter2D(dm::engine::physics::ColliderHandle other) override;
    Actor* ColliderOwner() const override;
    dm::engine::fixmath::FixedVector2 ColliderPosition() const override;
};

/// A plain monster for a battle without the monster target (the local match of the command line): its
/// statistics come from its Monster and MonsterMap rows; once it acts it walks straight at the nearest
/// living hero and bites it (the row's meleeDamage, every skillCD[0] seconds) when in reach. Heroes'
/// swings hurt it; it reports its death on the battle's bus ("MonsterEvent.PLAYER_DEATH") and stays in
/// the monster list, dead, until the round is cleaned up. Deterministic: no draws.
class StandInMonster : public Actor, public IMonsterParts, public dm::engine::physics::ContactListener
{
public:
    static constexpr float kDefaultBite = 10.0f;
    static constexpr float kDefaultBiteInterval = 2.0f;
    static constexpr float kBiteReach = 0.8f;

    StandInMonster();
    ~StandInMonster() override;

    MonsterPlace place;
    const MonsterMapCfg* mapRow = nullptr;
    const MonsterCfg* row = nullptr;
    dm::engine::physics::BodyHandle body;
    dm::engine::physics::ColliderHandle damageCollider;

    ActorKind Kind() const override { return ActorKind::Monster; }
    void Go() override { acting_ = true; }
    bool acting() const { return acting_; }
    void Die(DamegeSource deathType, std::int64_t attacker) override;
    void Dispose() override;
    void FoldState(StateHasher& hasher) const override;

    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;

    /// Made from its rows at `position`; none (logged) when a row is missing or the physics refuses it.
    static std::shared_ptr<StandInMonster> Make(std::int32_t tableID, std::int32_t group, std::int32_t index,
                                                dm::engine::fixmath::FloatVector3 position, bool go);

protected:
    void OnSimulate(Fixed dt) override;

private:
    Actor* Target() const;
    void SyncBody();

    StandInDamageCollider damageBehaviour_;
    bool acting_ = false;
    Fixed biteTimer_;
};

}  // namespace GamePlay::World
