#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Quillmere::Protocol
{

/// The size a message's last CalculateSize() found, kept for the write that follows it, which takes
/// the lengths of nested records and packed lists from here instead of sizing them again. A copy or a
/// move starts at 0: the value means nothing until the next CalculateSize. Relaxed atomic, since a
/// const message may be sized on two threads at once.
class CachedSize
{
public:
    CachedSize() = default;
    CachedSize(const CachedSize&) noexcept {}
    CachedSize& operator=(const CachedSize&) noexcept { return *this; }

    int32_t Get() const { return value_.load(std::memory_order_relaxed); }
    void Set(size_t value) const { value_.store(static_cast<int32_t>(value), std::memory_order_relaxed); }

private:
    mutable std::atomic<int32_t> value_{0};
};

}  // namespace Quillmere::Protocol
