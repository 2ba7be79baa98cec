#pragma once

#include "engine/fixmath/Fixed.h"

#include "battle/entity/BuffType.h"

#include <map>

namespace GamePlay
{

class Entity;

/// What a hero's statistics store asks of its hero.
class IPropertyOwner
{
public:
    virtual ~IPropertyOwner() = default;
    /// The entity the change events are sent on.
    virtual Entity& OwnerEntity() = 0;
    virtual void RefreshHpHUD() = 0;
    virtual void RefreshSpHUD() = 0;
    virtual bool HasBuff(BuffType type) const = 0;
    virtual dm::engine::fixmath::Fixed RageBuff_InterceptFactor() const = 0;
    virtual dm::engine::fixmath::Fixed RageBuff_SlopeFactor() const = 0;
    virtual dm::engine::fixmath::Fixed skill_jumpDamageUpRatio() const = 0;
    /// The hero's base statistics for the battle, by key number.
    virtual const std::map<int, float>& BasePropertys() const = 0;
};

}  // namespace GamePlay
