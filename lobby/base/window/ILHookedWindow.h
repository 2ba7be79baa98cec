#pragma once

#include "lobby/base/window/ILSubscriber.h"

namespace Quillmere::UI
{

/// A window on `Base` (ILDialog, ILActivity, ...) whose handlers are hooked while it is shown: on once it
/// has entered, off as it hides or is destroyed. The window hooks them in OnSubscribe.
template <class Base>
class ILHookedWindow : public Base, public ILSubscriber
{
public:
    using Base::Base;

    void Enter() override
    {
        Base::Enter();
        open_ = true;
        Subscribe(true);
    }
    void Hiding() override
    {
        open_ = false;
        Subscribe(false);
        Base::Hiding();
    }
    void Destroy() override
    {
        open_ = false;
        Subscribe(false);
        Base::Destroy();
    }

    /// Between Enter and Hiding: an answer arriving later shows nothing.
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace Quillmere::UI
