#pragma once

#include "ui/widgets/UIClickPassHandler.h"

#include <string_view>

namespace Quillmere::Define
{

/// How a guide step is started.
enum class GuideTriggerEventType : int
{
    None = 0,  ///< never triggered
    OpenUI = 1,
    Event = 2,
    HideUI = 3,
};

/// Where a live step is.
enum class GuideState : int
{
    None = 0,  ///< live, waiting for its trigger
    Playing = 1,
    Finish = 2,
    Hide = 3,  ///< a weak step hidden by a window or a click
};

enum class GuideSkip : int
{
    None = 0,
    Skip = 1,
};

enum class GuideMaskShape : int
{
    None = 0,
    Rect = 1,
    Circle = 2,
};

enum class GuideFingerAnim : int
{
    None = 0,
    Click = 1,
    DragUp = 2,
};

enum class GuideTipPosition : int
{
    None = -1,
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
};

enum class GuideTipAlignment : int
{
    Middle = -1,
    Top = 0,
    Bottom = 1,
};

}  // namespace Quillmere::Define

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
