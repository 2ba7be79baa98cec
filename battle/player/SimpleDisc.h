#pragma once

#include "battle/player/Disc.h"
#include "battle/player/PlayerViews.h"

#include <string_view>

namespace GamePlay
{

/// A disc without powerups, statistics or trails, thrown by ultimates: it flies out, returns to its
/// thrower and vanishes when the thrower's pickup touches it. Main thread of the battle.
class SimpleDisc : public Disc
{
public:
    static constexpr std::string_view kTemplate = "SimpleDisc";

    IDiscAppear* appearance() const { return Appearance<IDiscAppear>(); }
    void appearance(std::shared_ptr<IDiscAppear> view) { mAppear(std::move(view)); }

    void Init() override;
    /// Both radii become the collider's own, unscaled radius.
    void Reset() override;
    void StartThrow() override;
    void MoveProjectile() override;
    void equipmentID(std::int32_t value) override;
    using Disc::equipmentID;
    void OnColision_Pickup(ColliderHandle collider) override;
};

}  // namespace GamePlay
