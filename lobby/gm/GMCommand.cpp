/*
 * Splits a typed line into a command name and text arguments, which Int turns into numbers on
 * demand.
 */
#include "lobby/gm/GMCommand.h"

#include <cctype>
#include <charconv>

namespace Quillmere::Tool
{

GMCommand GMCommand::Parse(std::string_view text)
{
    GMCommand command;
    std::size_t start = 0;
    bool first = true;
    // The bound includes the end of the text, so "Add_7_" gives the name "add" and the arguments
    // "7" and "".
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('_', start), text.size());
        std::string word(text.substr(start, end - start));
        if (first)
        {
            for (char& c : word)
            {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            command.name = std::move(word);
            first = false;
        }
        else
        {
            command.args.push_back(std::move(word));
        }
        start = end + 1;
    }
    return command;
}

std::optional<std::int32_t> GMCommand::Int(std::size_t i) const
{
    if (i >= args.size() || args[i].empty())
    {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const std::string& word = args[i];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Parsing must use up the whole word: "12a" stops early and "3000000000" overflows, so both
    // give none.
    if (error != std::errc() || end != word.data() + word.size())
    {
        return std::nullopt;
    }
    return value;
}

}  // namespace Quillmere::Tool
