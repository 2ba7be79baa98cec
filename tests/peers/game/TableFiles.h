#pragma once

#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dm::tests::peers::game
{

/// A table file past this is no table of the content's (the largest is a few hundred KB).
inline constexpr std::size_t kMaxTableFileBytes = std::size_t{64} << 20;

/// A table file of the content as JSON; a file that is missing throws when it is `required`, else gives
/// no rows (a table set without it has none). One that cannot be read (no regular file, past
/// kMaxTableFileBytes) or is not JSON throws, naming the file.
inline nlohmann::json ReadTable(const std::filesystem::path& file, bool required = true)
{
    const engine::text::FileRead read = engine::text::ReadFile(file, kMaxTableFileBytes);
    if (!read)
    {
        if (!required && read.fault == engine::text::FileFault::Missing)
        {
            return nlohmann::json::array();
        }
        throw std::runtime_error(read.error);
    }
    engine::text::JsonError error;
    auto json = engine::text::ParseJson(read.bytes, error);
    if (!json)
    {
        throw std::runtime_error(file.string() + ": " + error.message);
    }
    return std::move(*json);
}

/// A row's list of whole numbers under `key`; none when the row has no such list.
inline std::vector<std::int32_t> Ints(const nlohmann::json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_array() ? it->get<std::vector<std::int32_t>>()
                                             : std::vector<std::int32_t>{};
}

/// Runs `read` over a table's rows; a field of the wrong type or missing throws, naming the file.
template <class Read>
void GuardTable(const std::filesystem::path& file, Read&& read)
{
    std::string error;
    if (!engine::text::GuardJson(read, error))
    {
        throw std::runtime_error(file.string() + ": " + error);
    }
}

}  // namespace dm::tests::peers::game
