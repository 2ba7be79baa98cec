#pragma once

#include <cstdint>
#include <vector>

namespace dm::engine::scene
{

/// Hands out the {index, generation} pairs behind generation-checked handles. A released index is
/// handed out again with a newer generation, so handles to what lived there before go stale. Index 0
/// and generation 0 are never handed out: a zero handle is null.
class HandleAllocator
{
public:
    struct Handle
    {
        std::uint32_t index;
        std::uint32_t generation;
    };

    HandleAllocator() : generations_(1, 0), live_(1, 0) {}

    Handle Acquire()
    {
        std::uint32_t index;
        if (!free_.empty())
        {
            index = free_.back();
            free_.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(generations_.size());
            generations_.push_back(0);
            live_.push_back(0);
        }
        std::uint32_t& generation = generations_[index];
        generation = generation == UINT32_MAX ? 1 : generation + 1;
        live_[index] = 1;
        return {index, generation};
    }

    /// Releasing an index that is not live is ignored.
    void Release(std::uint32_t index)
    {
        if (index < live_.size() && live_[index] != 0)
        {
            live_[index] = 0;
            free_.push_back(index);
        }
    }

    /// True while the pair names a live entry.
    bool IsLive(std::uint32_t index, std::uint32_t generation) const
    {
        return generation != 0 && index < generations_.size() && live_[index] != 0 &&
               generations_[index] == generation;
    }

    /// One more than the largest index handed out so far: the size a table indexed by it needs.
    std::size_t Capacity() const { return generations_.size(); }

private:
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint8_t> live_;  // bytes, not bits: IsLive runs on every handle resolved
    std::vector<std::uint32_t> free_;
};

}  // namespace dm::engine::scene
