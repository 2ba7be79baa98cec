#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/physics/PhysicsHandles.h"
#include "engine/physics/PhysicsTypes.h"

#include "battle/world/WComponent.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace GamePlay
{
class Actor;
}

namespace GamePlay::World
{

class ISightDisc;
class ITussockyPlant;

/// The heroes each sight key has discovered, in ascending key order: a handful of keys, kept in one
/// flat list that a step walks and searches without following nodes.
class SightLists
{
public:
    using Entry = std::pair<std::int64_t, std::vector<Actor*>>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    iterator find(std::int64_t key);
    const_iterator find(std::int64_t key) const;
    /// find(key), trying the entry at `at` first: lists made with the same keys line up.
    iterator find(std::size_t at, std::int64_t key);
    /// The key's list, made empty in its place when the key is new.
    std::vector<Actor*>& operator[](std::int64_t key);
    /// (*this)[key], trying the entry at `at` first.
    std::vector<Actor*>& Of(std::size_t at, std::int64_t key);

private:
    std::vector<Entry> entries_;
};

/// Tall-grass sight, once per logic step in PvP while the battle is Playing: who stands in grass, which
/// side (a team, or a player in free-for-all) has discovered which hidden opponent, who hides again,
/// and which grass turns see-through around the local player's side. Hiding runs before revealing, so a
/// hero lost by one side and found by another in the same step ends visible. The query buffer, the
/// sight maps and the lists are reused, so a step allocates nothing once the lists exist.
class TussockyControl : public WComponent
{
public:
    static constexpr std::size_t kQueryLimit = 64;

    TussockyControl();

    std::array<dm::engine::physics::ColliderHandle, kQueryLimit> results{};
    std::vector<ISightDisc*> throwDiscs;
    SightLists curFrameDiscovers;
    SightLists lastFrameDiscovers;
    std::vector<ITussockyPlant*> discoverPlant;
    dm::engine::physics::LayerMask plantLayer = 0;
    dm::engine::physics::LayerMask playerLayer = 0;

    /// The component's Init, then the two layer masks from the world's actor context.
    void Init(IGameobject* igo) override;
    /// Empty lists, then one empty list in both maps per sight key of the battle's heroes.
    void Start() override;
    /// Appends unless present (a disc being set up).
    void AddDiscEyesight(ISightDisc* disc);
    void RemoveDiscEyesight(ISightDisc* disc);
    /// Whether the viewer's side discovered the target in this step; false when the side has no list.
    bool Discover(const Actor& eyes, const Actor& target) const;
    /// Both maps, the disc list and the plant list emptied (the runner's round end).
    void RoundEnd();
    void Dispose() override;

protected:
    void OnSimulate(dm::engine::fixmath::Fixed dt) override;

private:
    void TransparentPlant(dm::engine::fixmath::FixedVector2 position, dm::engine::fixmath::Fixed radius);
    void DiscoverOpponets(Actor* eyes, dm::engine::fixmath::FixedVector2 position,
                          dm::engine::fixmath::Fixed radius, const std::vector<Actor*>* players);
    void SetVisble();
    bool InGrass(const Actor& player);
    Actor* PlayerAt(dm::engine::physics::ColliderHandle collider) const;

    /// How many of the battle's heroes stand in grass, counted at the step's start and kept as the step
    /// moves them in or out: with none, no side can discover anyone.
    std::size_t inGrass_ = 0;
};

}  // namespace GamePlay::World
