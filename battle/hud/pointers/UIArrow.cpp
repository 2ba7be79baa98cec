/*
 * Tints an arrow image and moves it sideways for a moment when nudged. Register builds the
 * component from panel data and links it to its image, buttons and control; after that a click
 * starts a nudge and Update carries both the slide and the tint frame by frame. The slide is
 * computed from startPos, so that must hold the image's resting position before a nudge begins.
 */
#include "battle/hud/pointers/UIArrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetRegistry.h"

#include <algorithm>

namespace Quillmere::UI
{

// Looks the image up on first need and keeps it in the Ref; an empty Ref leads to a new search on
// the next call.
dm::engine::ui::Image* UIArrow::FindImage()
{
    if (image.Get() == nullptr)
    {
        image = GetGameObject().GetComponentInChildren<dm::engine::ui::Image>(true);
    }
    return image.Get();
}

// Covers an arrow whose image comes from its children; an image linked by the panel sets startPos
// again in Register.
void UIArrow::Awake()
{
    if (dm::engine::ui::RectTransform* rect = GetRect())
    {
        startPos = rect->anchoredPosition;
    }
}

// The rectangle belongs to the image's object, which may be a child, so moving it leaves the
// arrow's own object in place.
dm::engine::ui::RectTransform* UIArrow::GetRect()
{
    dm::engine::ui::Image* arrow = FindImage();
    return arrow != nullptr ? arrow->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

// While enabledBy is bound, Update calls this each frame, so a value set by hand lasts only until
// the next Update.
void UIArrow::SetEnabled(bool enabled)
{
    if (dm::engine::ui::Image* arrow = FindImage())
    {
        arrow->color = enabled ? colorEnabled : colorDisabled;
    }
}

void UIArrow::SetVisible(bool visible)
{
    GetGameObject().SetActive(visible);
}

// Only x varies; y is put back to its resting value each time.
void UIArrow::Place(float x)
{
    if (dm::engine::ui::RectTransform* rect = GetRect())
    {
        rect->anchoredPosition = {x, startPos.y};
    }
}

// Starts from startPos rather than the current place, so a click during a slide restarts it and
// offsets do not add up.
void UIArrow::Nudge(float offset)
{
    nudgeFrom_ = offset;
    nudgeLeft_ = kNudgeSeconds;
    Place(startPos.x + offset);
}

void UIArrow::Update()
{
    if (const dm::engine::ui::Selectable* control = enabledBy.Get())
    {
        SetEnabled(control->IsInteractable());
    }
    // An arrow at rest is not placed again, so its position is written only during a nudge.
    if (nudgeLeft_ <= 0.0f)
    {
        return;
    }
    // Unscaled time keeps the slide's speed independent of the game's time scale. Stopping at 0
    // makes the last step land exactly on startPos.x.
    nudgeLeft_ = std::max(0.0f, nudgeLeft_ - GetGameObject().GetWorld().Time().unscaledDeltaTime);
    // The offset shrinks linearly with the time left: 0.1 s after a nudge of 20, half of the 0.2 s
    // remains and the arrow stands 10 units off.
    Place(startPos.x + nudgeFrom_ * (nudgeLeft_ / kNudgeSeconds));
}

void UIArrow::Register(dm::engine::ui::WidgetRegistry& registry)
{
    registry.Register(
        "UIArrow",
        [](dm::engine::ui::PanelReader& r)
        {
            auto& arrow = r.Object().GetOrAddComponent<UIArrow>();
            r.ColorValue("colorEnabled", arrow.colorEnabled);
            r.ColorValue("colorDisabled", arrow.colorDisabled);
            if (r.Has("image"))
            {
                r.Link("image",
                       [&arrow](dm::engine::scene::GameObject& target)
                       {
                           // A target without an Image leaves the Ref empty, and FindImage then
                           // falls back to the children.
                           arrow.image = target.GetComponent<dm::engine::ui::Image>();
                           if (auto* rect = target.GetComponent<dm::engine::ui::RectTransform>())
                           {
                               arrow.startPos = rect->anchoredPosition;
                           }
                       });
            }
            // A button's click nudges the arrow for as long as both stand.
            const auto nudgeOn = [&r, &arrow](const char* key, void (UIArrow::*nudge)())
            {
                if (!r.Has(key))
                {
                    return;
                }
                r.Link(key,
                       [&arrow, nudge](dm::engine::scene::GameObject& target)
                       {
                           auto* button = target.GetComponent<dm::engine::ui::Button>();
                           if (button == nullptr)
                           {
                               return;
                           }
                           // The listener is stored in the button and may outlive the arrow, so it
                           // holds a Ref and checks it at each click instead of keeping a plain
                           // reference.
                           dm::engine::scene::Ref<UIArrow> bound(&arrow);
                           button->onClick.AddListener(
                               [bound, nudge]
                               {
                                   if (UIArrow* a = bound.Get())
                                   {
                                       (a->*nudge)();
                                   }
                               });
                       });
            };
            nudgeOn("nudgeLeftOn", &UIArrow::NudgeLeft);
            nudgeOn("nudgeRightOn", &UIArrow::NudgeRight);
            if (r.Has("enabledBy"))
            {
                r.Link("enabledBy", [&arrow](dm::engine::scene::GameObject& target)
                       { arrow.enabledBy = target.GetComponent<dm::engine::ui::Selectable>(); });
            }
        });
}

}  // namespace Quillmere::UI
