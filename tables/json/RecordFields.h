#pragma once

#include "tables/json/Cell.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace dm::tables
{

/// One public member of a plain record, by name. A record type lists its members in declaration order:
///   static constexpr std::string_view kTypeName = "Hero";
///   static constexpr auto Fields() { return std::make_tuple(Field{"ID", &Hero::ID}, ...); }
template <class T, class M>
struct Field
{
    std::string_view name;
    M T::*member;
};
// Clang before 17 deduces no aggregate's arguments from its members; this guide says what C++20 does.
template <class T, class M>
Field(std::string_view, M T::*) -> Field<T, M>;

template <class T>
struct IsVector : std::false_type
{
};
template <class E>
struct IsVector<std::vector<E>> : std::true_type
{
};
template <class T>
struct IsMap : std::false_type
{
};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type
{
};
template <class T>
struct IsTuple : std::false_type
{
};
template <class... A>
struct IsTuple<std::tuple<A...>> : std::true_type
{
};

/// Converts a parsed cell into a member value; false when the cell holds another type. None gives the
/// member's default value.
template <class M>
bool CellTo(const Cell& cell, M& out)
{
    if (std::holds_alternative<std::monostate>(cell.value))
    {
        out = M{};
        return true;
    }
    if constexpr (std::is_same_v<M, std::optional<Table::Timestamp>>)
    {
        const auto* held = std::get_if<Table::Timestamp>(&cell.value);
        if (held)
        {
            out = *held;
        }
        return held != nullptr;
    }
    else if constexpr (IsVector<M>::value)
    {
        const auto* array = std::get_if<CellArray>(&cell.value);
        if (!array)
        {
            return false;
        }
        M items;
        for (const Cell& item : array->items)
        {
            typename M::value_type v{};
            if (!CellTo(item, v))
            {
                return false;
            }
            items.push_back(std::move(v));
        }
        out = std::move(items);
        return true;
    }
    else if constexpr (IsMap<M>::value)
    {
        const auto* map = std::get_if<CellMap>(&cell.value);
        if (!map)
        {
            return false;
        }
        M items;
        for (const auto& [k, v] : map->pairs)
        {
            typename M::key_type key{};
            typename M::mapped_type value{};
            if (!CellTo(k, key) || !CellTo(v, value) ||
                !items.emplace(std::move(key), std::move(value)).second)
            {
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    else if constexpr (IsTuple<M>::value)
    {
        const auto* tuple = std::get_if<CellTuple>(&cell.value);
        if (!tuple || tuple->items.size() != std::tuple_size_v<M>)
        {
            return false;
        }
        return std::apply(
            [&](auto&... parts)
            {
                std::size_t i = 0;
                return (CellTo(tuple->items[i++], parts) && ...);
            },
            out);
    }
    else
    {
        const auto* held = std::get_if<M>(&cell.value);
        if (held)
        {
            out = *held;
        }
        return held != nullptr;
    }
}

template <class T>
bool HasField(std::string_view name)
{
    return std::apply([&](const auto&... f) { return ((f.name == name) || ...); }, T::Fields());
}

/// Stores the cell in the member `name`; a cell of another type throws std::invalid_argument.
template <class T>
void SetField(T& record, std::string_view name, const Cell& cell)
{
    std::apply(
        [&](const auto&... f)
        {
            (
                [&]
                {
                    if (f.name == name && !CellTo(cell, record.*(f.member)))
                    {
                        throw std::invalid_argument("cell of column " + std::string(name) +
                                                    " does not fit its member");
                    }
                }(),
                ...);
        },
        T::Fields());
}

}  // namespace dm::tables
