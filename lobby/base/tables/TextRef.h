#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dm::lobby::tables
{

/// A localisation key with what fills it: positional parameters ("{0}") or named ones ("{COND_1}").
/// Localising is the caller's; the table rules only say which key and values.
struct TextRef
{
    std::string key;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> named;

    friend bool operator==(const TextRef&, const TextRef&) = default;
};

}  // namespace dm::lobby::tables
