/*
 * Drives the visible side of ability projectiles, discs and a hero's own disc: loading a model,
 * setting its spin, and starting or stopping the effects that go with it. Each class builds on the
 * one above and calls its base, so a frame of a hero's disc runs the projectile update, then the
 * spin speed, then the floating effect. State comes from the bound m_entity through dynamic_cast,
 * and an entity of another type leads to a default or an early return. Running effects are kept as
 * number handles, where 0 means none, or as Refs that are checked before use.
 */
#include "battle/view/entity/ProjectileAppear.h"

#include "engine/fixmath/Fixed.h"

#include "battle/ability/ActionWrapper.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/actions/AbilityProjectile.h"
#include "battle/entity/BattleExtension.h"
#include "battle/player/Disc.h"
#include "battle/player/PlayerDisc.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/entity/PlayerAppear.h"

#include "generated/tables/CfgMgr.h"

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;
using Movement = ProjectileEnum::Movement;

namespace
{

// The dropped effect is also read through PFXType::DiscDropped for its template scale, so this
// name and that entry have to stand for the same effect.
constexpr std::string_view kDiscDropped = "DiscDropped";
constexpr std::string_view kDiscFloatingOnWater = "DiscFloatingOnWater";

}  // namespace

// AbilityProjectileAppear.

