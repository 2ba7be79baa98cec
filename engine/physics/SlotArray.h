#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace dm::engine::physics
{

/// Storage behind generation-checked handles: freed slots are reused, and each reuse bumps the
/// slot's generation so that old handles to it are refused.
template <typename T, typename Tag>
class SlotArray
{
public:
    Handle<Tag> Add(T value)
    {
        std::uint32_t index = 0;
        if (!free_.empty())
        {
            index = free_.back();
            free_.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        return {index, slot.generation};
    }

    /// The value of a live handle, or null.
    T* Get(Handle<Tag> h)
    {
        if (h.index >= slots_.size() || h.generation == 0 || slots_[h.index].generation != h.generation ||
            !slots_[h.index].value)
        {
            return nullptr;
        }
        return &*slots_[h.index].value;
    }
    const T* Get(Handle<Tag> h) const { return const_cast<SlotArray*>(this)->Get(h); }

    bool Remove(Handle<Tag> h)
    {
        if (Get(h) == nullptr)
        {
            return false;
        }
        Slot& slot = slots_[h.index];
        slot.value.reset();
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        free_.push_back(h.index);
        return true;
    }

    /// The live handle of slot index, or null.
    Handle<Tag> HandleAt(std::uint32_t index) const
    {
        if (index >= slots_.size() || !slots_[index].value)
        {
            return {};
        }
        return {index, slots_[index].generation};
    }

    /// Room for count slots and as many freed ones, so that growing to count allocates nothing.
    void Reserve(std::size_t count)
    {
        slots_.reserve(count);
        free_.reserve(count);
    }

    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(slots_.size()); }

private:
    struct Slot
    {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace dm::engine::physics
