#include "core/time/TimeStampTicker.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

using Quillmere::Core::Action;
using Pool = Quillmere::Resource::ObjectPool<TimeStampEvent>;

void TimeStampTicker::Init()
{
    SecondTicker::AddHandler(Action(&TimeStampTicker::SecondTick));
}

void TimeStampTicker::AddHandler(std::int64_t timestamp, Action action)
{
    auto ev = Pool::GetObj();
    ev->isvalid = true;
    ev->timestamp = timestamp;
    ev->callback = std::move(action);
    _handlers.push_back(std::move(ev));
}

void TimeStampTicker::RemoveHandler(const Action& action)
{
    for (const auto& ev : _handlers)
    {
        if (ev->callback == action)
        {
            ev->isvalid = false;
        }
    }
}

void TimeStampTicker::SecondTick()
{
    if (_handlers.empty())
    {
        return;
    }
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    // Events added by a callback are appended and first looked at in the next second.
    for (std::size_t i = _handlers.size(); i-- > 0;)
    {
        const auto ev = _handlers[i];
        if (ev->isvalid && ev->timestamp < now)
        {
            ev->isvalid = false;
            if (ev->callback)
            {
                const Action callback = ev->callback;
                callback();
            }
        }
    }
    for (std::size_t i = _handlers.size(); i-- > 0;)
    {
        if (!_handlers[i]->isvalid)
        {
            auto ev = std::move(_handlers[i]);
            _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            Pool::Recycle(std::move(ev));
        }
    }
}

void TimeStampTicker::Destroy()
{
    for (auto& ev : _handlers)
    {
        Pool::Recycle(std::move(ev));
    }
    _handlers.clear();
    SecondTicker::RemoveHandler(Action(&TimeStampTicker::SecondTick));
}
