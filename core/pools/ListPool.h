#pragma once

#include "core/pools/FrameworkObjectPool.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Framework
{

/// One process-wide pool of lists per element type; a released list comes back empty. Any thread.
template <typename T>
class ListPool
{
public:
    using List = std::vector<T>;

    ListPool() = delete;

    /// An empty list. Never null.
    static std::shared_ptr<List> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<List> toRelease) { Pool().Release(std::move(toRelease)); }
    static ObjectPool<List>& Pool()
    {
        static ObjectPool<List> s_ListPool({}, [](List& list) { list.clear(); });
        return s_ListPool;
    }
};

struct ListPoolExt
{
    /// Gives a list back to the list pool of its element type. A null list throws
    /// std::invalid_argument naming "source"; nothing is given back.
    template <typename T>
    static void ReleaseToPool(std::shared_ptr<std::vector<T>> source)
    {
        if (!source)
        {
            throw std::invalid_argument("source");
        }
        ListPool<T>::Release(std::move(source));
    }
};

}  // namespace Framework
