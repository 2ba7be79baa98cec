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
    void Enter() override
    {
        Base::Enter();
        Subscribe(true);
    }
    void Hiding() override
    {
        Subscribe(false);
        Base::Hiding();
    }
    void Destroy() override
    {
        Subscribe(false);
        Base::Destroy();
    }
};

}  // namespace Quillmere::UI
