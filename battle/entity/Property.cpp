#include "battle/entity/Property.h"

#include <cmath>
#include <limits>

namespace GamePlay
{

void Property::Init(std::span<const dm::engine::fixmath::FloatVector2> pros)
{
    Clear();
    for (const auto& pair : pros)
    {
        // A key outside int range is no statistic: skip it rather than convert out of range.
        if (!std::isfinite(pair.x) || std::fabs(pair.x) >= 2147483520.0f)
        {
            continue;
        }
        Set(static_cast<PropertyType>(static_cast<std::int32_t>(pair.x)), Fixed::FromFloat(pair.y));
    }
}

Property::Fixed Property::GetBeyondFlat(PropertyType type) const
{
    auto it = properties.find(type);
    return it == properties.end() ? Fixed::Zero() : it->second;
}

void Property::Minus(PropertyType type, Fixed value)
{
    if (auto it = properties.find(type); it != properties.end())
    {
        it->second -= value;
        Store(type, it->second);
    }
}

void Property::Reset()
{
    HP(HpLimit());
    SP(SpLimit());
}

}  // namespace GamePlay
