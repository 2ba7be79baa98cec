#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

/// The JSON part of the static helpers. Two facilities that are not interchangeable: Stringify and
/// Parse follow the JSON library's own rules; ParseJson and ToJson are the record serialiser (the
/// from_json / to_json of a record written with dm::core::JsonRecord: keys in declaration order).
/// Every parse failure throws (nlohmann::json::exception or std::invalid_argument naming the place).
namespace Util
{

template <typename T>
std::string Stringify(const T& obj)
{
    return nlohmann::json(obj).dump();
}

inline nlohmann::json Parse(std::string_view json)
{
    return nlohmann::json::parse(json);
}

template <typename T>
T Parse(std::string_view json)
{
    return nlohmann::json::parse(json).get<T>();
}

template <typename T>
T ParseJson(std::string_view str)
{
    return nlohmann::ordered_json::parse(str).get<T>();
}

/// Compact, not indented.
template <typename T>
std::string ToJson(const T& obj)
{
    return nlohmann::ordered_json(obj).dump();
}

}  // namespace Util
