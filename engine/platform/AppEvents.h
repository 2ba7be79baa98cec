#pragma once

#include "engine/platform/Signal.h"

namespace dm::engine::platform
{

/// Application events game code may listen to. Handlers run on the thread that raises the event
/// (the main thread in the client), in subscription order.
class AppEvents
{
public:
    using Id = Signal<>::Id;

    virtual ~AppEvents() = default;

    /// Called with true when the application gains focus, false when it loses it.
    Id SubscribeFocus(Signal<bool>::Handler handler) { return focus_.Subscribe(std::move(handler)); }
    /// Called with true when the application is paused (sent to the background), false on resume.
    Id SubscribePause(Signal<bool>::Handler handler) { return pause_.Subscribe(std::move(handler)); }
    /// The system back key (Escape on a desktop).
    Id SubscribeBackKey(Signal<>::Handler handler) { return backKey_.Subscribe(std::move(handler)); }

    void UnsubscribeFocus(Id id) { focus_.Unsubscribe(id); }
    void UnsubscribePause(Id id) { pause_.Unsubscribe(id); }
    void UnsubscribeBackKey(Id id) { backKey_.Unsubscribe(id); }

protected:
    Signal<bool> focus_;
    Signal<bool> pause_;
    Signal<> backKey_;
};

/// The host's side: the window's event pump, a command hook or a test raises the events.
class AppEventSource final : public AppEvents
{
public:
    void RaiseFocus(bool hasFocus) const { focus_.Emit(hasFocus); }
    void RaisePause(bool paused) const { pause_.Emit(paused); }
    void RaiseBackKey() const { backKey_.Emit(); }
};

}  // namespace dm::engine::platform
