#include "battle/entity/PowerupType.h"

#include <array>
#include <utility>

namespace
{

constexpr std::array kPowerupNames = {
#define DM_POWERUP_NAME(name, value) std::pair<std::string_view, PowerupType>{#name, PowerupType::name},
    DM_POWERUP_TYPES(DM_POWERUP_NAME)
#undef DM_POWERUP_NAME
};

}  // namespace

PowerupType PowerupTypeFromName(std::string_view name)
{
    for (const auto& [text, type] : kPowerupNames)
    {
        if (text == name)
        {
            return type;
        }
    }
    return PowerupType::None;
}

std::string PowerupTypeName(PowerupType type)
{
    for (const auto& [text, value] : kPowerupNames)
    {
        if (value == type)
        {
            return std::string(text);
        }
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
