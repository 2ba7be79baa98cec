#pragma once

#include "engine/ui/Text.h"

#include <string>

namespace Quillmere::UI
{

/// A label that shows the translation of `key` (and follows language changes).
inline void SetTermText(dm::engine::ui::Text* label, const std::string& key)
{
    if (label != nullptr)
    {
        label->SetTerm(key);
    }
}

/// A label that shows `text` as it is.
inline void SetRawText(dm::engine::ui::Text* label, const std::string& text)
{
    if (label != nullptr)
    {
        label->term.clear();
        label->text = text;
        label->SetVerticesDirty();
    }
}

}  // namespace Quillmere::UI
