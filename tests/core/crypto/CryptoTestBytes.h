/*
 * Turns readable test literals into byte vectors, either from pairs of hex digits or from raw
 * characters.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dm::core::test
{

inline std::vector<std::uint8_t> FromHex(std::string_view hex)
{
    // Checked first because a lone last digit would otherwise pass as a whole byte; "0aff" gives
    // 0x0a, 0xff.
    if (hex.size() % 2 != 0)
    {
        throw std::invalid_argument("odd hex length");
    }
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

inline std::vector<std::uint8_t> FromText(std::string_view text)
{
    return {text.begin(), text.end()};
}

}  // namespace dm::core::test
