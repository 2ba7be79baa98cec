#include "protocol/runtime/JsonInput.h"

#include <limits>

namespace Quillmere::Protocol::JsonInput
{

bool Read(const nlohmann::ordered_json& json, int32_t& value)
{
    int64_t wide = 0;
    if (!Read(json, wide) || wide < std::numeric_limits<int32_t>::min() ||
        wide > std::numeric_limits<int32_t>::max())
    {
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

bool Read(const nlohmann::ordered_json& json, int64_t& value)
{
    if (json.is_number_unsigned())
    {
        const auto raw = json.get<uint64_t>();
        if (raw > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        {
            return false;
        }
        value = static_cast<int64_t>(raw);
        return true;
    }
    if (json.is_number_integer())
    {
        value = json.get<int64_t>();
        return true;
    }
    return false;
}

bool Read(const nlohmann::ordered_json& json, bool& value)
{
    if (!json.is_boolean())
    {
        return false;
    }
    value = json.get<bool>();
    return true;
}

bool Read(const nlohmann::ordered_json& json, float& value)
{
    double wide = 0.0;
    if (!Read(json, wide))
    {
        return false;
    }
    value = static_cast<float>(wide);
    return true;
}

bool Read(const nlohmann::ordered_json& json, double& value)
{
    if (json.is_null())
    {
        // NaN renders as null.
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!json.is_number())
    {
        return false;
    }
    value = json.get<double>();
    return true;
}

bool Read(const nlohmann::ordered_json& json, std::string& value)
{
    if (!json.is_string())
    {
        return false;
    }
    value = json.get<std::string>();
    return true;
}

}  // namespace Quillmere::Protocol::JsonInput
