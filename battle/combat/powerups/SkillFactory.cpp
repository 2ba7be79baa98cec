#include "battle/combat/powerups/SkillFactory.h"

#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/entity/PowerupType.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace GamePlay
{

namespace
{

std::map<std::string, PowerupClass, std::less<>> Build()
{
    std::vector<PowerupClass> classes;
    classes.reserve(128);
    for (const PowerupFamily family : PowerupFamilies())
    {
        family(classes);
    }
    std::map<std::string, PowerupClass, std::less<>> table;
    for (PowerupClass& c : classes)
    {
        std::string name = c.fullName;
        table.emplace(std::move(name), std::move(c));
    }
    return table;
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
    // Built once from the families' fixed lists and never changed.
    static const std::map<std::string, PowerupClass, std::less<>> table = Build();
    return table;
}

const PowerupClass* SkillFactory::FindClass(std::string_view type)
{
    // Keyed by the name after the prefix, so that a lookup (one per powerup made in a match) does not
    // build the full name; a class whose name lacks the prefix can never be asked for. The registry is
    // in name order and every kept name shares the prefix, so the list is sorted as it is made.
    using Entry = std::pair<std::string_view, const PowerupClass*>;
    static const std::vector<Entry> byType = []
    {
        std::vector<Entry> index;
        index.reserve(Registry().size());
        for (const auto& [full, c] : Registry())
        {
            const std::string_view name = full;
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
