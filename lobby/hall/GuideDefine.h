#pragma once

#include "ui/widgets/UIClickPassHandler.h"

#include "generated/lobby/enums/GuideKinds.h"

#include <string_view>

namespace Quillmere::UI
{

/// The guide's own event names.
struct GuideEvents
{
    /// Each time a step becomes current and each time one finishes (also read as the finish event).
    static constexpr std::string_view GUIDE_ENTER_EVENT = "GUIDE.GUIDE_ENTER_EVENT";
    static constexpr std::string_view GUIDE_CHANGED_TARGET_EVNET = "GUIDE_CHANGED_TARGET_EVNET";
    static constexpr std::string_view UI_GUIDANCE_MASK_DRAG = "UI_GUIDANCE_MASK_DRAG";
    static constexpr std::string_view SHOW_WINDOW_COMPLETE = "ShowWindowComplete";
    static constexpr std::string_view HIDE_WINDOW_COMPLETE = "HideWindowComplete";
};

}  // namespace Quillmere::UI
