/*
 * Masks secrets in free text in three passes and then cuts it to a byte limit; NamesSecret, which
 * decides by key name, also serves callers that hold structured properties. The keyed pass finds
 * values behind telling names, the user-info pass handles addresses, and the long-run pass catches
 * key-like strings that no name announces. All of it works on bytes and keeps no state between
 * calls.
 */
#include "platform/analytics/Redaction.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Quillmere::Core
{

namespace
{

constexpr std::string_view kMask = "***";
constexpr std::size_t kLongRun = 24;

// Lower-case words whose value is a secret wherever they end a key ("accessToken", "api_key").
constexpr std::array<std::string_view, 12> kSecretWords{
    "token",   "key",     "secret", "password", "passwd",    "pwd",
    "receipt", "session", "cookie", "deviceid", "signature", "credential",
};

bool KeyChar(char c)
{
    // The cast matters: passing a negative char to isalnum is undefined, and bytes of UTF-8 text
    // can be negative.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
}

bool RunChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '=' || c == '_' ||
           c == '-';
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Dropping separators lets one word match several spellings: "Device-Id" and "device_id" both
    // become "deviceid".
    std::erase_if(out, [](char c) { return c == '_' || c == '-' || c == '.'; });
    return out;
}

}  // namespace

bool NamesSecret(std::string_view key)
{
    const std::string k = Lower(key);
    if (k.starts_with("auth"))
    {
        return true;
    }
    // The strong words name a secret wherever they stand ("receipt-data", "purchaseTokenList").
    constexpr std::array<std::string_view, 5> kStrongWords{"token", "receipt", "signature", "password",
                                                           "secret"};
    // The wider list counts only at the end of a key, so "apiKey" matches and "keyboard" does not.
    return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                       [&](std::string_view w) { return k.ends_with(w); }) ||
           std::any_of(kStrongWords.begin(), kStrongWords.end(),
                       [&](std::string_view w) { return k.find(w) != std::string::npos; });
}

namespace
{

// Masks values after secret keys: `key: value`, `key=value`, `"key":"value"`.
std::string MaskKeyedValues(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (!KeyChar(text[i]))
        {
            out += text[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && KeyChar(text[i]))
        {
            ++i;
        }
        const std::string_view key = text.substr(start, i - start);
        out.append(key);
        std::size_t j = i;
        if (j < text.size() && text[j] == '"')
        {
            ++j;
        }
        while (j < text.size() && text[j] == ' ')
        {
            ++j;
        }
        if (j >= text.size() || (text[j] != ':' && text[j] != '=') || !NamesSecret(key))
        {
            // The key is already copied and `i` stands just behind it, so the next rounds copy the
            // punctuation and test what follows as a possible key of its own.
            continue;
        }
        ++j;
        while (j < text.size() && (text[j] == ' ' || text[j] == '"' || text[j] == '\''))
        {
            ++j;
        }
        std::size_t end = j;
        while (end < text.size() && text[end] != ' ' && text[end] != '"' && text[end] != '\'' &&
               text[end] != ',' && text[end] != ';' && text[end] != '&' && text[end] != '\n' &&
               text[end] != '}')
        {
            ++end;
        }
        // An empty value, as in "token=" or "token":"", is left as it stands.
        if (end == j)
        {
            continue;
        }
        // Copies the quotes, spaces and separator unchanged, so "token":"abc" becomes
        // "token":"***" and the closing quote follows in the next round.
        out.append(text.substr(i, j - i));
        out.append(kMask);
        i = end;
    }
    return out;
}

std::string MaskLongRuns(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        if (!RunChar(text[i]))
        {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        bool digitOrMixed = false;
        while (end < text.size() && RunChar(text[end]))
        {
            digitOrMixed = digitOrMixed || std::isdigit(static_cast<unsigned char>(text[end])) != 0;
            ++end;
        }
        // A long word of letters only is prose or a name; keys almost always mix in digits.
        const std::string_view run = text.substr(i, end - i);
        // A run of 24 with a digit is masked; one of 23, or 30 letters without a digit, is kept.
        out.append(run.size() >= kLongRun && digitOrMixed ? kMask : run);
        i = end;
    }
    return out;
}

std::string MaskUserInfo(std::string_view text)
{
    std::string out(text);
    for (std::size_t scheme = out.find("://"); scheme != std::string::npos;
         scheme = out.find("://", scheme + 3))
    {
        const std::size_t begin = scheme + 3;
        const std::size_t slash = out.find_first_of("/ \n", begin);
        const std::size_t at = out.find('@', begin);
        if (at != std::string::npos && (slash == std::string::npos || at < slash))
        {
            out.replace(begin, at - begin, kMask);
        }
    }
    return out;
}

std::string CutUtf8(std::string text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
    {
        return text;
    }
    constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    std::size_t cut = maxBytes > kEllipsis.size() ? maxBytes - kEllipsis.size() : 0;
    // Steps back from continuation bytes (10xxxxxx) to a lead byte, so a character is dropped
    // whole. With a limit of 10 the cut starts at 7; if byte 7 continues a character begun at 6,
    // six bytes and the three of the ellipsis remain. A limit below 3 leaves an empty string.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    {
        --cut;
    }
    text.resize(cut);
    if (maxBytes >= kEllipsis.size())
    {
        text += kEllipsis;
    }
    return text;
}

}  // namespace

std::string RedactForAnalytics(std::string_view text, std::size_t maxBytes)
{
    // The order counts. Long runs may contain "/", so masking them first could swallow the "//" by
    // which user info is found. Cutting first could shorten a 30-character key to 20, below the
    // length that gets masked.
    return CutUtf8(MaskLongRuns(MaskUserInfo(MaskKeyedValues(text))), maxBytes);
}

}  // namespace Quillmere::Core
