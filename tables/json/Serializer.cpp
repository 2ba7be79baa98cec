/*
 * Holds the parts of the serializer that need no template: the name-to-type map behind "$type",
 * indentation, and conversions between numbers, vectors and text. The header's templates call
 * these while they write or read; Register must fill the map before IsRegistered can accept a
 * name.
 */
#include "tables/json/Serializer.h"

#include <array>
#include <map>

namespace dm::tables
{

namespace
{

std::map<std::string, std::type_index, std::less<>>& Registered()
{
    static std::map<std::string, std::type_index, std::less<>> types;
    return types;
}

}  // namespace

std::string_view Serializer::Indent(int level)
{
    static const std::string spaces(38, ' ');
    // Level 19 uses all 38 spaces, so the clamp keeps the view inside the static string.
    const int clamped = level < 0 ? 0 : level > 19 ? 19 : level;
    return std::string_view(spaces).substr(0, static_cast<std::size_t>(2 * clamped));
}

std::string Serializer::Number(float v)
{
    std::array<char, 32> buffer{};
    // to_chars ignores the locale and gives the shortest text that reads back as the same float.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

Vector3f Serializer::ParseKernoData(std::string_view text, int components)
{
    while (!text.empty() && (text.front() == '(' || text.front() == ' '))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ')' || text.back() == ' '))
    {
        text.remove_suffix(1);
    }
    float parts[3] = {0, 0, 0};
    int n = 0;
    std::size_t start = 0;
    while (start <= text.size() && n < 3)
    {
        // "(1, 2)" is now "1, 2": after the piece "2", start is 5, past the size 4, and the loop
        // ends with n at 2.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view piece = text.substr(start, comma - start);
        while (!piece.empty() && piece.front() == ' ')
        {
            piece.remove_prefix(1);
        }
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[n]);
        if (ec != std::errc{} || piece.empty())
        {
            throw std::invalid_argument("not a vector: " + std::string(text));
        }
        (void)end;
        ++n;
        start = comma + 1;
    }
    if (n < components)
    {
        throw std::invalid_argument("not a vector: " + std::string(text));
    }
    return {parts[0], parts[1], parts[2]};
}

std::string Serializer::NodeText(const nlohmann::json& node)
{
    return node.is_string() ? node.get<std::string>() : node.dump();
}

bool Serializer::IsRegistered(std::string_view fullName, std::type_index type)
{
    const auto it = Registered().find(fullName);
    return it != Registered().end() && it->second == type;
}

void Serializer::Register(std::string fullName, std::type_index type)
{
    // A repeated name takes the newer type.
    Registered().insert_or_assign(std::move(fullName), type);
}

}  // namespace dm::tables
