#pragma once

#include "battle/entity/BattleContext.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace GamePlay
{

/// The readable name of a slot's type ("GamePlay::CombatServices"); the compiler's own without one.
inline std::string SlotTypeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

/// Registers the slot of T at set-up, empty (every entry at its stated fallback) unless already made:
/// what an installer or a test's own set-up does before anything reads the slot with InstalledSlot.
template <typename T>
T& InstallSlot(BattleContext& context)
{
    return context.Slot<T>();
}

/// The slot of T that an installer fills at battle set-up. A battle set up without that installer is a
/// wiring fault: it throws, naming the type, rather than hand out an empty service whose fallbacks
/// would hide the slip.
template <typename T>
T& InstalledSlot(BattleContext& context)
{
    if (T* present = context.FindSlot<T>())
    {
        return *present;
    }
    throw std::logic_error("no installer registered the battle slot " + SlotTypeName(typeid(T)));
}

}  // namespace GamePlay
