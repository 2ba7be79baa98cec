#pragma once

#include "core/time/SecondTicker.h"
#include "core/util/ExtensionUtil.h"

#include "lobby/base/define/ILEventHooks.h"

#include <initializer_list>
#include <utility>

namespace Quillmere::UI
{

/// What a window hooks: a button's click and an event's handler.
using Click = ExtensionUtil::ClickCallback;
using Handler = Quillmere::Core::EventsManager::EventHandler;

/// Adds (or removes) each button's click listener; missing buttons are skipped.
inline void HookClicks(
    std::initializer_list<std::pair<dm::engine::ui::Button*, ExtensionUtil::ClickCallback>> clicks, bool on)
{
    for (const auto& [button, action] : clicks)
    {
        if (button == nullptr)
        {
            continue;
        }
        if (on)
        {
            ExtensionUtil::AddClickEvent(button, action);
        }
        else
        {
            ExtensionUtil::RemoveClickEvent(button, action);
        }
    }
}

/// Adds (or removes) `tick` to the once-a-second handlers.
inline void HookSecondTick(const Quillmere::Core::Action& tick, bool on)
{
    if (on)
    {
        SecondTicker::AddHandler(tick);
    }
    else
    {
        SecondTicker::RemoveHandler(tick);
    }
}

}  // namespace Quillmere::UI
