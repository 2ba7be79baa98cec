#pragma once

#include "engine/fixmath/FloatVector3.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/ability/AbilityBattle.h"
#include "battle/ability/Value.h"
#include "battle/actions/ActionServices.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class Actor;
class BattleContext;
}  // namespace GamePlay

namespace AbilitySystem
{

class AbilityAction;
class ActionWrapper;
class BaseRunner;
class IAbilityEffect;
class Projectile;
class TargetWrapper;

// The record classes the handler carries out (declared in the record headers).
class ActionOnTargets;
class AddBuff;
class Animation;
class ApplyModifier;
class Area;
class AttachEffect;
class Attack;
class AttackDamage;
class BreakAbility;
class CameraShake;
class CastAbility;
class Charge;
class CurveProjectile;
class Damage;
class Dash;
class DelayedAction;
class DrawAttackArea;
class DrawCircleArea;
class DrawRectanglArea;
class DrawSectorArea;
class Empty;
class FireEffect;
class Heal;
class IsTarget;
class JumpSmash;
class KillSons;
class Laser;
class LinearProjectile;
class MarbleProjectile;
class Model;
class Movement;
class OrbitProjectile;
class ParabolicProjectile;
class Pause;
class PhysicsRadius;
class Pull;
class Push;
class RemoveBuff;
class RemoveModifier;
class ResetModifier;
class ResetPhysicsRadius;
class RotateToTarget;
class RunScript;
class Seckill;
class SendEvent;
class SlowDescentProjectile;
class Spikes;
class SplitProjectile;
class SummonMagic;
class SummonMonster;
class Teleport;
class TrackingProjectile;
class Trap;

/// Carries out ability actions: the runners hand it each action of an event that fires; it wraps the
/// action, picks the operation named exactly like the record's class and runs it. One per battle (a
/// context slot), made on first use and dropped by Destroy. Main thread; re-entrant.
class AbilityActionHander : public IActionHandler
{
public:
    /// An operation of the handler, for one record class.
    using Operation = void (*)(AbilityActionHander& handler, ActionWrapper& wrapper, AbilityAction& action);

    /// Lifetime of a fired effect when none is known.
    static constexpr float FIRE_EFFECT_MAX_DURATION = 10.0f;

    explicit AbilityActionHander(GamePlay::BattleContext& context);

    /// The handler of the calling thread's battle; made on first use.
    static AbilityActionHander& Ins();
    /// Drops the battle's handler (the battle manager's tear-down); the next use makes a fresh one.
    static void Destroy();
    /// Makes the ability runners of the battle hand their actions here and has the battle's tear-down
    /// drop the handler.
    static void Install(GamePlay::BattleContext& context);

    /// The entry of the runners: wraps the action, dispatches it and gives the wrapper back.
    void Handle(BaseRunner& runner, const std::shared_ptr<AbilityAction>& action,
                const std::shared_ptr<TargetWrapper>& target, const NamedValueList& temp) override;
    /// The dispatch by the record's exact class name.
    virtual void Handle(ActionWrapper& wrapper, AbilityAction* action);
    virtual void RunScript(ActionWrapper& wrapper, AbilitySystem::RunScript& record);

    /// The operation of a record class (none when the class has none); looked up once per class and
    /// kept, misses included.
    Operation Find(std::string_view className);
    /// The dispatch cache: class name to operation, null for a class without one. Every class this
    /// handler was given an action of is there.
    const std::map<std::string, Operation, std::less<>>& handler_methods() const { return methods_; }
    /// The record classes that have an operation, in the list's order.
    static std::vector<std::string_view> OperationClasses();

    // Control and damage.
    void Empty(ActionWrapper& w, AbilitySystem::Empty& record);
    void Attack(ActionWrapper& w, AbilitySystem::Attack& record);
    void AttackDamage(ActionWrapper& w, AbilitySystem::AttackDamage& record);
    void Damage(ActionWrapper& w, AbilitySystem::Damage& record);
    void Seckill(ActionWrapper& w, AbilitySystem::Seckill& record);
    void ActionOnTargets(ActionWrapper& w, AbilitySystem::ActionOnTargets& record);
    void DelayedAction(ActionWrapper& w, AbilitySystem::DelayedAction& record);
    void IsTarget(ActionWrapper& w, AbilitySystem::IsTarget& record);
    void CastAbility(ActionWrapper& w, AbilitySystem::CastAbility& record);
    void BreakAbility(ActionWrapper& w, AbilitySystem::BreakAbility& record);
    void Pause(ActionWrapper& w, AbilitySystem::Pause& record);
    void SendEvent(ActionWrapper& w, AbilitySystem::SendEvent& record);

    // Movement.
    void Dash(ActionWrapper& w, AbilitySystem::Dash& record);
    void Movement(ActionWrapper& w, AbilitySystem::Movement& record);
    void JumpSmash(ActionWrapper& w, AbilitySystem::JumpSmash& record);
    void Pull(ActionWrapper& w, AbilitySystem::Pull& record);
    void Push(ActionWrapper& w, AbilitySystem::Push& record);
    void RotateToTarget(ActionWrapper& w, AbilitySystem::RotateToTarget& record);
    void Teleport(ActionWrapper& w, AbilitySystem::Teleport& record);
    /// Pushes the actor out of the obstacles it overlaps, one per pass, at most six passes.
    void PenetrateObstacle(GamePlay::Actor& actor, int depth);

