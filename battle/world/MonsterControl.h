#pragma once

#include "engine/fixmath/FixedVector2.h"

#include "battle/entity/Actor.h"
#include "battle/world/WComponent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GamePlay::World
{

/// The guid the next monster of the session receives: 0, −1, −2, ... across every battle served by one
/// battle context.
struct MonsterGuids
{
    std::int64_t guidCounter = 0;
};

/// The PvE monsters of the world, in creation order.
class MonsterControl : public WComponent
{
public:
    MonsterControl();

    const std::vector<Actor*>& monsters() const { return _monsters; }
    /// The monsters whose records it keeps: those listed, none it has removed.
    std::size_t HeldCount() const { return held_.size(); }
    static std::int64_t guidCounter();
    static void guidCounter(std::int64_t value);

    void AddMonster(Actor* monster, std::int32_t group = 0);
    /// The last entry that is that monster goes; an absent one is ignored.
    void RemoveMonster(Actor* monster);
    /// Frees the monsters removed during the step (the world's late step).
    void ReleaseRemoved();
    /// The monsters of a spawn group, in list order, in a pooled list the caller releases.
    std::shared_ptr<std::vector<Actor*>> GetMonster(std::int32_t group) const;
    /// The wave a monster was made for; −1 for one this control does not hold.
    std::int32_t GroupOf(const Actor& monster) const;

    /// One monster of monster-map row `tableID` at (x, y, −0.05), made by the registered factory with
    /// the next guid and added to the current world's monster control. None, with a log line, without
    /// a world, a factory, or when the factory refuses it.
    static Actor* CreateMonster(std::int32_t tableID, std::int32_t group, std::int32_t index,
                                dm::engine::fixmath::FixedVector2 position, bool go);

    /// Every living monster, last to first, starts acting.
    void Start() override;
    /// Every monster, last to first, leaves the camera and is disposed.
    void CleanUpRound();
    void Dispose() override;

private:
    struct Held
    {
        Actor* actor = nullptr;
        std::int32_t group = 0;
        std::shared_ptr<Actor> owner;
    };
    std::vector<Actor*> _monsters;
    std::vector<Held> held_;
    std::vector<std::shared_ptr<Actor>> removed_;
};

}  // namespace GamePlay::World
