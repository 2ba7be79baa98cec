/*
 * Builds the table of property names on the first call, by expanding the property list macro once
 * per member, and hands later calls the same vector.
 */
#include "battle/ability/ReferenceNames.h"

#include <cctype>

namespace AbilitySystem
{

const std::vector<std::pair<std::string, PropertyType>>& ReferenceNames()
{
    static const std::vector<std::pair<std::string, PropertyType>> names = []
    {
        std::vector<std::pair<std::string, PropertyType>> out;
        const auto add = [&](std::string_view member, PropertyType type)
        {
            std::string name = "%";
            for (const char c : member)
            {
                // The cast to unsigned char is needed because std::tolower is undefined for
                // negative char values.
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            out.emplace_back(std::move(name), type);
        };
#define DM_REFERENCE_NAME(member) add(#member, PropertyType::member);
        DM_PROPERTY_TYPES(DM_REFERENCE_NAME)
#undef DM_REFERENCE_NAME
        return out;
    }();
    return names;
}

}  // namespace AbilitySystem
