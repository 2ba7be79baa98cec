#pragma once

#include "battle/combat/powerups/Powerup.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

/// What a powerup class needs of its rows, checked when the battle is set up: how many fields it
/// reads at least, which of them are durations, counts or other numbers that may not be negative, and
/// whether it is an ultimate (its phase lengths and range may not be negative either).
struct PowerupFieldRule
{
    std::size_t minFields = 0;
    std::vector<std::size_t> notNegative;
    bool ultimate = false;
};

/// One powerup class, registered by its full name "GamePlay.Powerup." + its type string.
struct PowerupClass
{
    std::string fullName;
    std::function<std::unique_ptr<Powerup::Powerup>()> make;
    PowerupFieldRule rule;
};

/// Adds one family's classes to the registry; each family's source file has one.
using PowerupFamily = void (*)(std::vector<PowerupClass>& into);

/// Makes the powerup of a skill series from its type string.
class SkillFactory
{
public:
    static constexpr std::string_view kPrefix = "GamePlay.Powerup.";

    SkillFactory() = delete;

    /// The class named "GamePlay.Powerup." + type, or the base class when no class bears that name.
    static const PowerupClass& GetType(std::string_view type);
    /// A new object of GetType's class.
    static std::unique_ptr<Powerup::Powerup> CreatPowerup(std::string_view type);
    /// The class of that exact name, or none.
    static const PowerupClass* FindClass(std::string_view type);
    /// A class of that name exists, or the name is a PowerupType member (which makes the base class).
    static bool Names(std::string_view type);
    /// Every registered class by full name.
    static const std::map<std::string, PowerupClass, std::less<>>& Registry();
};

template <typename T>
PowerupClass MakeClass(std::string_view type, PowerupFieldRule rule = {})
{
    return {std::string(SkillFactory::kPrefix) + std::string(type),
            [] { return std::unique_ptr<Powerup::Powerup>(std::make_unique<T>()); }, std::move(rule)};
}

}  // namespace GamePlay
