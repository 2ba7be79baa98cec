/*
 * Gives each control, damage, healing, modifier and buff action its static class description,
 * which ties a name to a make function and a field table. The descriptions are built on first use
 * and shared afterwards. They all name AbilityAction as parent, so no action here inherits fields
 * from another one.
 */
#include "battle/ability/ControlActions.h"

#include "battle/ability/FieldTable.h"

namespace AbilitySystem
{

const ClassInfo& Empty::StaticClass()
{
    // A function-local static is built once, on the first call, and calling the parent's
    // StaticClass within it makes sure the parent's description exists by then.
    static const ClassInfo info("Empty", &AbilityAction::StaticClass(), detail::Make<Empty>,
                                {DM_FIELD(Empty, name)});
    return info;
}

const ClassInfo& IsTarget::StaticClass()
{
    // Both fields are enums: the side to test for and the event type tied to a match.
    static const ClassInfo info("IsTarget", &AbilityAction::StaticClass(), detail::Make<IsTarget>,
                                {DM_FIELD(IsTarget, targetTeamType), DM_FIELD(IsTarget, onSatisfyCall)});
    return info;
}

const ClassInfo& SendEvent::StaticClass()
{
    static const ClassInfo info("SendEvent", &AbilityAction::StaticClass(), detail::Make<SendEvent>,
                                {DM_FIELD(SendEvent, eventName)});
    return info;
}

const ClassInfo& CastAbility::StaticClass()
{
    static const ClassInfo info("CastAbility", &AbilityAction::StaticClass(), detail::Make<CastAbility>,
                                {DM_FIELD(CastAbility, abilityName)});
    return info;
}

const ClassInfo& BreakAbility::StaticClass()
{
    // The empty list means the class adds no fields; the name and make function are still needed
    // to create the record.
    static const ClassInfo info("BreakAbility", &AbilityAction::StaticClass(), detail::Make<BreakAbility>,
                                {});
    return info;
}

const ClassInfo& Pause::StaticClass()
{
    static const ClassInfo info("Pause", &AbilityAction::StaticClass(), detail::Make<Pause>,
                                {DM_FIELD(Pause, duration)});
    return info;
}

const ClassInfo& Attack::StaticClass()
{
    static const ClassInfo info("Attack", &AbilityAction::StaticClass(), detail::Make<Attack>, {});
    return info;
}

const ClassInfo& AttackDamage::StaticClass()
{
    // Each member is named by its identifier, so a rename in the header, even of a misspelled one
    // such as backstabCirtRateAdd, must be repeated here.
    static const ClassInfo info(
        "AttackDamage", &AbilityAction::StaticClass(), detail::Make<AttackDamage>,
        {DM_FIELD(AttackDamage, type), DM_FIELD(AttackDamage, attackMultiplier),
         DM_FIELD(AttackDamage, backstabAngle), DM_FIELD(AttackDamage, backstabDamageRateAdd),
         DM_FIELD(AttackDamage, backstabCirtRateAdd)});
    return info;
}

const ClassInfo& Damage::StaticClass()
{
    // Damage is no relative of AttackDamage: both have a type field, but each declares and lists
    // its own, and their defaults differ.
    static const ClassInfo info("Damage", &AbilityAction::StaticClass(), detail::Make<Damage>,
                                {DM_FIELD(Damage, type), DM_FIELD(Damage, damage)});
    return info;
}

const ClassInfo& Seckill::StaticClass()
{
    static const ClassInfo info("Seckill", &AbilityAction::StaticClass(), detail::Make<Seckill>, {});
    return info;
}

const ClassInfo& KillSons::StaticClass()
{
    static const ClassInfo info("KillSons", &AbilityAction::StaticClass(), detail::Make<KillSons>, {});
    return info;
}

const ClassInfo& Heal::StaticClass()
{
    static const ClassInfo info("Heal", &AbilityAction::StaticClass(), detail::Make<Heal>,
                                {DM_FIELD(Heal, hp)});
    return info;
}

const ClassInfo& Charge::StaticClass()
{
    static const ClassInfo info("Charge", &AbilityAction::StaticClass(), detail::Make<Charge>,
                                {DM_FIELD(Charge, sp)});
    return info;
}

const ClassInfo& ApplyModifier::StaticClass()
{
    // The three modifier actions each list their own modifierName. They share no parent below
    // AbilityAction, so a field added to one does not appear in the others.
    static const ClassInfo info("ApplyModifier", &AbilityAction::StaticClass(), detail::Make<ApplyModifier>,
                                {DM_FIELD(ApplyModifier, modifierName)});
    return info;
}

const ClassInfo& RemoveModifier::StaticClass()
{
    static const ClassInfo info("RemoveModifier", &AbilityAction::StaticClass(), detail::Make<RemoveModifier>,
                                {DM_FIELD(RemoveModifier, modifierName)});
    return info;
}

const ClassInfo& ResetModifier::StaticClass()
{
    static const ClassInfo info("ResetModifier", &AbilityAction::StaticClass(), detail::Make<ResetModifier>,
                                {DM_FIELD(ResetModifier, modifierName)});
    return info;
}

const ClassInfo& AddBuff::StaticClass()
{
    // The four parameters are separate members, not an array; a fifth would need a new member in
    // the header and a new entry here.
    static const ClassInfo info(
        "AddBuff", &AbilityAction::StaticClass(), detail::Make<AddBuff>,
        {DM_FIELD(AddBuff, buff), DM_FIELD(AddBuff, duration), DM_FIELD(AddBuff, param_1),
         DM_FIELD(AddBuff, param_2), DM_FIELD(AddBuff, param_3), DM_FIELD(AddBuff, param_4)});
    return info;
}

const ClassInfo& RemoveBuff::StaticClass()
{
    // Only the buff type is listed, so the record cannot tell apart two buffs of one type by
    // duration or parameters.
    static const ClassInfo info("RemoveBuff", &AbilityAction::StaticClass(), detail::Make<RemoveBuff>,
                                {DM_FIELD(RemoveBuff, buff)});
    return info;
}

}  // namespace AbilitySystem
