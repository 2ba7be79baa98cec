#pragma once

#include "engine/ui/WidgetRegistry.h"

namespace Quillmere::UI
{

/// The label and number kinds for panels: "TextRe", "ImageRe", "TextOutline", "ImageNumber",
/// "UINumberJump", "ContentGroup", "ILTextImpose", and the label tools "TextLinks" (link markup) and
/// "TextExplain" (punctuation-aware breaking of the label's term).
void RegisterTextWidgets(dm::engine::ui::WidgetRegistry& registry);

}  // namespace Quillmere::UI
