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
    /// The first recycled buff of class T, or a new T (one stocked ahead while any is left).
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
        if (const auto it = fresh_.find(std::type_index(typeid(T)));
            it != fresh_.end() && !it->second.empty())
        {
            std::shared_ptr<T> made = std::static_pointer_cast<T>(std::move(it->second.back()));
            it->second.pop_back();
            return made;
        }
        return std::make_shared<T>();
    }

    /// Makes count new buffs of class T ahead, taken only when no recycled one is left (so what a
    /// get returns is the same as without them), and room for that many recycled ones.
    template <typename T>
    void Stock(std::size_t count)
    {
        lists_[std::type_index(typeid(T))].reserve(count);
        auto& fresh = fresh_[std::type_index(typeid(T))];
        while (fresh.size() < count)
        {
            fresh.push_back(std::make_shared<T>());
        }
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

    void ClearBuffPool()
    {
        lists_.clear();
        fresh_.clear();
    }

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
    std::map<std::type_index, std::vector<std::shared_ptr<IBuff>>> fresh_;
};

}  // namespace GamePlay
