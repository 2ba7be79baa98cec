/*
 * Layers a hero's upgrades and powerups over the base statistics and reports changes through its
 * owner. Setup must bind the owner before events or buff factors have an effect; with none bound,
 * setters still store HP and SP, and both factors are 1.
 */
#include "battle/entity/PlayerProperty.h"

#include "battle/entity/Entity.h"

namespace GamePlay
{

void PlayerProperty::Setup(IPropertyOwner* player)
{
    m_player = player;
    if (!player)
    {
        return;
    }
    for (const auto& [key, value] : player->BasePropertys())
    {
        const Fixed v = Fixed::FromFloat(value);
        Set(static_cast<PropertyType>(key), v);
        if (key == static_cast<int>(PropertyType::walkSpeed))
        {
            // Kept apart as the base walk speed, which later upgrade and powerup layers do not
            // alter.
            InitialMoveSpeed = v;
        }
    }
}

void PlayerProperty::Announce(const char* key)
{
    if (m_player)
    {
        m_player->OwnerEntity().Send(key);
    }
}

void PlayerProperty::HP(Fixed v)
{
    // Stored first, so the HUD refresh and the event's listeners already read the new value.
    Property::HP(v);
    if (m_player)
    {
        m_player->RefreshHpHUD();
    }
    Announce("AbilityTriggerType.OnHpChanged");
}

void PlayerProperty::SP(Fixed v)
{
    Property::SP(v);
    if (m_player)
    {
        m_player->RefreshSpHUD();
    }
    Announce("AbilityTriggerType.OnSpChanged");
}

void PlayerProperty::ultimateSP(Fixed v)
{
    Property::ultimateSP(v);
    Announce("AbilityTriggerType.OnUSPChanged");
}

void PlayerProperty::EXP(Fixed v)
{
    if (m_player)
    {
        m_player->OwnerEntity().Send("AbilityTriggerType.OnEXPChanged", v);
    }
}

PlayerProperty::Fixed PlayerProperty::AttackerRageFactor() const
{
    if (m_player && m_player->HasBuff(BuffType::Rage))
    {
        // The bonus grows as HP falls: with intercept 0.5 and slope 0.5, full HP gives 1 and half
        // HP gives 1.25.
        return m_player->RageBuff_InterceptFactor() - remainderHPRatio() * m_player->RageBuff_SlopeFactor() +
               Fixed::One();
    }
    return Fixed::One();
}

PlayerProperty::Fixed PlayerProperty::JumpDamageUpFactor() const
{
    if (m_player && m_player->HasBuff(BuffType::JumpDamageUp))
    {
        return m_player->skill_jumpDamageUpRatio();
    }
    return Fixed::One();
}

PlayerProperty::Fixed PlayerProperty::throwDamage() const
{
    // The base call goes through the virtual Get, so upgrades and powerups are added before the
    // factors multiply.
    return Property::throwDamage() * AttackerRageFactor() * JumpDamageUpFactor();
}

PlayerProperty::Fixed PlayerProperty::meleeDamage() const
{
    return Property::meleeDamage() * AttackerRageFactor() * JumpDamageUpFactor();
}

PlayerProperty::Fixed PlayerProperty::Get(PropertyType type) const
{
    Fixed value = Property::Get(type);
    // Without upgrades or powerups both lookups find nothing: the base value is the answer.
    if (upgrade_propertys.empty() && ability_pro.empty())
    {
        return value;
    }
    if (auto it = upgrade_propertys.find(type); it != upgrade_propertys.end())
    {
        value += it->second;
    }
    if (auto it = ability_pro.find(type); it != ability_pro.end())
    {
        Fixed sum;
        for (const auto& [id, contribution] : it->second)
        {
            sum += contribution;
        }
        // Layers add up rather than multiply: base 100, upgrade 20 and contributions 5 and 10 give
        // 135.
        value += sum;
    }
    return value;
}

void PlayerProperty::Reset()
{
    // Runs through the overridden setters, so HP and SP events fire here, while Level and exp
    // still hold their old values.
    Property::Reset();
    Level = 1;
    exp = Fixed::Zero();
}

void PlayerProperty::Dispose()
{
    upgrade_propertys.clear();
    aiPropertys.clear();
    ability_pro.clear();
    m_player = nullptr;
    Property::Dispose();
}

}  // namespace GamePlay
