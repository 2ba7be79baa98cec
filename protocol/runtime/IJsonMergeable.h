#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Quillmere::Protocol
{

/// Fills a message from the JSON form its GetJson writes, for debugging tools. Byte strings have no
/// JSON form and are refused.
class IJsonMergeable
{
public:
    virtual ~IJsonMergeable() = default;

    /// Merges the keys of `json` into this message. On a key the class lacks or a value of the wrong
    /// kind, returns false with `error` naming the key path; keys before it stay merged.
    virtual bool MergeFromJson(const nlohmann::ordered_json& json, std::string& error) = 0;
};

}  // namespace Quillmere::Protocol
