#pragma once

namespace Quillmere::Core
{

/// Something ticked once a frame by `AllUpdate`.
class IUpdate
{
public:
    virtual ~IUpdate() = default;
    virtual void Tick() = 0;
};

}  // namespace Quillmere::Core
