#include "battle/combat/powerups/SkillFactory.h"

#include "battle/combat/powerups/PowerupFamilies.h"
#include "battle/entity/PowerupType.h"

namespace GamePlay
{

namespace
{

std::map<std::string, PowerupClass, std::less<>> Build()
{
    std::vector<PowerupClass> classes;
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
    // build the full name; a class whose name lacks the prefix can never be asked for.
    static const std::map<std::string_view, const PowerupClass*> byType = []
    {
        std::map<std::string_view, const PowerupClass*> index;
        for (const auto& [full, c] : Registry())
        {
            const std::string_view name = full;
            if (name.substr(0, kPrefix.size()) == kPrefix)
            {
                index.emplace(name.substr(kPrefix.size()), &c);
            }
        }
        return index;
    }();
    const auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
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
