#include "engine/bt/LoadError.h"

namespace dm::engine::bt
{

std::string LoadError::Describe() const
{
    std::string out;
    for (const std::string* part : {&file, &node, &message})
    {
        if (!part->empty())
        {
            out += (out.empty() ? "" : ": ") + *part;
        }
    }
    return out;
}

}  // namespace dm::engine::bt
