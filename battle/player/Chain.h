#pragma once

#include "battle/player/ProjectileBase.h"

#include <cstdint>
#include <string_view>

namespace GamePlay
{

/// A link of the chain powerup: straight at 40 units a second for up to 10 s; each link hits harder
/// (its number × the owner's bounce damage ratio) and may fire the next from the actor it hit. Main
/// thread of the battle.
class Chain : public ProjectileBase
{
public:
    static constexpr std::string_view kTemplate = "Chain";

    std::int32_t multiCount = 0;
    std::int32_t equipmentID = 0;

    void Init() override;
    /// Strength 600 for 10 s, the link number and the look; size from the owner's disc statistics.
    void Setup(Actor* owner, std::int32_t multiCount, Vec2 direction, std::int32_t equipid);
    using ProjectileBase::Setup;
    void SetEquip(std::int32_t id);
    void OnCollision_Obstacle(Vec2 normal, ColliderHandle collider) override;
    void OnCollision_Damage(Actor* target) override;
    using ProjectileBase::OnCollision_Damage;
    void FoldState(StateHasher& hasher) const override;
};

}  // namespace GamePlay
