#pragma once

namespace Quillmere::Resource
{

/// Base of every object kept in an `ObjectPool<T>` or `InstancePool<T>`. The pool calls `Cleanup` when
/// the object is given back, so a pooled class resets its fields there, not when it is handed out.
class IPoolObject
{
public:
    virtual ~IPoolObject() = default;
    virtual void Cleanup() {}

protected:
    IPoolObject() = default;
    IPoolObject(const IPoolObject&) = default;
    IPoolObject& operator=(const IPoolObject&) = default;
};

}  // namespace Quillmere::Resource
