#pragma once

#include "core/pools/ListPool.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

/// Queries over sized collections in their own order. Filtered copies come from the list pools, so
/// frequent queries allocate no lists; their callers give them back with `ListPoolExt::ReleaseToPool`.
/// The operations that accept "none" take the collection by pointer. Main thread only.
class CollectionExt
{
public:
    template <typename T>
    using Predicate = std::function<bool(const T&)>;

    CollectionExt() = delete;

    /// The first match (every element matches a none predicate); T's default when nothing matches or
    /// the collection is none.
    template <typename C, typename T = typename C::value_type>
    static T First(const C* collection, const Predicate<T>& predicate = {})
    {
        if (collection != nullptr)
        {
            for (const auto& e : *collection)
            {
                if (!predicate || predicate(e))
                {
                    return e;
                }
            }
        }
        return T{};
    }

    /// Every match in order, in a pooled list (empty for a none collection).
    template <typename C, typename T = typename C::value_type>
    static std::shared_ptr<std::vector<T>> FirstList(const C* collection, const Predicate<T>& predicate = {})
    {
        auto list = Framework::ListPool<T>::Get();
        if (collection != nullptr)
        {
            for (const auto& e : *collection)
            {
                if (!predicate || predicate(e))
                {
                    list->push_back(e);
                }
            }
        }
        return list;
    }

    /// Position of the first match; -1 when nothing matches, for an empty and for a none collection.
    template <typename C, typename T = typename C::value_type>
    static std::int32_t FirstIndex(const C* collection, const Predicate<T>& predicate = {})
    {
        if (collection == nullptr)
        {
            return -1;
        }
        std::int32_t i = 0;
        for (const auto& e : *collection)
        {
            if (!predicate || predicate(e))
            {
                return i;
            }
            ++i;
        }
        return -1;
    }

    template <typename C, typename T = typename C::value_type>
    static bool Any(const C* collection, const Predicate<T>& predicate = {})
    {
        return FirstIndex(collection, predicate) >= 0;
    }

    /// True for an empty collection, false for none.
    template <typename C, typename T = typename C::value_type>
    static bool All(const C* collection, const Predicate<T>& predicate)
    {
        if (collection == nullptr)
        {
            return false;
        }
        for (const auto& e : *collection)
        {
            if (!predicate(e))
            {
                return false;
            }
        }
        return true;
    }

    template <typename C, typename T = typename C::value_type>
    static std::int32_t Count(const C* collection, const Predicate<T>& predicate)
    {
        std::int32_t n = 0;
        if (collection != nullptr)
        {
            for (const auto& e : *collection)
            {
                n += predicate(e) ? 1 : 0;
            }
        }
        return n;
    }

    /// The element with the greatest key, the first one met on ties; T's default for an empty collection.
    template <typename C, typename Key, typename T = typename C::value_type>
    static T Max(const C& collection, Key key)
    {
        return Best(collection, key, [](const auto& a, const auto& b) { return a > b; });
    }

    template <typename C, typename Key, typename T = typename C::value_type>
    static T Min(const C& collection, Key key)
    {
        return Best(collection, key, [](const auto& a, const auto& b) { return a < b; });
    }

    template <typename C, typename T = typename C::value_type>
    static std::shared_ptr<std::vector<T>> ToList(const C& collection, const Predicate<T>& predicate = {})
    {
        return FirstList(&collection, predicate);
    }

    template <typename C, typename T = typename C::value_type>
    static std::int32_t IndexOf(const C& collection, const T& t)
    {
        return FirstIndex(&collection, Predicate<T>([&t](const T& e) { return e == t; }));
    }

    /// Positions 0 to length - 1, with the element when it holds a T, else T's default.
    template <typename T>
    static void ForIndex(std::span<const std::any> array,
                         const std::function<void(std::int32_t, T)>& callback)
    {
        for (std::size_t i = 0; i < array.size(); ++i)
        {
            const T* value = std::any_cast<T>(&array[i]);
            callback(static_cast<std::int32_t>(i), value != nullptr ? *value : T{});
        }
    }

    static void ForIndex(std::span<const float> array,
                         const std::function<void(std::int32_t, float)>& callback)
    {
        for (std::size_t i = 0; i < array.size(); ++i)
        {
            callback(static_cast<std::int32_t>(i), array[i]);
        }
    }

    /// From the last position down to 0.
    template <typename L, typename F>
    static void ForEachReverse(const L& list, F callback)
    {
        for (std::size_t i = list.size(); i-- > 0;)
        {
            callback(list[i]);
        }
    }

private:
    template <typename C, typename Key, typename Better, typename T = typename C::value_type>
    static T Best(const C& collection, Key key, Better better)
    {
        const T* best = nullptr;
        decltype(key(std::declval<const T&>())) bestKey{};
        for (const auto& e : collection)
        {
            if (best == nullptr)
            {
                best = &e;
                bestKey = key(e);
                continue;
            }
            auto k = key(e);
            if (better(k, bestKey))
            {
                best = &e;
                bestKey = std::move(k);
            }
        }
        return best != nullptr ? *best : T{};
    }
};
