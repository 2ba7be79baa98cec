#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dm::engine::text
{

/// What one reader of outside JSON accepts before it parses anything.
struct JsonLimits
{
    std::size_t maxBytes = std::size_t{64} << 20;
    /// Arrays and objects nested deeper than this are refused (deep nesting costs stack elsewhere).
    std::size_t maxDepth = 256;
};

/// Why a JSON text was refused. `message` starts with the line and column when the fault has a place.
struct JsonError
{
    std::string message;
    std::size_t byte = 0;  ///< offset of the fault, 0-based
    std::size_t line = 0;  ///< 1-based; 0 when the fault has no place (a limit, an overflowing number)
    std::size_t column = 0;
};

/// Parses outside text and never throws: bad syntax, bad UTF-8, numbers that overflow, text past
/// `maxBytes` and nesting past `maxDepth` all come back as `error` with nothing returned.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonError& error,
                                        const JsonLimits& limits = {});
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, JsonError& error,
                                                       const JsonLimits& limits = {});

/// A member of a string tree, in text order: `object` names its object ("" at the top) and `value` is
/// null when the member opens an object of strings (its key is then only read). Returning false stops
/// the read.
using StringMember = std::function<bool(std::string_view object, std::string& key, std::string* value)>;

/// Reads, without a document, a text that is one object whose members are strings or objects of
/// strings (a term table). False at any other shape, past the default size limit, or at a byte the
/// quick reader is not sure of: ParseJson then names the fault. Keys named twice are the caller's to find.
bool ReadStringTree(std::string_view text, const StringMember& member);

/// Orders two keys exactly as an object's members' map does (bytes as unsigned char, then length),
/// judging by the first bytes, where the keys of one object mostly differ, before comparing the rest.
inline int CompareJsonKeys(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && a.front() != b.front())
    {
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front()) ? -1 : 1;
    }
    return a.compare(b);
}

namespace detail
{
// A key to look an object's members up by, in their map's own order.
struct MemberKey
{
    std::string_view text;
};
inline bool operator<(const std::string& member, MemberKey key)
{
    return CompareJsonKeys(member, key.text) < 0;
}
inline bool operator<(MemberKey key, const std::string& member)
{
    return CompareJsonKeys(key.text, member) < 0;
}
}  // namespace detail

/// The member `key` of an object, or null (also for a value that is no object): one look-up through the
/// members' map by the view itself, without a key string made for it.
inline const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
    {
        return nullptr;
    }
    const auto& members = object.get_ref<const nlohmann::json::object_t&>();
    const auto it = members.find(detail::MemberKey{key});
    return it == members.end() ? nullptr : &it->second;
}

/// The text of a JSON library failure without its "[json.exception...]" prefix.
std::string JsonFailureText(const std::exception& e);

/// Runs `read` over already parsed values; a JSON library failure inside it (a wrong type, a missing
/// key read with at(), a value out of range) becomes `error` and false instead of an exception.
template <class Read>
bool GuardJson(Read&& read, std::string& error)
{
    try
    {
        read();
        return true;
    }
    catch (const nlohmann::json::exception& e)
    {
        error = JsonFailureText(e);
        return false;
    }
}

}  // namespace dm::engine::text
