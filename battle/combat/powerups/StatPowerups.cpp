/*
 * Turns the numbers of a skill's level row into changes of the hero's statistics. RecordProperty
 * reads the numbers, and OnGain or an event-bound Trigger turns them into ability-layer shares or
 * into skill_ fields on the hero; RevemoPropertys and ClearField take them back. Bonuses that
 * depend on health or energy listen for the matching change event and compare the current value
 * with its limit when it comes. A Trigger works from what RecordProperty stored, so the numbers
 * have to be read before a bonus is set. AddStatPowerups enters the classes in the caller's list.
 */
#include "battle/combat/powerups/StatPowerups.h"

#include "battle/combat/CombatServices.h"
#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

namespace GamePlay::Powerup
{

using Fixed = Powerup::Fixed;

namespace
{

constexpr std::int32_t kReplace = 1;

}  // namespace

void Attribute::OnGain()
{
    // The old shares go before the base gain runs; taken back afterwards, shares set for the new
    // level would go with them. Without a skill or its series row nothing is taken back.
    if (skill != nullptr && skill->skillSeriesCfg != nullptr &&
        skill->skillSeriesCfg->upgradeType == kReplace)
    {
        RevemoPropertys();
    }
    Powerup::OnGain();
}

void Attribute::RecordProperty()
{
    Powerup::RecordProperty();
    if (cfgLevel == nullptr || !cfgLevel->attribute || (skill != nullptr && skill->isInitialPowerup))
    {
        return;
    }
    for (const dm::tables::IntArray& row : *cfgLevel->attribute)
    {
        // The first entry of a row is the property type, and the whole row goes to
        // CalculateProperty. Rows that are empty or have fewer than three entries are skipped.
        if (row && row->size() >= 3)
        {
            SetSkillPro(static_cast<PropertyType>((*row)[0]), BattleUtil::CalculateProperty(*m_player, *row));
        }
    }
}

// Writes straight into the hero's current pools instead of setting shares, so RevemoPropertys has
// no share of this powerup to undo. Unlike Attribute it does not test isInitialPowerup, so a
// starting skill restores too.
void Recover::RecordProperty()
{
    Powerup::RecordProperty();
    if (cfgLevel == nullptr || !cfgLevel->attribute)
    {
        return;
    }
    for (const dm::tables::IntArray& row : *cfgLevel->attribute)
    {
        if (!row || row->size() < 3)
        {
            continue;
        }
        const Fixed v = BattleUtil::CalculateProperty(*m_player, *row);
        switch (static_cast<PropertyType>((*row)[0]))
        {
            // A row of this type fills the current ultimate energy; the limit is only read, as the
            // top of the clamp.
            case PropertyType::ultimateSpLimit:
                m_player->ultimateSP(
                    Clamp(m_player->ultimateSP() + v, Fixed::Zero(), m_player->ultimateSpLimit()));
                break;
            case PropertyType::sp:
                m_player->SP(Clamp(m_player->SP() + v, Fixed::Zero(), m_player->SpLimit()));
                break;
            case PropertyType::hp:
                // The clamp keeps the pool between zero and its limit: at 80 of 100 HP a row worth
                // 30 ends at 100, not 110, and a negative row stops at 0.
                m_player->HP(Clamp(m_player->HP() + v, Fixed::Zero(), m_player->HpLimit()));
                break;
            default:
                break;
        }
    }
}

void MoveSpeedDamage::OnGain()
{
    // Must come before the base call and Trigger: this override also zeroes melee_value and
    // throw_value, and Trigger would then set shares of zero.
    RevemoPropertys();
    Powerup::OnGain();
    Trigger(nullptr);
}

void MoveSpeedDamage::RecordProperty()
{
    Powerup::RecordProperty();
    move_rate = Field(0);
    damge_rate = Field(1);
    // A rate of 0 would divide by zero: no bonus.
    const Fixed factor =
        move_rate > Fixed::Zero() ? Stat(&Property::walkSpeed) / move_rate * damge_rate : Fixed::Zero();
    // The factor becomes a flat amount here, which is why Trigger uses SetSkillPro and not the
    // ratio form. With walk speed 6, move_rate 2 and damge_rate 0.1 the factor is about 0.3, so 50
    // melee damage gives about 15.
    melee_value = Stat(&Property::meleeDamage) * factor;
    throw_value = Stat(&Property::throwDamage) * factor;
}

void MoveSpeedDamage::Trigger(EEventData*)
{
    SetSkillPro(PropertyType::meleeDamage, melee_value);
    SetSkillPro(PropertyType::throwDamage, throw_value);
}

void MoveSpeedDamage::RevemoPropertys()
{
    Powerup::RevemoPropertys();
    move_rate = Fixed::Zero();
    damge_rate = Fixed::Zero();
    melee_value = Fixed::Zero();
    throw_value = Fixed::Zero();
}

void FullHPAddDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&FullHPAddDamage::Trigger>("AbilityTriggerType.OnHpChanged");
}

