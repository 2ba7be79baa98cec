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

/// The record serialiser's reading of outside text: a key named twice in one object, nesting past 256
/// levels and text past 64 MiB are refused as bad syntax is (std::invalid_argument naming the place).
nlohmann::ordered_json ParseJsonDocument(std::string_view str);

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
    return ParseJsonDocument(str).get<T>();
}

/// Compact, not indented.
template <typename T>
std::string ToJson(const T& obj)
{
    return nlohmann::ordered_json(obj).dump();
}

}  // namespace Util
