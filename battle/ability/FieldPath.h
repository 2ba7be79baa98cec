#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace AbilitySystem
{

// Where a field sits in a document ("events[0].actions[1].radius"), spelt out only for a message or a
// name's use: walking a document, almost no field has either.
struct FieldPath
{
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const FieldPath* parent = nullptr;
    std::string_view name;
    /// An element of the parent's list.
    std::size_t index = kNoIndex;
    /// The name is put after the parent's text as it is, with no dot between.
    bool suffix = false;
    /// A root whose name (an ability's) leads the path even when empty: a dot follows it.
    bool leads = false;

    std::string Text() const
    {
        std::string text = parent != nullptr ? parent->Text() : std::string();
        if (index != kNoIndex)
        {
            text += "[" + std::to_string(index) + "]";
        }
        else if (suffix || (text.empty() && (parent == nullptr || !parent->leads)))
        {
            text += name;
        }
        else
        {
            text += ".";
            text += name;
        }
        return text;
    }
};

}  // namespace AbilitySystem
