#include "core/storage/UtilJson.h"

#include "engine/text/SafeJson.h"

#include <stdexcept>
#include <utility>

namespace Util
{

nlohmann::ordered_json ParseJsonDocument(std::string_view str)
{
    dm::engine::text::JsonError error;
    auto doc = dm::engine::text::ParseOrderedJson(str, error);
    if (!doc)
    {
        throw std::invalid_argument("not valid JSON: " + error.message);
    }
    return std::move(*doc);
}

}  // namespace Util
