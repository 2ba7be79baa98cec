#include "core/time/TimerTicker.h"

#include "core/time/ActionUpdate.h"
#include "core/time/TimeUtility.h"

namespace Quillmere::Tools
{

using Quillmere::Core::Action;

TimerTicker::TimerTicker(float time, Action tick) : _time(static_cast<double>(time)), _tick(std::move(tick))
{
    ActionUpdate::AddAction(Action::Bind<&TimerTicker::Tick>(this));
    registered_ = true;
}

TimerTicker::~TimerTicker()
{
    Destroy();
}

void TimerTicker::Tick()
{
    _curtime += TimeUtility::DeltaTimeSeconds();
    if (_time <= _curtime)
    {
        _curtime = 0.0;
        if (_tick)
        {
            _tick();
        }
    }
}

void TimerTicker::Destroy()
{
    _tick = {};
    if (registered_)
    {
        ActionUpdate::RemoveAction(Action::Bind<&TimerTicker::Tick>(this));
        registered_ = false;
    }
}

}  // namespace Quillmere::Tools
