#pragma once

#include "battle/entity/BuffParam.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace GamePlay
{

/// The recycled buffs of one battle, one list per buff class (a context slot, so battles never share
/// a buff). The buff manager takes from it and gives back to it; the session empties it on quit.
class BuffPool
{
public:
    /// The first recycled buff of class T, or a new T.
    template <typename T>
    std::shared_ptr<T> GetPool()
    {
        auto& list = lists_[std::type_index(typeid(T))];
        while (!list.empty())
        {
            std::shared_ptr<IBuff> first = std::move(list.front());
            list.erase(list.begin());
            if (auto typed = std::dynamic_pointer_cast<T>(first))
            {
                return typed;
            }
        }
        return std::make_shared<T>();
    }

    /// Back to the end of its class's list; null is ignored.
    void RecyclePool(std::shared_ptr<IBuff> buff)
    {
        if (buff)
        {
            const IBuff& held = *buff;
            lists_[std::type_index(typeid(held))].push_back(std::move(buff));
        }
    }

    void ClearBuffPool() { lists_.clear(); }

    std::size_t Count() const
    {
        std::size_t n = 0;
        for (const auto& [type, list] : lists_)
        {
            n += list.size();
        }
        return n;
    }

private:
    std::map<std::type_index, std::vector<std::shared_ptr<IBuff>>> lists_;
};

}  // namespace GamePlay
