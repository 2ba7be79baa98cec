/*
 * Translates between powerup names and values using two tables built at compile time from one
 * macro list. Text is looked up by binary search in the sorted copy, and values by a scan in list
 * order.
 */
#include "battle/entity/PowerupType.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr std::array kPowerupNames = {
#define DM_POWERUP_NAME(name, value) std::pair<std::string_view, PowerupType>{#name, PowerupType::name},
    DM_POWERUP_TYPES(DM_POWERUP_NAME)
#undef DM_POWERUP_NAME
};

// The names in order, for a lookup by name (a battle's set-up asks for every series' type).
constexpr auto kByName = []
{
    auto sorted = kPowerupNames;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return sorted;
}();
// Equal names would be neighbours after sorting, so comparing adjacent entries finds any
// duplicate.
static_assert(std::adjacent_find(kByName.begin(), kByName.end(),
                                 [](const auto& a, const auto& b)
                                 { return a.first == b.first; }) == kByName.end(),
              "every powerup name is listed once");

}  // namespace

PowerupType PowerupTypeFromName(std::string_view name)
{
    const auto it = std::lower_bound(kByName.begin(), kByName.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.first < n; });
    return it != kByName.end() && it->first == name ? it->second : PowerupType::None;
}

std::string PowerupTypeName(PowerupType type)
{
    // Scans the unsorted table because list order decides a shared number: 20 gives ThrowDamage,
    // whereas the sorted table would meet CounterDamage first.
    for (const auto& [text, value] : kPowerupNames)
    {
        if (value == type)
        {
            return std::string(text);
        }
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
