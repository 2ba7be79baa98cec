/*
 * Raycasts for what lies under the pointer and decides whether the event is handed on. SetTarget
 * stores the target, the callback and the click type, and finds out whether the target belongs to
 * a joystick; that flag splits the work, with clicks on one side and press, drag and release on
 * the other. A handler first searches, which prepares a delivery in _executePassAction, and then
 * the delivery is run, usually by DoTriggerAction after its report. The search has to come before
 * the report, because the callback may drop the target the search compares with.
 */
#include "ui/widgets/UIClickPassHandler.h"

#include "engine/scene/GameObject.h"

#include "ui/windows/WindowManager.h"

using dm::engine::scene::GameObject;
using dm::engine::ui::EventSystem;
using dm::engine::ui::PointerEventData;
using Quillmere::Define::GuideShowType;

EventSystem* UIClickPassHandler::Events() const
{
    return eventSystem != nullptr ? eventSystem : Quillmere::UI::WindowManager::Services().eventSystem;
}

void UIClickPassHandler::SetTarget(dm::engine::ui::RectTransform* target,
                                   std::function<void(bool)> clickCallBack, int clickType)
{
    _target = target;
    _onClickAction = std::move(clickCallBack);
    _clickType = clickType;
    isJoystick = false;
    joystick = nullptr;
    if (target == nullptr)
    {
        return;
    }
    // The walk starts at the target itself, so a target that is the joystick counts as well as one
    // nested inside it; the nearest joystick wins.
    for (auto* t = &target->GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* j = t->GetGameObject().GetComponent<JoystickBase>())
        {
            isJoystick = true;
            joystick = j;
            break;
        }
    }
}

void UIClickPassHandler::Clear()
{
    joystick = nullptr;
    _target = nullptr;
    _onClickAction = {};
}

bool UIClickPassHandler::IsTarget(GameObject* go) const
{
    const auto* target = _target.Get();
    if (target == nullptr || go == nullptr)
    {
        return false;
    }
    if (go == &target->GetGameObject())
    {
        return true;
    }
    const auto* parent = target->GetTransform().Parent();
    if (parent == nullptr)
    {
        return false;
    }
    // A hit on the direct parent counts too when it handles pointer events: with a label as target
    // inside a button, the button is accepted, but not the button's own parent.
    return go == &parent->GetGameObject() && EventSystem::HandlesPointerEvents(*go);
}

// The object is held through a Ref and checked again at delivery, but the event by plain address,
// so the delivery has to run before the handler that prepared it returns.
void UIClickPassHandler::Prepare(GameObject* go, PointerEventData& e, EventKind kind)
{
    dm::engine::scene::Ref<GameObject> ref(go);
    PointerEventData* data = &e;
    _executePassAction = [ref, data, kind]
    {
        if (GameObject* target = ref.Get())
        {
            EventSystem::Execute(target, kind, *data);
        }
    };
}

bool UIClickPassHandler::PassTargetEvent(PointerEventData& e, EventKind kind)
{
    results.clear();
    if (EventSystem* events = Events())
    {
        events->RaycastAll(e.position, results);
    }
    for (GameObject* go : results)
    {
        if (go == nullptr || go == &GetGameObject())
        {
            continue;
        }
        // Hits other than the target are passed over, so an element lying over the target does not
        // stop the event.
        if (IsTarget(go))
        {
            Prepare(go, e, kind);
            return true;
        }
    }
    return false;
}

GameObject* UIClickPassHandler::PassFirstEvent(PointerEventData& e, EventKind kind)
{
    if (!_target)
    {
        return nullptr;
    }
    results.clear();
    if (EventSystem* events = Events())
    {
        events->RaycastAll(e.position, results);
    }
    for (GameObject* go : results)
    {
        if (go != nullptr && go != &GetGameObject() && EventSystem::HandlesPointerEvents(*go))
        {
            Prepare(go, e, kind);
            return go;
        }
    }
    return nullptr;
}

void UIClickPassHandler::DoTriggerAction(bool ispass)
{
    // The guide hears first; its callback may clear this catcher, which keeps the prepared delivery.
    if (_onClickAction)
    {
        // Called through a copy, because Clear or SetTarget inside the callback would otherwise
        // replace the function while it runs.
        auto report = _onClickAction;
        report(ispass);
    }
    if (_executePassAction)
    {
        // Taken out before it runs, so it is delivered once and a delivery prepared during the
        // call is not wiped afterwards.
        auto deliver = std::move(_executePassAction);
        _executePassAction = {};
        deliver();
    }
}

void UIClickPassHandler::OnPointerClick(PointerEventData& e)
{
    if (isJoystick)
    {
        return;
    }
    switch (static_cast<GuideShowType>(_clickType))
    {
        case GuideShowType::WeakClick:
        case GuideShowType::DelayWeakClick:
            // The first hit that handles pointer events gets the click, target or not: with type
            // 5, a click on some other button reaches that button and is reported as false.
            if (GameObject* go = PassFirstEvent(e, EventKind::Click))
            {
                DoTriggerAction(IsTarget(go));
            }
            break;
        case GuideShowType::ForceClick:
            if (PassTargetEvent(e, EventKind::Click))
            {
                DoTriggerAction(true);
            }
            break;
        case GuideShowType::ClickStory:
            _executePassAction = {};
            DoTriggerAction(false);
            break;
        default:
            break;
    }
}

void UIClickPassHandler::OnPointerDown(PointerEventData& e)
{
    if (!_target || !isJoystick)
    {
        return;
    }
    // The press is delivered without a report; the callback hears of the gesture on drag or
    // release.
    if (PassTargetEvent(e, EventKind::Down) && _executePassAction)
    {
        auto deliver = std::move(_executePassAction);
        _executePassAction = {};
        deliver();
    }
}

void UIClickPassHandler::OnPointerUp(PointerEventData& e)
{
    if (!_target || !isJoystick)
    {
        return;
    }
    if (PassTargetEvent(e, EventKind::Up))
    {
        DoTriggerAction(true);
    }
}

void UIClickPassHandler::OnDrag(PointerEventData& e)
{
    if (!_target || !isJoystick)
    {
        return;
    }
    if (!PassTargetEvent(e, EventKind::Drag))
    {
        return;
    }
    if (JoystickBase* j = joystick.Get())
    {
        GameObject* stick = &j->GetGameObject();
        // The stick is named as pressed and dragged object in both the event and the event system
        // before the delivery, so the two agree on who owns the pointer.
        e.pointerPress = stick;
        e.pointerDrag = stick;
        if (EventSystem* events = Events())
        {
            events->SetPointerTargets(e.pointerId, stick, stick);
            events->SetSelected(stick);
        }
    }
    DoTriggerAction(true);
}
