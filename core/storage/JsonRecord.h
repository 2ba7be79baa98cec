#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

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
            CheckRange<T>(*it, key);
            field = it->template get<T>();
        }
        catch (const nlohmann::json::exception& e)
        {
            throw std::invalid_argument(std::string("field \"") + key + "\" has the wrong kind of value (" +
                                        it->type_name() + "): " + e.what());
        }
    }

private:
    template <typename T>
    struct IsVector : std::false_type
    {
    };
    template <typename U, typename A>
    struct IsVector<std::vector<U, A>> : std::true_type
    {
    };

    /// The reader converts a number to the field's type as a plain cast, which is undefined past the
    /// type's range: a number the field cannot hold (a file's 1e40 for an int) is refused instead.
    template <typename T>
    static void CheckRange(const Json& value, const char* key)
    {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        {
            if (!value.is_number())
            {
                return;
            }
            bool fits = false;
            if (value.is_number_float())
            {
                // [-2^digits, 2^digits) for a signed type, (-1, 2^digits) for an unsigned one; NaN fits
                // neither.
                const double number = value.template get<double>();
                const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
                fits = number < top && (std::is_signed_v<T> ? number >= -top : number > -1.0);
            }
            else if (value.is_number_unsigned())
            {
                fits = value.template get<std::uint64_t>() <=
                       static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            }
            else
            {
                const auto number = value.template get<std::int64_t>();
                fits = std::is_signed_v<T>
                           ? number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                 (sizeof(T) >= sizeof(std::int64_t) ||
                                  number <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                           : number >= 0 && static_cast<std::uint64_t>(number) <=
                                                static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            }
            if (!fits)
            {
                throw std::invalid_argument(std::string("field \"") + key + "\" holds " + value.dump() +
                                            ", out of its type's range");
            }
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            if (value.is_number_float() && sizeof(T) < sizeof(double))
            {
                const double number = value.template get<double>();
                if (std::isfinite(number) &&
                    std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
                {
                    throw std::invalid_argument(std::string("field \"") + key + "\" holds " + value.dump() +
                                                ", out of its type's range");
                }
            }
        }
        else if constexpr (IsVector<T>::value)
        {
            if (value.is_array())
            {
                for (const auto& element : value)
                {
                    CheckRange<typename T::value_type>(element, key);
                }
            }
        }
    }
};

}  // namespace dm::core
