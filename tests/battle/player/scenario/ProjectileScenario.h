#pragma once

#include "battle/entity/BattleContext.h"
#include "battle/player/Disc.h"
#include "battle/player/DiscEffects.h"
#include "battle/player/PlayerDisc.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/ProjectilePool.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/player/scenario/HeroScenario.h"

#include <string>
#include <string_view>
#include <vector>

namespace hero_test
{

using GamePlay::ProjectileEnum;
using Movement = GamePlay::ProjectileEnum::Movement;

/// A plain projectile that logs which of its operations the contacts reach.
class TestShot : public GamePlay::ProjectileBase
{
public:
    static constexpr std::string_view kTemplate = "TestShot";

    std::vector<std::string> log;
    int disposals = 0;
    /// A contact that reaches the routing ends the flight.
    bool stopOnContact = false;

    void OnCollision_Obstacle(Vec2 normal, ColliderHandle c) override
    {
        log.push_back("obstacle");
        ProjectileBase::OnCollision_Obstacle(normal, c);
    }
    void OnCollision_Projectile(Vec2, ColliderHandle) override { log.push_back("projectile"); }
    void OnCollision_Damage(Vec2 normal, ColliderHandle c) override
    {
        log.push_back("damage collider");
        ProjectileBase::OnCollision_Damage(normal, c);
    }
    void OnCollision_Damage(GamePlay::Actor* target) override
    {
        log.push_back("actor " + std::to_string(target->guid));
    }
    void CollisionEnterThisFrame2D(Vec2 normal, ColliderHandle c) override
    {
        log.push_back("contact");
        ProjectileBase::CollisionEnterThisFrame2D(normal, c);
        if (stopOnContact)
        {
            GameObjectRecycle(false);
        }
    }
    void Dispose() override
    {
        if (enable)
        {
            ++disposals;
        }
        ProjectileBase::Dispose();
    }
};

/// A disc that keeps what its eased forces gave in each step.
class TestDisc : public GamePlay::Disc
{
public:
    static constexpr std::string_view kTemplate = "TestDisc";

    std::vector<double> throwSpeeds;
    std::vector<FixedVector2> returns;
    std::vector<double> freeSpeeds;

    Fixed CalculateThrowSpeed() override
    {
        const Fixed speed = Disc::CalculateThrowSpeed();
        throwSpeeds.push_back(speed.ToDouble());
        return speed;
    }
    Vec2 CalculateReturn() override
    {
        const Vec2 r = Disc::CalculateReturn();
        returns.push_back(r);
        return r;
    }
    void OnFree() override
    {
        freeSpeeds.push_back(velocity.Magnitude().ToDouble());
        Disc::OnFree();
    }
};

/// The powerup effects as a log; a burst and an explosion end the disc as the real ones do.
class RecordingDiscEffects : public GamePlay::IDiscEffects
{
public:
    std::vector<std::string> log;

    void MultiDisc(::PlayerDisc& disc) override
    {
        log.push_back("volley " + std::to_string(disc.powerups.size()));
    }
    void MultiDiscBurst(::PlayerDisc& disc, GamePlay::Actor& target) override
    {
        log.push_back("burst on " + std::to_string(target.guid));
        disc.GameObjectRecycle(true);
    }
    void DiscExplosion(::PlayerDisc& disc) override
    {
        log.push_back("explosion");
        disc.GameObjectRecycle(true);
    }
    void SpawnChain(GamePlay::Actor& owner, GamePlay::Actor& struck, std::int32_t link,
                    std::int32_t equipment) override
    {
        log.push_back("chain " + std::to_string(link) + " from " + std::to_string(struck.guid) + " by " +
                      std::to_string(owner.guid) + " look " + std::to_string(equipment));
    }
};

inline GamePlay::ProjectilePool& Pool()
{
    return GamePlay::BattleContext::Current().Slot<GamePlay::ProjectilePool>();
}

/// A projectile of T from the pool at a point of the plane (its template added when missing).
template <typename T>
T* SpawnAt(FixedVector2 at, float radius = 0.5f, std::string tag = "Shot")
{
    auto& templates = Pool().templates;
    const std::string name(T::kTemplate);
    if (!templates.contains(name))
    {
        templates[name] = {.name = name, .radius = radius, .tag = std::move(tag)};
    }
    return Pool().Spawn<T>({at.x.ToFloat(), at.y.ToFloat(), 0.0f}, {});
}

/// A disc thrown from a point: set up for the owner, sized (radius 0.5, scale 1), thrown.
template <typename T>
T* ThrowDiscAt(GamePlay::Actor& owner, FixedVector2 at, FixedVector2 dir, double speed = 30,
               double duration = 0.45, double limit = 1000)
{
    T* disc = SpawnAt<T>(at, 0.5f, "Disc");
    disc->Setup(&owner, 0, dir, Fixed::FromDouble(speed), Fixed::FromDouble(duration),
                Fixed::FromDouble(limit));
    disc->SetRadius(Fixed::Half());
    disc->SetSacle(Fixed::One());
    disc->StartThrow();
    return disc;
}

inline void SetState(GamePlay::BattleState state)
{
    BattleManager::instance()->SetState(state);
}

}  // namespace hero_test
