#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsTypes.h"

#include "battle/ability/Value.h"
#include "battle/entity/Entity.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace AbilitySystem
{

class AbilityAction;
class BaseRunner;
class IAbilityTexts;
class Modifier;
class TargetWrapper;

/// A unit of the ability system: anything with a position and up and right vectors. The battle's
/// entities are the units.
using IUnit = GamePlay::Entity;

/// The unit's facing and its right hand, as float vectors of its rotation.
dm::engine::fixmath::FloatVector3 UnitUp(const IUnit& unit);
dm::engine::fixmath::FloatVector3 UnitRight(const IUnit& unit);

/// Carries out the actions the runners dispatch (the action handler registers itself).
class IActionHandler
{
public:
    virtual ~IActionHandler() = default;
    /// Runs one action of an event on the target (null: none) with the trigger's temporary values.
    virtual void Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                        const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp) = 0;
};

/// The modifier managers of the units, as the ability runners need them for passive modifiers (the
/// monsters' manager registers itself).
class IUnitModifiers
{
public:
    virtual ~IUnitModifiers() = default;
    /// Applies the modifier to the owner, the owner being the caster, without a target; false when the
    /// owner has no modifier manager.
    virtual bool Apply(IUnit& owner, const std::shared_ptr<Modifier>& modifier) = 0;
    /// Removes every modifier of that name from the owner; false when the owner has no manager.
    virtual bool Remove(IUnit& owner, std::string_view modifierName) = 0;
};

/// An attack-area indicator registered with the runner that started it.
class IDrawAreaBind
{
public:
    virtual ~IDrawAreaBind() = default;
    /// While set, the indicator neither fills nor ends by itself.
    bool Pause = false;
    /// Ends the indicator: it leaves its runner and goes back to its pool.
    virtual void EndDraw() = 0;
};

/// The random points of the target search come from this stream of the battle.
inline constexpr std::string_view kTargetPointStream = "abilityTargetPoints";

/// The ability system's state of one battle (a slot of the battle context): the seams the higher
/// targets fill, the list pool of target lists, the search's scratch buffer and the errors already
/// reported. Main thread.
class AbilityBattle
{
public:
    explicit AbilityBattle(GamePlay::BattleContext& context);
    AbilityBattle(const AbilityBattle&) = delete;
    AbilityBattle& operator=(const AbilityBattle&) = delete;

    /// The state of the battle bound to the calling thread.
    static AbilityBattle& Current();

    GamePlay::BattleContext& context() const { return context_; }

    /// Null until the action handler registers: actions then do nothing.
    IActionHandler* handler = nullptr;
    /// Null until the monsters' modifier manager registers: no passive modifiers then.
    IUnitModifiers* modifiers = nullptr;
    /// Where the battle's ability documents come from; null until the battle's assets register.
    IAbilityTexts* texts = nullptr;
    /// The engine's game time in seconds (the frame clock); 0 when the host sets none.
    std::function<float()> gameTime;

    /// Writes the error line the first time the battle meets this text.
    void LogOnce(const std::string& message) { LogOnce(message, message); }
    /// Writes the line the first time the battle meets this fault (the key), however it is worded.
    void LogOnce(const std::string& fault, const std::string& message);
    /// Whether the unit still takes part in the battle (registered with the world, or no world).
    bool UnitExists(const IUnit* unit) const;
    /// The same, and still the unit that had this guid: an address freed and given to another unit
    /// (a summon, a respawned or pooled one) answers false.
    bool UnitExists(const IUnit* unit, std::int64_t guid) const;
    dm::engine::fixmath::EngineRandom& PointRandom();

    using TargetList = std::vector<std::shared_ptr<TargetWrapper>>;
    /// An empty list of targets from the battle's list pool. Never null.
    std::shared_ptr<TargetList> GetList();
    /// Empties the list (the targets in it are not given back) and keeps it for reuse.
    void ReleaseList(std::shared_ptr<TargetList> list);

    /// The overlap results of one search; reused.
    std::vector<dm::engine::physics::ColliderHandle> scratch;

private:
    GamePlay::BattleContext& context_;
    std::set<std::string, std::less<>> logged_;
    std::vector<std::shared_ptr<TargetList>> lists_;
};

}  // namespace AbilitySystem