void AbilityProjectileAppear::LoadModel(std::string_view path, bool getFullPath)
{
    // The base load comes first, because the scale, offset and visibility below apply to the model
    // it brings in.
    AppearModel<ProjectileModel>::LoadModel(path, getFullPath);
    SetModel({1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
    if (ProjectileModel* m = Model())
    {
        m->InitModel();
        m->IsVisible(true);
    }
}

void AbilityProjectileAppear::OnUpdate(Fixed dt)
{
    // The ability system names the look when the projectile is shot; the view takes it from there.
    if (!looked_)
    {
        // The entity may be of another type, or have no source action yet. The record is then
        // null, looked_ stays false and the next frame tries again.
        auto* projectile = dynamic_cast<AbilityProjectile*>(m_entity);
        const auto* record =
            projectile != nullptr && projectile->sourceAction
                ? dynamic_cast<const AbilitySystem::Projectile*>(projectile->sourceAction->action.get())
                : nullptr;
        if (record != nullptr)
        {
            // Set before the load, so the look is loaded once per view even when the load gives no
            // model.
            looked_ = true;
            // A record without an effect name still gets a visible model through the default path.
            LoadModel(record->effectName.empty() ? std::string_view("Fx/Projectile") : record->effectName,
                      true);
            ForceTransform();
        }
    }
    ProjectileAppear::OnUpdate(dt);
}

// DiscAppear.

DiscAppear::DiscAppear(GameObject& object) : ProjectileAppear(object)
{
    // The spinner part is optional; without it the disc is still shown but SpinSpeed has nothing
    // to drive.
    if (GameObject* spinner = Part("DiscAnimator"))
    {
        discAnimator = spinner->GetComponent<dm::engine::render::Animator>();
    }
}

void DiscAppear::Initialize()
{
    // Goes straight to Appearance, so an Initialize added to a class in between would not run for
    // discs.
    Appearance::Initialize();
}

// Swaps the view to the model of another equipment. Repeating the current id returns early while
// its model exists, but loads again if the model is gone. An unknown id leaves the current model
// and equipmentID in place.
void DiscAppear::Setup(std::int32_t id)
{
    if (id == equipmentID && Model() != nullptr)
    {
        return;
    }
    table = CfgMgr::GetEquipmentCfg(id);
    if (table == nullptr)
    {
        return;
    }
    equipmentID = id;
    // The old model goes back before the new one is loaded, so the view does not hold two.
    RecycleModel();
    LoadModel(table->resource, false);
    GameObject* modelObject = Live() ? modelTransf.Get() : nullptr;
    if (modelObject != nullptr)
    {
        if (dm::engine::render::Animator* spinner = discAnimator.Get())
        {
            // Hanging the model under the animator's object is what makes it turn with the spin.
            modelObject->GetTransform().SetParent(&spinner->GetTransform(), true);
        }
    }
    if (ProjectileModel* m = Model())
    {
        m->SetTransform(static_cast<std::int32_t>(DiscModel::TransformType::Throw),
                        static_cast<std::int32_t>(DiscModel::DirectionType::Left));
        m->TransformRenderer(CharacterMode::Gameplay);
        m->IsVisible(true);
    }
    if (GameObject* view = ViewObject())
    {
        // Done after the model is attached, so the recursion reaches its objects too.
        SetLayerRecursively(*view, kViewLayerDefault);
    }
}

// Stops the trail at most once: the handle returns to 0 even when no services are found, and a
// second call does nothing.
void DiscAppear::RemoveTrail()
{
    if (discTrail == 0)
    {
        return;
    }
    if (ViewServices* views = Services())
    {
        views->StopEffect(discTrail);
    }
    discTrail = 0;
}

// Worked example with speed 6 and limit 12, so k = 0.5: a dropped disc gets s = 0.25 and a
// parameter of 0.375, a free one s = 1 and 1.5, and other movements keep s = 1 and 1.5.
void DiscAppear::SpinSpeed()
{
    float s = 1.0f;
    if (const auto* disc = dynamic_cast<const Disc*>(m_entity))
    {
        // A limit of zero would divide by zero; k is then 0, so a dropped disc stands still and a
        // free one turns at 0.75.
        const Fixed k =
            disc->speedLimit > Fixed::Zero() ? disc->velocity.Magnitude() / disc->speedLimit : Fixed::Zero();
        if (disc->movement() == Movement::Dropped)
        {
            s = (k * Fixed::FromFloat(0.5f)).ToFloat();
        }
        else if (disc->movement() == Movement::Free)
        {
            s = (k + Fixed::FromFloat(0.5f)).ToFloat();
        }
    }
    if (dm::engine::render::Animator* spinner = Live() ? discAnimator.Get() : nullptr)
    {
        spinner->SetFloat("SpinSpeed", s * 1.5f);
    }
}

void DiscAppear::OnUpdate(Fixed dt)
{
    ProjectileAppear::OnUpdate(dt);
    SpinSpeed();
}

void DiscAppear::Dispose()
{
    // The trail is known here only by its handle, so it is stopped before the base takes the view
    // down.
    RemoveTrail();
    ProjectileAppear::Dispose();
}

// PlayerDiscAppear.

PlayerDiscAppear::PlayerDiscAppear(GameObject& object) : DiscAppear(object)
{
    blinkPFX = Part("BlinkPFX");
    weaponGlow = Part("WeaponGlow");
    // Both parts are optional and start switched off.
    for (GameObject* part : {blinkPFX.Get(), weaponGlow.Get()})
    {
        if (part != nullptr)
        {
            part->SetActive(false);
        }
    }
}

::PlayerDisc* PlayerDiscAppear::m_disc() const
{
    return dynamic_cast<::PlayerDisc*>(m_entity);
}

// Replaces the unconditional trail of DiscAppear: a disc without a live owner appears with none.
void PlayerDiscAppear::OnAppear()
{
    const ::PlayerDisc* disc = m_disc();
    if (disc != nullptr && disc->LiveOwner() != nullptr)
    {
        AddTrail();
    }
}

void PlayerDiscAppear::OnUpdate(Fixed dt)
{
    // Runs before the checks below, so the spin is updated even when the services are missing.
    DiscAppear::OnUpdate(dt);
    ::PlayerDisc* disc = m_disc();
    ViewServices* views = Services();
    if (disc == nullptr || views == nullptr)
    {
        return;
    }
    if (!disc->IsDroppedInHazard())
    {
        // The handle makes this a one-time stop; later frames out of the hazard find 0 and skip
        // it.
        if (floatingPFX != 0)
        {
            views->StopEffect(floatingPFX);
            floatingPFX = 0;
        }
        if (dm::engine::render::Animator* spinner = discAnimator.Get())
        {
            spinner->SetBool("IsFloating", false);
        }
        return;
    }
    // A running effect has a handle other than 0, which keeps this from starting another one each
    // frame. If the start returns 0, the next frame tries again.
    if (dm::engine::scene::Transform* at = mTransform(); floatingPFX == 0 && at != nullptr)
    {
        floatingPFX = views->PlayEffect(kDiscFloatingOnWater, at->Position(), at);
    }
    if (dm::engine::render::Animator* spinner = discAnimator.Get())
    {
        spinner->SetBool("IsFloating", true);
    }
}

void PlayerDiscAppear::OnMovementChange(std::int32_t movement)
{
    ::PlayerDisc* disc = m_disc();
    ViewServices* views = Services();
    if (disc == nullptr || views == nullptr)
    {
        return;
    }
    Actor* owner = disc->LiveOwner();
    // Held as a reference: a reset moves the marker under the hand joint, out of reach of a name lookup.
    auto* ownerView = owner != nullptr ? owner->Appearance<PlayerAppear>() : nullptr;
    GameObject* handMarker =
        ownerView != nullptr && ownerView->ViewObject() != nullptr ? ownerView->discDropPFX.Get() : nullptr;
    if (movement == static_cast<std::int32_t>(Movement::Dropped) && owner != nullptr &&
        BattleExtension::IsMe(owner))
    {
        // A second drop notice while the marker exists must not spawn another, as the first would
        // lose its only reference.
        if (!droppedPFX)
        {
            droppedPFX = views->Spawn(kDiscDropped, mTransform(), {});
            if (GameObject* marker = droppedPFX.Get())
            {
                // The marker keeps its size whatever the disc's scale.
                const Fixed factor = owner->property ? owner->property->discScaleFactor() : Fixed::One();
                // The marker hangs under the disc's transform, so it takes the inverse of the
                // disc's scale: a factor of 2 gives k = 0.5, and a template scale of 1 becomes
                // 0.5. A factor of zero or less leaves k at 1.
                const float k = factor > Fixed::Zero() ? 1.0f / factor.ToFloat() : 1.0f;
                const EffectTemplate* effect =
                    views->particles != nullptr ? views->particles->GetAsset(PFXType::DiscDropped) : nullptr;
                // The starting size comes from the template and not from the spawned marker, so
                // repeated scaling cannot add up.
                const Vector3 initial = effect != nullptr ? effect->localScale : Vector3{1.0f, 1.0f, 1.0f};
                marker->GetTransform().SetLocalScale({initial.x * k, initial.y * k, initial.z * k});
            }
        }
        if (handMarker != nullptr)
        {
            handMarker->SetActive(true);
        }
    }
    // This tests the disc's own movement(), not the argument. A marker raised above outlasts the
    // call only while movement() is not yet Dropped, so the moment at which the caller changes
    // that state matters.
    if (disc->movement() == Movement::Dropped)
    {
        if (GameObject* marker = droppedPFX.Get())
        {
            views->Recycle(marker);
        }
        // Emptied even if the marker was already gone, so the next drop can spawn a new one.
        droppedPFX = {};
        if (handMarker != nullptr)
        {
            handMarker->SetActive(false);
        }
    }
}

void PlayerDiscAppear::Dispose()
{
    // The Ref is read only while the view is live, and the glow goes out before the base disposes
    // of the rest.
    if (GameObject* glow = Live() ? weaponGlow.Get() : nullptr)
    {
        glow->SetActive(false);
    }
    DiscAppear::Dispose();
}

}  // namespace GamePlay
