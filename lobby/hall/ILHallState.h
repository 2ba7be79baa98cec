#pragma once

#include "core/events/Delegate.h"

#include "lobby/base/define/ILState.h"

namespace Quillmere::UI
{

/// Game state 1, the hall: entering it opens the hall window (or thaws the one already open); while in
/// the hall it thaws the window on the first frame in which the Window layer shows nothing. Main thread.
class ILHallState : public Quillmere::Core::ILState
{
public:
    static constexpr int HALL_MUSIC = 7;
    static constexpr int HALL_OUTLINE_STYLE = 1;

    bool isEnter = false;
    bool isfreezed = false;

    ~ILHallState() override;
    void Init() override;
    void OnEnter() override;
    void Freeze() override;
    void UnFreeze() override;
    void OnExit() override;
    /// Every frame (registered by Init, never removed while the state lives).
    void Tick();
    static void DestroyHall();

private:
    Quillmere::Core::Action TickAction() { return Quillmere::Core::Action::Bind<&ILHallState::Tick>(this); }
    bool ticking_ = false;
};

}  // namespace Quillmere::UI
