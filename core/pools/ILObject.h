#pragma once

namespace Quillmere::Core
{

/// Base of the lobby module's pooled objects (views, cells, records); the same shape as
/// `Quillmere::Resource::IPoolObject`.
class ILObject
{
public:
    virtual ~ILObject() = default;
    virtual void Cleanup() {}

protected:
    ILObject() = default;
    ILObject(const ILObject&) = default;
    ILObject& operator=(const ILObject&) = default;
};

}  // namespace Quillmere::Core
