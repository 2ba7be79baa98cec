#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Ostrel::Net
{

/// The JSON body of a JSON request's answer: {"code": ..., "data": ...}.
template <typename T>
struct HttpPackage
{
    std::int32_t code = 0;
    T data{};
};

/// Fields are read by name; a missing one keeps its default.
template <typename T>
void from_json(const nlohmann::json& json, HttpPackage<T>& package)
{
    if (json.contains("code"))
    {
        json.at("code").get_to(package.code);
    }
    if (json.contains("data") && !json.at("data").is_null())
    {
        json.at("data").get_to(package.data);
    }
}

}  // namespace Ostrel::Net
