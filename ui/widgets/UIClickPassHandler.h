#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include "ui/widgets/JoystickBase.h"

#include <functional>
#include <vector>

namespace Quillmere::Define
{

enum class GuideShowType : int
{
    None = 0,
    ForceClick = 1,
    ClickStory = 2,
    Story = 3,
    ModuleUnlock = 4,
    WeakClick = 5,
    DelayWeakClick = 6,
};

}  // namespace Quillmere::Define

/// The invisible full-screen catcher over everything while a guide step is shown: it takes the
/// pointer events itself and lets through only what the step's kind allows (a hit on the target, the
/// first thing hit, or nothing), telling the guide first whether the event reached the target. With the
/// target inside a joystick it hands the press, drag and release to it instead of clicks.
class UIClickPassHandler : public dm::engine::scene::Component,
                           public dm::engine::ui::IPointerClickHandler,
                           public dm::engine::ui::IPointerDownHandler,
                           public dm::engine::ui::IPointerUpHandler,
                           public dm::engine::ui::IDragHandler
{
public:
    using EventKind = dm::engine::ui::EventSystem::EventKind;

    std::vector<dm::engine::scene::GameObject*> results;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> _target;
    std::function<void(bool)> _onClickAction;
    int _clickType = 0;
    bool isJoystick = false;
    dm::engine::scene::Ref<JoystickBase> joystick;
    std::function<void()> _executePassAction;

    /// The event system the catcher searches and delivers with (null: the window manager's).
    dm::engine::ui::EventSystem* eventSystem = nullptr;

    void SetTarget(dm::engine::ui::RectTransform* target, std::function<void(bool)> clickCallBack,
                   int clickType);
    void Clear();

    bool IsTarget(dm::engine::scene::GameObject* go) const;
    bool PassTargetEvent(dm::engine::ui::PointerEventData& e, EventKind kind);
    dm::engine::scene::GameObject* PassFirstEvent(dm::engine::ui::PointerEventData& e, EventKind kind);
    void DoTriggerAction(bool ispass);

    void OnPointerClick(dm::engine::ui::PointerEventData& e) override;
    void OnPointerDown(dm::engine::ui::PointerEventData& e) override;
    void OnPointerUp(dm::engine::ui::PointerEventData& e) override;
    void OnDrag(dm::engine::ui::PointerEventData& e) override;

private:
    dm::engine::ui::EventSystem* Events() const;
    void Prepare(dm::engine::scene::GameObject* go, dm::engine::ui::PointerEventData& e, EventKind kind);
};
