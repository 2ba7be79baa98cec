#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/entity/ContactParts.h"
#include "battle/entity/Entity.h"
#include "battle/objects/CollectableModel.h"
#include "battle/objects/EntityBody.h"
#include "battle/objects/ObjectTemplates.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace GamePlay
{

class Actor;
class MovingFloor;

enum class CollectableType : std::int32_t
{
    PowerupBook = 1,
    GoldDisc = 2,
    Exp = 3,
    Item = 4,
    ExpItem = 5,
};

enum class CollectableSubType : std::int32_t
{
    SpawnNewExp = 0,
    NoSpawnNewExp = 1,
    UpgreadExp = 2,
};

/// A pickup lying in the arena, made by the match's drop rule from a "Drop" row: it may fly to a
/// target, rides moving floors, is crushed by a moving obstacle coming at it, and when a hero's pickup
/// collider reaches it frees its drop cell and announces itself ("MAP.ON_COLLECTABLED_PICKUP" on the
/// battle's bus). A disposed pickup announces nothing. Stepped with the world's entities.
class CollectableCollsiion : public Entity, public ICollectable
{
public:
    static constexpr float kFlySpeed = 30.0f;

    /// A pickup of the template that a drop row names (its `eresurce`) at a scene point, set up with
    /// the row; none without a world, the template, or a pickup kind for it.
    static CollectableCollsiion* Drop(const DropCfg& row, dm::engine::fixmath::FloatVector3 at);

    EntityBody collision;
    const DropCfg* tableDrop = nullptr;
    dm::engine::fixmath::FloatVector3 initPosition;
    dm::engine::fixmath::FloatVector2 dropposition;
    std::unique_ptr<CollectableModel> model;
    /// What it flies to, or none.
    Entity* target_tansform = nullptr;
    float flySpeed = kFlySpeed;
    float localScale = 1.0f;
    /// The collider's radius before the object's scale.
    float colliderRadius = 0.5f;

    void Init() override;
    ICollectable* AsCollectable() final { return this; }
    virtual void ApplyTemplate(const ObjectTemplate& t);
    virtual void Setup(const DropCfg& row);
    virtual void LoadModel(std::string_view resource);
    virtual void SetFly(Entity* target);
    void OnCollectabled(Actor& player) override;
    virtual void FallInHazard();
    void Dispose() override;
    void Renew() override;
    void FoldState(StateHasher& hasher) const override;

    /// The three act on a moving obstacle or floor only (the collider's trigger filters say so).
    void OnTriggerEnter2D(dm::engine::physics::ColliderHandle other) final;
    void OnTriggerStay2D(dm::engine::physics::ColliderHandle other) final;
    void OnTriggerExit2D(dm::engine::physics::ColliderHandle other) final;

    /// The radius of the collider in the world.
    float radius() const { return colliderRadius * localScale; }

protected:
    void OnSimulate(Fixed dt) override;
    /// The base reaction: the drop cell freed and the pickup announced.
    void Announce();
    /// Moves towards the target; true when it did.
    bool Fly();
    float DistanceToTarget2D() const;
    void Crush();
    /// Drops the floor it rides.
    void LeaveFloor();
    /// Its collider takes part from the start; one armed later is made disabled rather than made and
    /// then taken out of the physics again.
    virtual bool ArmedAtOnce() const { return true; }

    MovingFloor* riding_ = nullptr;
    /// Counts the pickup's lives; 0 while disposed. A delayed call made in one life does nothing in
    /// another.
    std::uint32_t currentLife_ = 0;
    std::uint32_t lives_ = 0;
    /// It announced its pickup: the drop rule let go of it.
    bool announced_ = false;
    /// Dispose keeps the body and the model (set by a pooled subclass around its Dispose).
    bool keepParts_ = false;
};

/// An experience orb: it comes alive 0.33 s after its set-up, draws in the nearest heroes, and gives its
/// experience to the hero that picks it up. A picked-up orb goes back to its slot with its event hub,
/// body and model, and the next drop of an orb makes it again as a new one.
class CollectabledEXP final : public CollectableCollsiion
{
public:
    /// The entity as an orb, or none: what dynamic_cast answers, told by the dynamic type alone (the
    /// class is final, so an orb is exactly a CollectabledEXP). The bots ask it of every pickup.
    static CollectabledEXP* Of(Entity* e)
    {
        return e != nullptr && typeid(*e) == typeid(CollectabledEXP) ? static_cast<CollectabledEXP*>(e)
                                                                     : nullptr;
    }
    static const CollectabledEXP* Of(const Entity* e)
    {
        return e != nullptr && typeid(*e) == typeid(CollectabledEXP) ? static_cast<const CollectabledEXP*>(e)
                                                                     : nullptr;
    }

    static constexpr TemplateKind kKind = TemplateKind::ExpOrb;
    static constexpr float kArmDelay = 0.33f;
    static constexpr std::int32_t kPickupSound = 38;

    enum class EXPType : std::int32_t
    {
        TINY_EXP = 0,
        BIG_EXP = 1,
        HERO_EXP = 2,
    };

    bool isAlive = false;
    float expValue = 0.0f;
    EXPType expType = EXPType::TINY_EXP;
    bool spawnNewOnCollectabled = false;
    float attractRadius = 0.0f;
    float attract = 3.0f;
    Actor* targeter = nullptr;

    void Init() override;
    void ApplyTemplate(const ObjectTemplate& t) override;
    void Reset() override;
    void Setup(const DropCfg& row) override;
    void OnCollectabled(Actor& player) override;
    void Dispose() override;
    void Renew() override;

    /// The slot that made it; a picked-up orb goes back to it for the next drop.
    void KeptBy(MapObjectEntities& keeper) { keeper_ = &keeper; }
    /// Lets go of the body and the model kept for the next life (the slot goes).
    void ReleaseKept();
    /// Before its first life: what that life's set-up would allocate (event hub, model, binding node, room
    /// for the names), for a slot filled before play (MapObjectEntities::Prefill).
    void Prepare();

protected:
    void OnSimulate(Fixed dt) override;
    bool ArmedAtOnce() const override { return false; }

private:
    MapObjectEntities* keeper_ = nullptr;
};

/// An item a PvE monster dropped; it leaves by flying to its hero.
class CollectableItem : public CollectableCollsiion
{
public:
    static constexpr TemplateKind kKind = TemplateKind::Item;

    std::int32_t ID = 0;
    std::int32_t Count = 0;

    void SetItem(std::int32_t id, std::int32_t count);

protected:
    void OnSimulate(Fixed dt) override;
};

/// An item-styled experience piece of the PvE modes; it leaves by flying to its hero.
class CollectableItemExp : public CollectableCollsiion
{
public:
    static constexpr TemplateKind kKind = TemplateKind::ItemExp;

    std::int32_t ExpValue = 0;

    void SetExpValue(std::int32_t value) { ExpValue = value; }

protected:
    void OnSimulate(Fixed dt) override;
};

}  // namespace GamePlay
