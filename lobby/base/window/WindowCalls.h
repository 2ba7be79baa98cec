#pragma once

#include "ui/windows/BaseWindow.h"

#include <any>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI::WindowCalls
{

/// Calls the operation `method` that the window's class registers by name (ModuleClass::Method): how one
/// feature fills a window of another feature without linking that feature's screens. False, with the
/// window and the operation logged, when the window has no controller, its class lacks the operation or
/// the operation refuses its arguments. Main thread.
bool Call(BaseWindow& window, std::string_view method, std::span<const std::any> args);

/// Opens the dialog of that name and calls its `method` with `args` once it is shown.
void OpenDialog(std::string_view name, std::string method, std::vector<std::any> args);

}  // namespace Quillmere::UI::WindowCalls
