#pragma once

#include "lobby/heroes/IdMap.h"

#include "generated/lobby/enums/ILHeroKinds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quillmere::UI
{

/// Property ids the combat power reads (the battle's `PropertyType`).
namespace PropertyType
{
inline constexpr std::int32_t hp = 2;
inline constexpr std::int32_t walkSpeed = 17;
inline constexpr std::int32_t throwDamage = 35;
inline constexpr std::int32_t meleeDamage = 36;
}  // namespace PropertyType

/// One contribution of a hero, skill, part, slot, set or treasure: the property, the calculation-type code
/// of the tables (`property_cal_abs`, `_ini_percent`, `_final_percent`) and the value, percentages in
/// ten-thousandths. Kept as one record so a contributor can never leave the three out of step.
struct ILPropertyEntry
{
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t value = 0;
    friend bool operator==(const ILPropertyEntry&, const ILPropertyEntry&) = default;
};

using ILPropertyEntries = std::vector<ILPropertyEntry>;
/// Property id -> value.
using ILPropertyMap = IdMap<std::int32_t, float>;
/// Property id -> the sums of its entries per slot (Abs, InitPercent, FinalPercent).
using ILPropertyModifiers = IdMap<std::int32_t, std::array<float, 3>>;

/// One property set with its scratch: the result and what it is computed from. Everything is made once
/// with fixed capacities and cleared before each computation, so a recomputation allocates nothing.
struct ILPropertySet
{
    static constexpr std::size_t kMapCapacity = 16;
    static constexpr std::size_t kEntryCapacity = 128;
    static constexpr std::size_t kDistinctCapacity = 32;

    ILPropertySet() : result(kMapCapacity), modifiers(kMapCapacity)
    {
        entries.reserve(kEntryCapacity);
        distinct.reserve(kDistinctCapacity);
    }

    /// Empties the scratch (modifiers, entries, distinct ids); the result stays.
    void ClearScratch()
    {
        modifiers.clear();
        entries.clear();
        distinct.clear();
    }
    void Clear()
    {
        result.clear();
        ClearScratch();
    }

    ILPropertyMap result;
    ILPropertyModifiers modifiers;
    ILPropertyEntries entries;
    std::vector<std::int32_t> distinct;
};

}  // namespace Quillmere::UI
