#pragma once

#include "lobby/base/window/ILHookedWindow.h"

namespace Quillmere::UI
{

/// A window on `Base` hooked while it is shown (ILHookedWindow) that draws itself from its model as it
/// enters and again on each refresh (a reconnect, a language change): the window says how in Redraw.
template <class Base>
class ILRedrawnWindow : public ILHookedWindow<Base>
{
public:
    using ILHookedWindow<Base>::ILHookedWindow;

    void Enter() override
    {
        ILHookedWindow<Base>::Enter();
        Redraw();
    }
    void Refresh() override
    {
        Base::Refresh();
        Redraw();
    }

protected:
    /// Everything the window shows, drawn again from its model.
    virtual void Redraw() = 0;
};

}  // namespace Quillmere::UI
