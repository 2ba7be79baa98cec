/*
 * Carries a button's click to a component above it by method name. Enabling finds the receiver and
 * hooks the button, a click asks the receiver to run prefix + eventName, such as "OnClick" +
 * "Buy", and disabling unhooks it.
 */
#include "ui/widgets/ButtonEventSender.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

#include "core/util/ReflectionExt.h"

void ButtonEventReceiver::NotifyEvent(const std::string& prefix, const std::string& eventName)
{
    ReflectionExt::ReflectInvokeMethod(this, prefix + eventName, {});
}

const dm::core::ReflectionTable& ButtonEventReceiver::ReflectionMembers() const
{
    // This table lists no methods; a derived receiver returns its own to offer some.
    static const dm::core::ReflectionTable table("ButtonEventReceiver");
    return table;
}

void ButtonEventSender::OnEnable()
{
    if (isRegister)
    {
        return;
    }
    // The nearest receiver is chosen at registration, so moving the node takes effect only after a
    // disable and enable.
    receiver = nullptr;
    for (auto* t = &GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* r = t->GetGameObject().GetComponent<ButtonEventReceiver>())
        {
            receiver = r;
            break;
        }
    }
    if (auto* button = GetGameObject().GetComponent<dm::engine::ui::Button>())
    {
        listener_ = button->onClick.AddListener([this] { OnClick(); });
        // Set only when a button was hooked, so listener_ is valid whenever OnDisable uses it.
        isRegister = true;
    }
}

void ButtonEventSender::OnDisable()
{
    if (!isRegister)
    {
        return;
    }
    if (auto* button = GetGameObject().GetComponent<dm::engine::ui::Button>())
    {
        button->onClick.RemoveListener(listener_);
    }
    isRegister = false;
}

void ButtonEventSender::OnClick()
{
    if (auto* r = receiver.Get())
    {
        r->NotifyEvent(prefix, eventName);
    }
}
