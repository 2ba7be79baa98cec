#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FloatVector2.h"

#include "battle/entity/PropertyType.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>

namespace GamePlay
{

class PlayerProperty;

/// A fighter's statistics: the three running values and the configured statistics by key. Stores what
/// it is given; the actor does the clamping.
class Property
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    virtual ~Property() = default;

    /// A hero's statistics, or none: what dynamic_cast<const PlayerProperty*> answers, on the bots' hot path.
    virtual const PlayerProperty* AsPlayerProperty() const { return nullptr; }

    virtual Fixed HP() const { return hp_; }
    virtual void HP(Fixed v) { hp_ = v; }
    virtual Fixed SP() const { return sp_; }
    virtual void SP(Fixed v) { sp_ = v; }
    virtual Fixed ultimateSP() const { return ultimateSP_; }
    virtual void ultimateSP(Fixed v) { ultimateSP_ = v; }

    virtual Fixed HpLimit() const { return Get(PropertyType::hp); }
    virtual Fixed SpLimit() const { return Get(PropertyType::sp); }
    virtual Fixed MaxDamage() const { return Max(throwDamage(), meleeDamage()); }

#define DM_PROPERTY_ACCESSOR(name)      \
    virtual Fixed name() const          \
    {                                   \
        return Get(PropertyType::name); \
    }
    DM_PROPERTY_TYPES(DM_PROPERTY_ACCESSOR)
#undef DM_PROPERTY_ACCESSOR

    /// Clears the map, then stores each (type truncated toward zero, value) pair; later pairs win.
    virtual void Init(std::span<const dm::engine::fixmath::FloatVector2> pros);
    /// 0 for an absent key.
    virtual Fixed Get(PropertyType type) const
    {
        if (const auto key = FlatKey(type); key < kFlatKeys)
        {
            return flat_[key];
        }
        return GetBeyondFlat(type);
    }
    virtual void Set(PropertyType type, Fixed value)
    {
        Store(type, properties[type] = value);
    }
    virtual void Add(PropertyType type, Fixed value)
    {
        Store(type, properties[type] += value);
    }
    /// Only a present key changes.
    virtual void Minus(PropertyType type, Fixed value);
    /// HP and SP to their limits through the setters; the ultimate SP stays.
    virtual void Reset();
    /// Empties the map; the running values stay.
    virtual void Dispose()
    {
        Clear();
    }

    /// The stored base entries, without any layer on top.
    const std::map<PropertyType, Fixed>& propertiesMap() const
    {
        return properties;
    }

    /// HP / HpLimit; a zero limit gives -1.
    Fixed remainderHPRatio() const
    {
        return HP() / HpLimit();
    }

private:
    // The numbered keys (and a little room) are read from flat_, which mirrors the map there and holds
    // zero where the map has no entry: Get answers as the map would, without a tree walk.
    static constexpr std::uint32_t kFlatKeys = 64;
    static constexpr std::uint32_t FlatKey(PropertyType type)
    {
        return static_cast<std::uint32_t>(type);
    }
    Fixed GetBeyondFlat(PropertyType type) const;
    void Store(PropertyType type, Fixed stored)
    {
        if (const auto key = FlatKey(type); key < kFlatKeys)
        {
            flat_[key] = stored;
        }
    }
    void Clear()
    {
        properties.clear();
        flat_.fill(Fixed::Zero());
    }

    std::map<PropertyType, Fixed> properties;
    std::array<Fixed, kFlatKeys> flat_{};
    Fixed hp_;
    Fixed sp_;
    Fixed ultimateSP_;
};

}  // namespace GamePlay
