#pragma once

#include "battle/entity/BattleContext.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace GamePlay
{

/// DM_STRICT_SLOTS is set in the environment. Read once: the switch is the
/// run's, set before any battle starts.
inline bool StrictSlots()
{
    static const bool strict = []
    {
        const char* value = std::getenv("DM_STRICT_SLOTS");
        return value != nullptr && *value != '\0' && std::string_view(value) != "0";
    }();
    return strict;
}

/// Registers the slot of T at set-up, empty (every entry at its stated fallback) unless already made:
/// what an installer or a test's own set-up does before anything reads the slot with InstalledSlot.
template <typename T>
T& InstallSlot(BattleContext& context)
{
    return context.Slot<T>();
}

/// The slot of T that an installer fills at battle set-up. When none made it, a strict run throws
/// naming the type, since a battle set up without its installer is a fault; otherwise it is made
/// empty, so its entries give their stated fallbacks.
template <typename T>
T& InstalledSlot(BattleContext& context)
{
    if (T* present = context.FindSlot<T>())
    {
        return *present;
    }
    if (StrictSlots())
    {
        throw std::logic_error(std::string("no installer registered the battle slot ") + typeid(T).name());
    }
    return context.Slot<T>();
}

}  // namespace GamePlay
