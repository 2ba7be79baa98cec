#pragma once

#include "core/events/Delegate.h"
#include "core/time/UtilTimer.h"

namespace Quillmere::UI
{

/// Calls `Method` on `window` `seconds` from now (once its text is laid out, say), unless the window is
/// gone by then.
template <auto Method, class Window>
void CallLater(Window& window, float seconds)
{
    auto self = window.weak_from_this();
    Util::SetTimeout(Quillmere::Core::Action::From(&window,
                                                   [self]
                                                   {
                                                       if (auto alive = self.lock())
                                                       {
                                                           (static_cast<Window&>(*alive).*Method)();
                                                       }
                                                   }),
                     seconds);
}

}  // namespace Quillmere::UI
