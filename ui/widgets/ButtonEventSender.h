#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include "core/util/ReflectionTable.h"

#include <string>

/// A component higher up that offers methods named prefix + event name (listed in its reflection
/// table) for the buttons below it.
class ButtonEventReceiver : public dm::engine::scene::Component, public dm::core::Reflectable
{
public:
    /// Calls the method prefix + eventName with no arguments; a receiver without it logs
    /// "<type> no Method named <name>." and nothing else happens.
    void NotifyEvent(const std::string& prefix, const std::string& eventName);
    const dm::core::ReflectionTable& ReflectionMembers() const override;
};

/// Beside a button: each click calls prefix + eventName on the nearest receiver at or above it.
class ButtonEventSender : public dm::engine::scene::Component
{
public:
    std::string prefix = "OnClick";
    std::string eventName;
    bool isRegister = false;
    dm::engine::scene::Ref<ButtonEventReceiver> receiver;

    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};
