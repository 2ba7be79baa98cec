#pragma once

#include "core/pools/FrameworkObjectPool.h"

#include <memory>
#include <unordered_map>

namespace Framework
{

/// One process-wide pool of dictionaries per key and value type; a released dictionary comes back empty.
/// Any thread.
template <typename T1, typename T2>
class DictionaryPool
{
public:
    using Dictionary = std::unordered_map<T1, T2>;

    DictionaryPool() = delete;

    /// An empty dictionary. Never null.
    static std::shared_ptr<Dictionary> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<Dictionary> toRelease) { Pool().Release(std::move(toRelease)); }
    static ObjectPool<Dictionary>& Pool()
    {
        static ObjectPool<Dictionary> s_DicPool({}, [](Dictionary& dic) { dic.clear(); });
        return s_DicPool;
    }
};

}  // namespace Framework
