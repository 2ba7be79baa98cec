/*
 * Gathers the class tables into one fixed list and looks classes up in it by short name. The first
 * AllClasses call runs every StaticClass named there, so those tables exist from then on. Find
 * scans the list from the front and hands out the same table addresses that Class() returns and
 * IsA compares. A class with a table but no entry here still works as an object, yet Find cannot
 * return it.
 */
#include "battle/ability/RecordRegistry.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityAction.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityGroup.h"
#include "battle/ability/ActionOnTargets.h"
#include "battle/ability/AreaActions.h"
#include "battle/ability/ControlActions.h"
#include "battle/ability/EffectActions.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/MotionActions.h"
#include "battle/ability/ProjectileActions.h"
#include "battle/ability/RunScript.h"
#include "battle/ability/TargetSelector.h"
#include "battle/ability/Value.h"

#include <algorithm>

namespace AbilitySystem
{

// The list is a static local, built on the first call and returned by reference afterwards.
// Evaluating its entries builds the tables and, for classes with a factory, a prototype object, so
// no record constructor may call AllClasses or Find: that could re-enter an initialisation still
// in progress, which is undefined.
const std::vector<const ClassInfo*>& RecordRegistry::AllClasses()
{
    // The closed list of classes a document may name; nothing is looked up by any other means.
    static const std::vector<const ClassInfo*> all{
        &Ability::StaticClass(),
        &AbilityEvent::StaticClass(),
        &AbilityAction::StaticClass(),
        &Modifier::StaticClass(),
        &ModifierProperty::StaticClass(),
        &AbilityGroup::StaticClass(),
        &TargetSelector::StaticClass(),
        &TargetSelectorArea::StaticClass(),
        &TargetSelectorAreaCircle::StaticClass(),
        &TargetSelectorAreaRect::StaticClass(),
        &TargetSelectorAreaRing::StaticClass(),
        &TargetSelectorAreaSector::StaticClass(),
        &TargetSelectorAreaSectorArray::StaticClass(),
        &TargetSelectorCustomPoints::StaticClass(),
        &TargetSelectorSingle::StaticClass(),
        &Value::StaticClass(),
        &NamedValue::StaticClass(),
        &FloatValue::StaticClass(),
        &ExpressionValue::StaticClass(),
        &NoNameExpressionValue::StaticClass(),
        &ReferenceValue::StaticClass(),
        &ValueArray::StaticClass(),
        &EvalValue::StaticClass(),
        &ActionOnTargets::StaticClass(),
        &DelayedAction::StaticClass(),
        &SummonMagic::StaticClass(),
        &Empty::StaticClass(),
        &IsTarget::StaticClass(),
        &SendEvent::StaticClass(),
        &CastAbility::StaticClass(),
        &BreakAbility::StaticClass(),
        &Pause::StaticClass(),
        &Attack::StaticClass(),
        &AttackDamage::StaticClass(),
        &Damage::StaticClass(),
        &Seckill::StaticClass(),
        &KillSons::StaticClass(),
        &Heal::StaticClass(),
        &Charge::StaticClass(),
        &ApplyModifier::StaticClass(),
        &RemoveModifier::StaticClass(),
        &ResetModifier::StaticClass(),
        &AddBuff::StaticClass(),
        &RemoveBuff::StaticClass(),
        &Dash::StaticClass(),
        &Movement::StaticClass(),
        &JumpSmash::StaticClass(),
        &Pull::StaticClass(),
        &Push::StaticClass(),
        &RotateToTarget::StaticClass(),
        &Teleport::StaticClass(),
        &PhysicsRadius::StaticClass(),
        &ResetPhysicsRadius::StaticClass(),
        &Animation::StaticClass(),
        &CameraShake::StaticClass(),
        &AttachEffect::StaticClass(),
        &FireEffect::StaticClass(),
        &Laser::StaticClass(),
        &Model::StaticClass(),
        &DrawAttackArea::StaticClass(),
        &DrawCircleArea::StaticClass(),
        &DrawRectanglArea::StaticClass(),
        &DrawSectorArea::StaticClass(),
        &Projectile::StaticClass(),
        &LinearProjectile::StaticClass(),
        &CurveProjectile::StaticClass(),
        &MarbleProjectile::StaticClass(),
        &OrbitProjectile::StaticClass(),
        &ParabolicProjectile::StaticClass(),
        &SlowDescentProjectile::StaticClass(),
        &SplitProjectile::StaticClass(),
        &TrackingProjectile::StaticClass(),
        &Area::StaticClass(),
        &Spikes::StaticClass(),
        &Trap::StaticClass(),
        &SummonMonster::StaticClass(),
        &RunScript::StaticClass(),
    };
    return all;
}

// Matches the whole short name, case included, and the first hit wins, so two classes must not
// share a name. Find("Dash") gives Dash's table, while Find("AbilitySystem.Dash"), the form
// FullName returns, gives null, so the caller has to remove the prefix. A caller that wants an
// object must also check make, which is null for a class without a factory.
const ClassInfo* RecordRegistry::Find(std::string_view shortName)
{
    for (const ClassInfo* c : AllClasses())
    {
        // Compares the characters, not the pointers, so the argument may view any buffer, and it
        // is not kept after the call.
        if (c->name == shortName)
        {
            return c;
        }
    }
    return nullptr;
}

}  // namespace AbilitySystem
