#pragma once

#include <string>

namespace dm::engine::scene
{

/// Why a template or scene did not load: the file, the field inside it ("children[0].components[1].speed")
/// and what was wrong. A failed load leaves the world as it was.
struct LoadError
{
    std::string file;
    std::string field;
    std::string message;

    std::string Describe() const
    {
        std::string out = file;
        if (!field.empty())
        {
            out += (out.empty() ? "" : ": ") + field;
        }
        return out + (out.empty() ? "" : ": ") + message;
    }
};

}  // namespace dm::engine::scene
