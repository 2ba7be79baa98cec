/*
 * Converts single template values to and from JSON, with the target type choosing the
 * specialisation at compile time. Larger types build on smaller ones: vectors and quaternions read
 * their numbers through ReadFloats and the float reader, and lists use their element type's
 * reader. A type without a specialisation does not compile, since the primary template is only
 * declared.
 */
#pragma once

#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace dm::engine::scene
{

/// How a template field of type T reads from and writes to JSON. Read returns an empty string on success
/// or what was wrong, and leaves `out` as it was on failure.
template <class T, class Enable = void>
struct JsonField;

template <>
struct JsonField<bool>
{
    static std::string Read(const nlohmann::json& j, bool& out)
    {
        if (!j.is_boolean())
        {
            return "expected true or false";
        }
        out = j.get<bool>();
        return {};
    }
    static nlohmann::json Write(bool v) { return v; }
};

// The library tells unsigned from signed integers, and each is checked at full width before the
// cast, so nothing wraps: 300 read into an 8-bit unsigned field is reported as out of range and
// does not become 44.
template <class T>
struct JsonField<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static std::string Read(const nlohmann::json& j, T& out)
    {
        if (j.is_number_integer())
        {
            if (j.is_number_unsigned())
            {
                auto v = j.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                {
                    out = static_cast<T>(v);
                    return {};
                }
            }
            else
            {
                auto v = j.get<std::int64_t>();
                // The `v < 0` test keeps negative values away from the upper comparison, where the
                // cast to unsigned would turn -1 into a huge number and refuse it. For an unsigned
                // T the lower limit is 0, so -1 already fails there.
                if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                    (v < 0 || static_cast<std::uint64_t>(v) <=
                                  static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                {
                    out = static_cast<T>(v);
                    return {};
                }
            }
            return "integer out of range";
        }
        // 2.0 ends here too, because the library stores a number written with a decimal point as
        // floating point.
        return "expected an integer";
    }
    static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct JsonField<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static std::string Read(const nlohmann::json& j, T& out)
    {
        if (!j.is_number())
        {
            return "expected a number";
        }
        double v = j.get<double>();
        // Tested after narrowing: 1e39 is finite as a double but becomes infinity as a float, and
        // is refused.
        if (!std::isfinite(static_cast<T>(v)))
        {
            return "number out of range";
        }
        out = static_cast<T>(v);
        return {};
    }
    static nlohmann::json Write(T v) { return v; }
};

template <>
struct JsonField<std::string>
{
    static std::string Read(const nlohmann::json& j, std::string& out)
    {
        if (!j.is_string())
        {
            return "expected a string";
        }
        out = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

/// Fixed-size float arrays: vectors and quaternions.
template <std::size_t N>
inline std::string ReadFloats(const nlohmann::json& j, std::array<float, N>& out)
{
    if (!j.is_array() || j.size() != N)
    {
        return "expected an array of " + std::to_string(N) + " numbers";
    }
    // Numbers collect in a local array so that a bad one in the middle, as in [1, "x", 3], leaves
    // `out` untouched.
    std::array<float, N> v{};
    for (std::size_t i = 0; i < N; ++i)
    {
        std::string error = JsonField<float>::Read(j[i], v[i]);
        if (!error.empty())
        {
            return "expected an array of " + std::to_string(N) + " numbers";
        }
    }
    out = v;
    return {};
}

template <>
struct JsonField<Vector2>
{
    static std::string Read(const nlohmann::json& j, Vector2& out)
    {
        std::array<float, 2> v{};
        std::string error = ReadFloats(j, v);
        if (error.empty())
        {
            out = {v[0], v[1]};
        }
        return error;
    }
    static nlohmann::json Write(Vector2 v) { return {v.x, v.y}; }
};

template <>
struct JsonField<Vector3>
{
    static std::string Read(const nlohmann::json& j, Vector3& out)
    {
        std::array<float, 3> v{};
        std::string error = ReadFloats(j, v);
        if (error.empty())
        {
            out = {v[0], v[1], v[2]};
        }
        return error;
    }
    static nlohmann::json Write(Vector3 v) { return {v.x, v.y, v.z}; }
};

/// A rotation reads as three Euler angles in degrees or as a quaternion [x, y, z, w].
template <>
struct JsonField<Quaternion>
{
    static std::string Read(const nlohmann::json& j, Quaternion& out)
    {
        // The element count alone picks the form: three are read as Euler angles, and anything
        // else has to be a four-number quaternion.
        if (j.is_array() && j.size() == 3)
        {
            Vector3 e;
            std::string error = JsonField<Vector3>::Read(j, e);
            if (error.empty())
            {
                out = Quaternion::Euler(e);
            }
            return error;
        }
        std::array<float, 4> v{};
        if (!ReadFloats(j, v).empty())
        {
            return "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        }
        out = Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
        return {};
    }
    static nlohmann::json Write(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
};

template <class T>
struct JsonField<std::vector<T>>
{
    static std::string Read(const nlohmann::json& j, std::vector<T>& out)
    {
        if (!j.is_array())
        {
            return "expected an array";
        }
        // The list is read aside and moved into `out` only when every element has passed; T must
        // be default constructible for this.
        std::vector<T> v(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            std::string error = JsonField<T>::Read(j[i], v[i]);
            if (!error.empty())
            {
                // Each level of nesting puts its index in front, so a list of lists can report
                // "[1]: [0]: expected a number".
                return "[" + std::to_string(i) + "]: " + error;
            }
        }
        out = std::move(v);
        return {};
    }
    static nlohmann::json Write(const std::vector<T>& v)
    {
        // Made an array explicitly, since a default json value is null and an empty list would
        // otherwise be written as null instead of [].
        nlohmann::json j = nlohmann::json::array();
        for (const T& e : v)
        {
            j.push_back(JsonField<T>::Write(e));
        }
        return j;
    }
};

}  // namespace dm::engine::scene
