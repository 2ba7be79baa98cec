#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace dm::core
{

/// The record serialiser's field rules, for the from_json / to_json of plain records: one JSON
/// object keyed by field name, in declaration order; a key that is absent (or null) keeps the
/// field's default; a value of the wrong kind is an error naming the key.
class JsonRecord
{
public:
    using Json = nlohmann::ordered_json;

    template <typename T>
    static void Read(const Json& object, const char* key, T& field)
    {
        if (!object.is_object())
        {
            throw std::invalid_argument(std::string("expected a JSON object, found ") + object.type_name());
        }
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
        {
            return;
        }
        try
        {
            field = it->template get<T>();
        }
        catch (const nlohmann::json::exception& e)
        {
            throw std::invalid_argument(std::string("field \"") + key + "\" has the wrong kind of value (" +
                                        it->type_name() + "): " + e.what());
        }
    }
};

}  // namespace dm::core
