#include "core/time/SecondTicker.h"

#include "core/time/UtilTimer.h"

#include <algorithm>

using Quillmere::Core::Action;

void SecondTicker::Init()
{
    _trigger = Util::SetInterval(Action(&SecondTicker::SecondTick), 1);
}

void SecondTicker::AddHandler(Action action)
{
    if (std::find(_handlers.begin(), _handlers.end(), action) == _handlers.end())
    {
        _handlers.push_back(std::move(action));
    }
}

void SecondTicker::RemoveHandler(const Action& action)
{
    if (const auto it = std::find(_handlers.begin(), _handlers.end(), action); it != _handlers.end())
    {
        _handlers.erase(it);
    }
}

void SecondTicker::SecondTick()
{
    for (std::size_t i = 0; i < _handlers.size(); ++i)
    {
        const Action handler = _handlers[i];  // a copy: the call may change the list
        if (handler)
        {
            handler();
        }
    }
}

void SecondTicker::Destroy()
{
    Util::ClearInterval(_trigger);
    _trigger = {};
}
