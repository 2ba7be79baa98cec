#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedQuaternion.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityEnums.h"
#include "battle/entity/BuffParam.h"
#include "battle/entity/BuffType.h"
#include "battle/entity/CFEase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace GamePlay
{
class Actor;
class BattleContext;
}  // namespace GamePlay

namespace AbilitySystem
{

class AbilityRunner;
class ActionWrapper;
class DrawAttackArea;
class Modifier;
class ModifierRunner;
class TargetWrapper;

/// The intervals of timed summons come from this stream of the battle.
inline constexpr std::string_view kSummonMagicStream = "abilitySummonMagic";

// What the actions need of the battle beyond the actor and the world. The monster side, the map
// objects and the battle presentation fill these seams; without them the actions that need them do
// nothing.

/// A unit's ability manager.
class IAbilityManager
{
public:
    virtual ~IAbilityManager() = default;
    /// The runner of the ability being cast, or none.
    virtual std::shared_ptr<AbilityRunner> current() const = 0;
    /// Casts the ability of that name at the target; the answer is whether it started.
    virtual bool Cast(std::string_view abilityName, const std::shared_ptr<TargetWrapper>& target) = 0;
    /// Marks the manager paused and pauses the current runner's indicators.
    virtual void Pause() = 0;
};

/// A unit's modifier manager.
class IModifierManager
{
public:
    virtual ~IModifierManager() = default;
    virtual void Apply(IUnit* caster, const std::shared_ptr<Modifier>& modifier,
                       const std::shared_ptr<TargetWrapper>& target) = 0;
    virtual void Restart(std::string_view modifierName) = 0;
    virtual void Remove(std::string_view modifierName) = 0;
    /// The runners in the manager's order.
    virtual std::vector<std::shared_ptr<ModifierRunner>> GetModifiers() const = 0;
};

/// What the actions ask of a monster beyond the actor.
class IAbilityMonster
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    virtual ~IAbilityMonster() = default;

    virtual void Dash(Fixed duration, Fixed speed, GamePlay::CFEase ease) = 0;
    virtual void Movement(Fixed duration, Fixed speed, GamePlay::CFEase ease) = 0;
    virtual void Jump(dm::engine::fixmath::FixedVector2 target, Fixed duration, Fixed height, Fixed speed,
                      Fixed rate, GamePlay::CFEase ease) = 0;
    /// The monsters it summoned, in order, each with its guid: a summon that is gone may be freed and its
    /// address given to another monster, so the pointer counts only while the guid still matches.
    using Summons = std::vector<std::pair<GamePlay::Actor*, std::int64_t>>;
    virtual Summons& children() = 0;
    virtual std::int32_t brush_group() const = 0;
    virtual std::int32_t brush_group_index() const = 0;
    /// The summon its map row names.
    virtual std::int32_t summonMonsterId() const = 0;
    /// Its table row's physics radius and its map row's scale.
    virtual float physicsRadius() const = 0;
    virtual float scaleRate() const = 0;
    /// The uniform scale of its body (1 unless changed).
    virtual float scale() const = 0;
    virtual void scale(float value) = 0;
    /// Asks for its removal after death (done once its projectiles have all landed).
    virtual void OnEvaporation() = 0;
};

/// A particle effect from the scene-object pool.
class IAbilityEffect
{
public:
    virtual ~IAbilityEffect() = default;
    /// The first particle system's own length and loop flag; 0 and false without one.
    virtual float particleDuration() const = 0;
    virtual bool particleLoops() const = 0;
    /// Back to the pool; nothing the second time.
    virtual void Recycle() = 0;
};

/// How an attack-area indicator looks (the presentation fills it over the indicator's duration).
class IAreaIndicatorView
{
public:
    virtual ~IAreaIndicatorView() = default;
    /// 0 to 1.
    virtual void Fill(float amount) = 0;
    virtual void Recycle() = 0;
};