void FullHPAddDamage::OnGain()
{
    // A new level replaces the running bonus: taken back here, set again at full health below.
    RevemoPropertys();
    // Zero makes the Trigger call below see a change of ratio. A hero who was already at full
    // health would otherwise keep lastHpRatio at 1 and get no bonus for the new level.
    lastHpRatio = Fixed::Zero();
    Powerup::OnGain();
    Trigger(nullptr);
}

void FullHPAddDamage::RecordProperty()
{
    Powerup::RecordProperty();
    ratio = Field(0);
}

void FullHPAddDamage::Trigger(EEventData*)
{
    const Fixed r = m_player->HP() / m_player->HpLimit();
    // Acts on reaching full health, not on staying there. Going from 80 to 100 of 100 HP compares
    // 1 with 0.8 and sets the bonus; a further event at 100 compares 1 with 1 and does nothing, so
    // neither the shares nor the trigger event are repeated.
    if (r >= Fixed::One() && lastHpRatio != r)
    {
        SetSkillProRatio(PropertyType::meleeDamage, ratio);
        SetSkillProRatio(PropertyType::throwDamage, ratio);
        SendTriggerEvent();
    }
    else if (r < Fixed::One())
    {
        RevemoPropertys();
    }
    // Stored on both paths, since a drop below full health is what lets the next return to it
    // count again.
    lastHpRatio = r;
}

void LossHpExchangeAttackSpeed::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&LossHpExchangeAttackSpeed::Trigger>("AbilityTriggerType.OnHpChanged");
}

void LossHpExchangeAttackSpeed::OnGain()
{
    Powerup::OnGain();
    // Evaluates the health at once, so a hero who is already low need not wait for the next health
    // change.
    Trigger(nullptr);
}

void LossHpExchangeAttackSpeed::RecordProperty()
{
    Powerup::RecordProperty();
    lossHpRatio = Field(0);
    speedRatio = Field(1);
    speedInterceptFactor = Field(2);
}

void LossHpExchangeAttackSpeed::Trigger(EEventData*)
{
    const Fixed r = m_player->HP() / m_player->HpLimit();
    if (m_player->isAlive() && r <= lossHpRatio)
    {
        // The reduction grows as health falls. With speedInterceptFactor 0.5 and speedRatio 0.4, a
        // health ratio of 0.25 gives 0.4 and a ratio of 0 gives 0.5; the minus sign at the share
        // shortens the cooldown.
        value = speedInterceptFactor - r * speedRatio;
        SetSkillPro(PropertyType::throwCD, -value);
    }
    // At exactly lossHpRatio both blocks run and this one has the last word, so the reduction
    // stands only strictly below the threshold.
    if (r >= lossHpRatio)
    {
        RevemoPropertys();
    }
}

void LossHpExchangeAttackSpeed::Dispose()
{
    RevemoPropertys();
    Powerup::Dispose();
}

void AddSkillAttackDamage::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    tier = 0;
    Listen<&AddSkillAttackDamage::Trigger>("AbilityTriggerType.OnAddSkill");
}

void AddSkillAttackDamage::RecordProperty()
{
    Powerup::RecordProperty();
    rate = Field(0);
    // A new level's rate applies to the choices counted so far, in place of the old one.
    if (tier > 0)
    {
        RevemoPropertys();
        Apply();
    }
}

void AddSkillAttackDamage::Trigger(EEventData*)
{
    // Each OnAddSkill event counts one tier, and the count lasts across levels because only
    // Initialize and Dispose reset it.
    ++tier;
    Apply();
    SendTriggerEvent();
}

void AddSkillAttackDamage::Apply()
{
    // Passes the whole bonus for the current tier, not the increase since the last one: a rate of
    // 0.05 at tier 3 gives 0.15 for melee and for throw.
    SetSkillProRatio(PropertyType::meleeDamage, rate * Fixed::FromInt(tier));
    SetSkillProRatio(PropertyType::throwDamage, rate * Fixed::FromInt(tier));
}

void AddSkillAttackDamage::Dispose()
{
    tier = 0;
    Powerup::Dispose();
}

void Seckill::RecordProperty()
{
    Powerup::RecordProperty();
    // Percent straight from the stored number: 0.05 × 100 in fixed point would fall short of 5.
    ratio = FieldCount() >= 1 ? Fixed::FromRatio((*cfgLevel->fields)[0], 100) : Fixed::Zero();
    SetField(&Actor::skill_seckillProbability, ratio);
}

// Pairs with the SetField in RecordProperty: the probability sits on the hero itself, so it is
// cleared there before the base takes back the rest.
void Seckill::RevemoPropertys()
{
    ClearField(&Actor::skill_seckillProbability);
    Powerup::RevemoPropertys();
}

