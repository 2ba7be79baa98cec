#pragma once

namespace Quillmere::Core
{

/// An object that knows how to take itself down.
class IBObject
{
public:
    virtual ~IBObject() = default;
    virtual void Destroy() = 0;
};

}  // namespace Quillmere::Core
