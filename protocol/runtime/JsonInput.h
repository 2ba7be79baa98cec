#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Readers of one JSON value into a field, for the generated MergeFromJson. Each returns false when
// the value has the wrong kind or does not fit the field.
namespace Quillmere::Protocol::JsonInput
{

bool Read(const nlohmann::ordered_json& json, int32_t& value);
bool Read(const nlohmann::ordered_json& json, int64_t& value);
bool Read(const nlohmann::ordered_json& json, bool& value);
bool Read(const nlohmann::ordered_json& json, float& value);
bool Read(const nlohmann::ordered_json& json, double& value);
bool Read(const nlohmann::ordered_json& json, std::string& value);

/// Appends every element of an array.
template <typename T>
bool ReadList(const nlohmann::ordered_json& json, std::vector<T>& values)
{
    if (!json.is_array())
    {
        return false;
    }
    for (const auto& element : json)
    {
        if (!Read(element, values.emplace_back()))
        {
            values.pop_back();
            return false;
        }
    }
    return true;
}

}  // namespace Quillmere::Protocol::JsonInput