/// The view side of the effect, model and indicator actions.
class IAbilityPresentation
{
public:
    virtual ~IAbilityPresentation() = default;
    /// Spawns the effect resource under the view of `parent` (none: in the scene) at `position`; local
    /// scale `scale`, rotated `angle` degrees about `axis` (zero: unrotated), moved by `offset`. None
    /// when the resource is missing.
    virtual std::shared_ptr<IAbilityEffect> SpawnEffect(const std::string& path, GamePlay::Entity* parent,
                                                        dm::engine::fixmath::FloatVector3 position,
                                                        dm::engine::fixmath::FloatVector3 offset, float scale,
                                                        float angle,
                                                        dm::engine::fixmath::FloatVector3 axis) = 0;
    /// Shakes the battle camera (it lasts three times `duration`).
    virtual void CameraShake(float strength, float duration) = 0;
    /// The view of an indicator, bound to the unit (none: at the point); none when it cannot be made.
    virtual std::shared_ptr<IAreaIndicatorView> SpawnIndicator(const std::string& path,
                                                               const DrawAttackArea& record, IUnit* unit,
                                                               dm::engine::fixmath::FloatVector3 point) = 0;
    /// The entity's view and head bar snap to its simulated pose.
    virtual void ForceTransform(GamePlay::Entity& entity) = 0;
    /// A projectile's look (a short resource name) in its view, on the view's default layer.
    virtual void LoadModel(GamePlay::Entity&, const std::string& /*path*/) {}
};

/// A buff an area gives its victims.
struct AreaBuffParam
{
    GamePlay::BuffType type = GamePlay::BuffType::None;
    dm::engine::fixmath::Fixed duration;
    GamePlay::BuffParam param;
};

enum class AreaKind : std::int32_t
{
    Area,
    Spikes,
    Trap,
};

/// Everything an area entity is installed with.
struct AreaRequest
{
    using Fixed = dm::engine::fixmath::Fixed;
    AreaKind kind = AreaKind::Area;
    /// "Entity/Area/Area" or "Entity/Area/Spikes".
    std::string resource;
    dm::engine::fixmath::FloatVector3 position;
    /// Local scale (x, y, 0); not set for a trap.
    bool hasScale = false;
    dm::engine::fixmath::FloatVector2 scale;

    GamePlay::Actor* caster = nullptr;
    /// The look.
    std::string character;
    Fixed radius;
    Fixed duration;
    Fixed interval;
    /// The property the area changes (always hp) and by how much each interval.
    std::int32_t propertyType = 2;
    Fixed propertyValue;
    Fixed calculationType;
    TargetTeamType teamType = TargetTeamType::NONE;
    Fixed placeDuration;
    bool afterPlaceExecute = false;
    Fixed attackCount;
    Fixed attackDelay;
    Fixed targetCount;
    std::vector<AreaBuffParam> buffs;

    // Spikes.
    Fixed length;
    Fixed speed;
    dm::engine::fixmath::FloatVector3 direction;
    // Traps.
    Fixed discoverRadius;
    Fixed triggerRadius;
};

/// The battle's area entities.
class IAbilityAreas
{
public:
    virtual ~IAbilityAreas() = default;
    /// Spawns and installs the area; false when nothing could be spawned.
    virtual bool Install(const AreaRequest& request) = 0;
};

/// The seams of one battle (a context slot).
struct AbilityActionServices
{
    /// The unit's managers and monster parts; none for units without them.
    std::function<IAbilityManager*(IUnit&)> abilities;
    std::function<IModifierManager*(IUnit&)> modifiers;
    std::function<IAbilityMonster*(IUnit&)> monster;
    IAbilityPresentation* presentation = nullptr;
    IAbilityAreas* areas = nullptr;
    /// Where the projectiles' trail cells go (cell type, point, seconds, owner); the battle's hazard
    /// grid when empty.
    std::function<void(std::int32_t cellType, dm::engine::fixmath::FloatVector2 at, float duration,
                       GamePlay::Actor* owner)>
        registerCell;

    static AbilityActionServices& Current();

    IAbilityManager* AbilitiesOf(IUnit& unit) const { return abilities ? abilities(unit) : nullptr; }
    IModifierManager* ModifiersOf(IUnit& unit) const { return modifiers ? modifiers(unit) : nullptr; }
    IAbilityMonster* MonsterOf(IUnit& unit) const { return monster ? monster(unit) : nullptr; }
};

}  // namespace AbilitySystem
