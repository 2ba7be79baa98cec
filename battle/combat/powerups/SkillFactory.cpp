#include "battle/combat/powerups/SkillFactory.h"

#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/entity/PowerupType.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace GamePlay
{

namespace
{

// Every family's classes in name order, each name once: the first class registered under a name is kept.
// Built once from the families' fixed lists and never changed.
const std::vector<PowerupClass>& Classes()
{
    static const std::vector<PowerupClass> classes = []
    {
        std::vector<PowerupClass> all;
        all.reserve(128);
        for (const PowerupFamily family : PowerupFamilies())
        {
            family(all);
        }
        // Sorted as indices, so that each class (a name, a maker and a rule) is moved once, into place.
        std::vector<std::uint32_t> order(all.size());
        std::iota(order.begin(), order.end(), std::uint32_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&all](std::uint32_t a, std::uint32_t b)
                         { return all[a].fullName < all[b].fullName; });
        std::vector<PowerupClass> sorted;
        sorted.reserve(all.size());
        for (const std::uint32_t i : order)
        {
            if (sorted.empty() || sorted.back().fullName != all[i].fullName)
            {
                sorted.push_back(std::move(all[i]));
            }
        }
        return sorted;
    }();
    return classes;
}

const PowerupClass& BaseClass()
{
    static const PowerupClass base{std::string(SkillFactory::kPrefix) + "Powerup",
                                   [] { return std::make_unique<Powerup::Powerup>(); },
                                   {}};
    return base;
}

}  // namespace

const std::map<std::string, PowerupClass, std::less<>>& SkillFactory::Registry()
{
    static const std::map<std::string, PowerupClass, std::less<>> table = []
    {
        std::map<std::string, PowerupClass, std::less<>> byName;
        for (const PowerupClass& c : Classes())
        {
            byName.emplace(c.fullName, c);
        }
        return byName;
    }();
    return table;
}

const PowerupClass* SkillFactory::FindClass(std::string_view type)
{
    // Keyed by the name after the prefix, so that a lookup (one per powerup made in a match) does not
    // build the full name; a class whose name lacks the prefix can never be asked for. The classes are
    // in name order and every kept name shares the prefix, so the list is sorted as it is made.
    using Entry = std::pair<std::string_view, const PowerupClass*>;
    static const std::vector<Entry> byType = []
    {
        std::vector<Entry> index;
        index.reserve(Classes().size());
        for (const PowerupClass& c : Classes())
        {
            const std::string_view name = c.fullName;
            if (name.substr(0, kPrefix.size()) == kPrefix)
            {
                index.emplace_back(name.substr(kPrefix.size()), &c);
            }
        }
        return index;
    }();
    const auto it = std::lower_bound(byType.begin(), byType.end(), type,
                                     [](const Entry& e, std::string_view t) { return e.first < t; });
    return it != byType.end() && it->first == type ? it->second : nullptr;
}

const PowerupClass& SkillFactory::GetType(std::string_view type)
{
    const PowerupClass* found = FindClass(type);
    return found != nullptr ? *found : BaseClass();
}

std::unique_ptr<Powerup::Powerup> SkillFactory::CreatPowerup(std::string_view type)
{
    return GetType(type).make();
}

bool SkillFactory::Names(std::string_view type)
{
    return FindClass(type) != nullptr || type == "None" || PowerupTypeFromName(type) != PowerupType::None;
}

}  // namespace GamePlay
