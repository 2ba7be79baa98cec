#pragma once

namespace Quillmere::UI
{

/// Registers the core's own window classes (message box, alerts, loading screen) with the window
/// manager, and makes a template that fails to load show the message box with the window's name
/// instead of nothing. Once per process, before the first window opens.
void RegisterSystemWindows();

}  // namespace Quillmere::UI
