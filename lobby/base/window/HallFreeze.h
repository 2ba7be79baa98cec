#pragma once

#include <functional>

namespace Quillmere::UI::HallFreeze
{

/// Freezes the hall under a full-screen window that covers it (set by the lobby's start object; unset:
/// nothing). Main thread.
inline std::function<void()> freeze;

/// Freezes the hall when a freeze is set.
inline void Apply()
{
    if (freeze)
    {
        freeze();
    }
}

}  // namespace Quillmere::UI::HallFreeze
