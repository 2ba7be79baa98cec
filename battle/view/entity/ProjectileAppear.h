#pragma once

#include "battle/player/PlayerViews.h"
#include "battle/view/entity/Appearance.h"
#include "battle/view/model/ProjectileModel.h"

#include <cstdint>

struct EquipmentCfg;
class PlayerDisc;

namespace GamePlay
{

/// The base of projectile views.
class ProjectileAppear : public AppearModel<ProjectileModel>
{
public:
    using AppearModel<ProjectileModel>::AppearModel;
};

/// The view of an ability projectile: its model at unit scale on the view's origin, the look its
/// projectile record names.
class AbilityProjectileAppear : public ProjectileAppear
{
public:
    using ProjectileAppear::ProjectileAppear;

    void LoadModel(std::string_view path, bool getFullPath) override;
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;

private:
    bool looked_ = false;
};

/// The view of discs (simple discs, bullets and chains): the disc model of an equipment, spinning with
/// the disc's movement.
class DiscAppear : public ProjectileAppear, public IDiscAppear
{
public:
    explicit DiscAppear(dm::engine::scene::GameObject& object);

    std::int32_t equipmentID = 0;
    const EquipmentCfg* table = nullptr;
    dm::engine::scene::Ref<dm::engine::render::Animator> discAnimator;
    std::uint64_t discTrail = 0;

    void ForceTransform() override { Appearance::ForceTransform(); }
    void Initialize() override;
    void Setup(std::int32_t equipmentId) override;
    void OnAppear() override { AddTrail(); }
    virtual void AddTrail() {}
    void RemoveTrail();
    /// "SpinSpeed": 1.5 in flight, 1.5 × (k + 0.5) free, 0.75 × k dropped, k = speed ÷ speed limit.
    virtual void SpinSpeed();
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void Dispose() override;
};

/// The view of a hero's own disc: the floating marker on water, and the local player's dropped markers.
class PlayerDiscAppear : public DiscAppear
{
public:
    explicit PlayerDiscAppear(dm::engine::scene::GameObject& object);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> blinkPFX;
    std::uint64_t floatingPFX = 0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> weaponGlow;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> droppedPFX;

    ::PlayerDisc* m_disc() const;
    void OnAppear() override;
    void OnUpdate(dm::engine::fixmath::Fixed dt) override;
    void OnMovementChange(std::int32_t movement) override;
    void Dispose() override;
};

}  // namespace GamePlay