void SpMaxPowerup::Initialize(Actor& player, Skill& owner)
{
    Powerup::Initialize(player, owner);
    Listen<&SpMaxPowerup::Trigger>("AbilityTriggerType.OnSpChanged");
}

void SpMaxPowerup::RecordProperty()
{
    Powerup::RecordProperty();
    maxSPDamageUpRatio = Field(0);
}

void SpMaxPowerup::Trigger(EEventData*)
{
    const Fixed sp = m_player->SP();
    const Fixed limit = m_player->SpLimit();
    // Repeated events at full energy set the field again and restart the glow. Below the limit
    // both are removed, while energy above the limit matches neither branch and leaves things as
    // they are.
    if (sp == limit)
    {
        AddEffect();
        SetField(&Actor::skill_MaxSPDamageUpRatio, maxSPDamageUpRatio, Fixed::One());
        SendTriggerEvent();
    }
    else if (sp < limit)
    {
        RemoveEffect();
        ClearField(&Actor::skill_MaxSPDamageUpRatio);
    }
}

void SpMaxPowerup::AddEffect()
{
    ICombatPresentation& view = CombatServices::Current().View();
    // Stopping the previous glow first keeps a single one alive when Trigger runs again at full
    // energy. The handle is 0 when none is playing, and the view is called with it all the same.
    view.StopPFXAndRecycle(pfx1);
    pfx1 = view.PlayPFX(PFXType::WeaponGlow, m_player, JointDefine::RightHand, {}, 1.0f);
}

void SpMaxPowerup::RemoveEffect()
{
    CombatServices::Current().View().StopPFXAndRecycle(pfx1);
    // Forgetting the handle keeps a later AddEffect or RemoveEffect from handing back one that was
    // already recycled.
    pfx1 = 0;
}

void SpMaxPowerup::Dispose()
{
    // The glow and the hero field are both removed here, as the powerup may go while energy is
    // still full.
    RemoveEffect();
    ClearField(&Actor::skill_MaxSPDamageUpRatio);
    Powerup::Dispose();
}

// Only stores the two numbers; no share or hero field is set from them here.
void Critical::RecordProperty()
{
    Powerup::RecordProperty();
    probability = Field(0);
    criticalRatio = Field(1);
}

void BackDamageUp::OnGain()
{
    Powerup::OnGain();
    backDamageUp = Field(0);
}

}  // namespace GamePlay::Powerup

namespace GamePlay
{

// The number in braces matches how many fields the class reads, such as 3 for
// LossHpExchangeAttackSpeed with Field(0) to Field(2), so the two change together. Attribute and
// Recover read the attribute list instead and pass none.
void AddStatPowerups(std::vector<PowerupClass>& into)
{
    using namespace Powerup;
    into.push_back(MakeClass<Attribute>("Attribute"));
    into.push_back(MakeClass<Recover>("Recover"));
    into.push_back(MakeClass<MoveSpeedDamage>("MoveSpeedDamage", {2, {0}}));
    into.push_back(MakeClass<FullHPAddDamage>("FullHPAddDamage", {1}));
    into.push_back(MakeClass<LossHpExchangeAttackSpeed>("LossHpExchangeAttackSpeed", {3}));
    into.push_back(MakeClass<AddSkillAttackDamage>("AddSkillAttackDamage", {1}));
    into.push_back(MakeClass<FreezDamageUp>("FreezDamageUp", {1}));
    into.push_back(MakeClass<DropHighestProbability>("DropHighestProbability", {1}));
    into.push_back(MakeClass<Seckill>("Seckill", {1, {0}}));
    into.push_back(MakeClass<SubtractFireDamage>("SubtractFireDamage", {1}));
    into.push_back(MakeClass<SubtractFreezeTime>("SubtractFreezeTime", {1}));
    into.push_back(MakeClass<SpMaxPowerup>("SpMaxPowerup", {1}));
    into.push_back(MakeClass<AttackSkillUpgrade>("AttackSkillUpgrade"));
    into.push_back(MakeClass<SurvivalSkillUpgrade>("SurvivalSkillUpgrade"));
    into.push_back(MakeClass<TechniqueSkillUpgrade>("TechniqueSkillUpgrade"));
    into.push_back(MakeClass<Critical>("Critical", {2}));
    into.push_back(MakeClass<BackDamageUp>("BackDamageUp", {1}));
    into.push_back(MakeClass<Leech>("Leech"));
    into.push_back(MakeClass<ShrinkingBounds>("ShrinkingBounds"));
    into.push_back(MakeClass<SubtractMeleeDamage>("SubtractMeleeDamage"));
    into.push_back(MakeClass<SubtractThrowDamage>("SubtractThrowDamage"));
}

}  // namespace GamePlay
