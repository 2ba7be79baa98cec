#pragma once

namespace Quillmere::Protocol
{

/// Something a pool hands out again after resetting it.
class IPoolItem
{
public:
    virtual ~IPoolItem() = default;

    /// Returns every field to its default in place; lists and present nested records stay, emptied.
    virtual void Clear() = 0;
};

}  // namespace Quillmere::Protocol
