#pragma once

#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace dm::tests::peers::game
{

/// A table file of the content as JSON; a file that cannot be read throws when it is `required`, else
/// gives no rows (a table set without it has none). Text that is not JSON throws, naming the file.
inline nlohmann::json ReadTable(const std::filesystem::path& file, bool required = true)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        if (!required)
        {
            return nlohmann::json::array();
        }
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    engine::text::JsonError error;
    auto json = engine::text::ParseJson(text.str(), error);
    if (!json)
    {
        throw std::runtime_error(file.string() + ": " + error.message);
    }
    return std::move(*json);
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
