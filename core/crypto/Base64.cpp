/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions rest on one alphabet: Encode indexes it directly, while Decode uses a reverse table
 * computed from it at compile time, so the two cannot drift apart.
 */
#include "core/crypto/Base64.h"

#include "core/crypto/CryptoError.h"

#include <array>

namespace dm::core
{
namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries outside the alphabet stay -1, which Decode treats as invalid; 'A' maps to 0 and '/' to
// 63. The table has 256 entries so any char, cast to unsigned char, is a valid index.
constexpr std::array<std::int8_t, 256> MakeValues()
{
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
    {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}

constexpr auto kValues = MakeValues();

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3)
    {
        // Packs 24 bits and cuts them into four 6-bit indexes: 4D 61 6E gives 19, 22, 5, 46,
        // written "TWFu".
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0)
    {
        // One or two bytes remain, and the missing ones count as zero bits: a lone 4D gives 19 and
        // 16, written "TQ==".
        const std::uint32_t v =
            (std::uint32_t{data[i]} << 16) | (rest == 2 ? std::uint32_t{data[i + 1]} << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
    {
        if (!IsSpace(c))
        {
            clean += c;
        }
    }
    if (clean.size() % 4 != 0)
    {
        throw CryptoError("Base64 text of " + std::to_string(clean.size()) +
                          " characters is not a multiple of 4");
    }
    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4)
    {
        const bool lastQuad = i + 4 == clean.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
        {
            const char c = clean[i + k];
            // Padding counts only in the last two places of the last group, and in the third place
            // only if the fourth is '=' too. Any other '=' falls through to the table, where it is
            // -1.
            if (c == '=' && lastQuad && k >= 2 && (k == 3 || clean[i + 3] == '='))
            {
                ++pad;
                v <<= 6;
                continue;
            }
            const std::int8_t value = kValues[static_cast<unsigned char>(c)];
            if (value < 0 || pad > 0)
            {
                // The position counts characters after white space was removed, so it can be lower
                // than the offset in the caller's text.
                throw CryptoError("Base64 text has an invalid character at " + std::to_string(i + k));
            }
            v = (v << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // Each '=' takes one byte off the group: "TQ==" has pad 2 and yields 4D alone.
        if (pad < 2)
        {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        if (pad < 1)
        {
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

}  // namespace dm::core