    // Effects, models and indicators.
    void Animation(ActionWrapper& w, AbilitySystem::Animation& record);
    void AttachEffect(ActionWrapper& w, AbilitySystem::AttachEffect& record);
    void FireEffect(ActionWrapper& w, AbilitySystem::FireEffect& record);
    void Laser(ActionWrapper& w, AbilitySystem::Laser& record);
    void CameraShake(ActionWrapper& w, AbilitySystem::CameraShake& record);
    void Model(ActionWrapper& w, AbilitySystem::Model& record);
    void DrawAttackArea(ActionWrapper& w, AbilitySystem::DrawAttackArea& record);
    void DrawCircleArea(ActionWrapper& w, AbilitySystem::DrawCircleArea& record);
    void DrawRectanglArea(ActionWrapper& w, AbilitySystem::DrawRectanglArea& record);
    void DrawSectorArea(ActionWrapper& w, AbilitySystem::DrawSectorArea& record);

    // Projectiles, summons and areas.
    void LinearProjectile(ActionWrapper& w, AbilitySystem::LinearProjectile& record);
    void MarbleProjectile(ActionWrapper& w, AbilitySystem::MarbleProjectile& record);
    void OrbitProjectile(ActionWrapper& w, AbilitySystem::OrbitProjectile& record);
    void ParabolicProjectile(ActionWrapper& w, AbilitySystem::ParabolicProjectile& record);
    void SlowDescentProjectile(ActionWrapper& w, AbilitySystem::SlowDescentProjectile& record);
    void SplitProjectile(ActionWrapper& w, AbilitySystem::SplitProjectile& record);
    void TrackingProjectile(ActionWrapper& w, AbilitySystem::TrackingProjectile& record);
    void CurveProjectile(ActionWrapper& w, AbilitySystem::CurveProjectile& record);
    /// The launch frame of a projectile in the caster's frame: the caster's facing turned by the
    /// record's angle, the turn of that from +y, and the start point moved by startPosition (x to the
    /// right, y ahead). False without a caster.
    bool LaunchFrame(ActionWrapper& w, Projectile& record, dm::engine::fixmath::FloatVector3& direction,
                     dm::engine::fixmath::FloatVector3& position, float& turnDegrees);
    void SummonMagic(ActionWrapper& w, AbilitySystem::SummonMagic& record);
    void SummonMonster(ActionWrapper& w, AbilitySystem::SummonMonster& record);
    void KillSons(ActionWrapper& w, AbilitySystem::KillSons& record);
    void Area(ActionWrapper& w, AbilitySystem::Area& record);
    void Spikes(ActionWrapper& w, AbilitySystem::Spikes& record);
    void Trap(ActionWrapper& w, AbilitySystem::Trap& record);

    // Stats, buffs and modifiers.
    void Heal(ActionWrapper& w, AbilitySystem::Heal& record);
    void Charge(ActionWrapper& w, AbilitySystem::Charge& record);
    void PhysicsRadius(ActionWrapper& w, AbilitySystem::PhysicsRadius& record);
    void ResetPhysicsRadius(ActionWrapper& w, AbilitySystem::ResetPhysicsRadius& record);
    void AddBuff(ActionWrapper& w, AbilitySystem::AddBuff& record);
    void RemoveBuff(ActionWrapper& w, AbilitySystem::RemoveBuff& record);
    void ApplyModifier(ActionWrapper& w, AbilitySystem::ApplyModifier& record);
    void ResetModifier(ActionWrapper& w, AbilitySystem::ResetModifier& record);
    void RemoveModifier(ActionWrapper& w, AbilitySystem::RemoveModifier& record);

    /// The event OnMakeDamage for the owner with "%attackdamage".
    void _Damage_OwnerMakeDamage(ActionWrapper& w, float damage);
    /// OnOwnerTakeDamage on every active modifier of a monster target, the last first.
    void _Damage_TargetTakeDamage(ActionWrapper& w, GamePlay::Actor& target, float damage);

private:
    void _ActionOnTargets_Call(ActionWrapper& w, AbilitySystem::ActionOnTargets& record);
    /// Every sub-action in list order on the target, while the wrapper's runner lives.
    void _SubActions(ActionWrapper& w, const RefList<AbilityAction>& subs,
                     const std::shared_ptr<TargetWrapper>& target);
    void _MagicOnTargets_Call(ActionWrapper& w, AbilitySystem::SummonMagic& record);
    void _MagicAction_Call(ActionWrapper& w, AbilitySystem::SummonMagic& record,
                           const std::shared_ptr<TargetWrapper>& target);
    void AreaFamily(ActionWrapper& w, AbilitySystem::Area& record, AreaKind kind);
    void Stat(ActionWrapper& w, const std::function<void(GamePlay::Actor&)>& change);
    void ModifierAction(ActionWrapper& w, std::string_view modifierName, bool restart);
    std::shared_ptr<IAbilityEffect> _FireEffect(const std::string& path, GamePlay::Entity* parent,
                                                dm::engine::fixmath::FloatVector3 position,
                                                dm::engine::fixmath::FloatVector3 offset, float scale,
                                                float angle, float duration);
    void _RecycleWhenFinished(std::shared_ptr<IAbilityEffect> effect, float duration);

    GamePlay::BattleContext& context_;
    std::map<std::string, Operation, std::less<>> methods_;
    std::array<dm::engine::physics::ColliderHandle, 8> touchingObstacles_{};
};

}  // namespace AbilitySystem
