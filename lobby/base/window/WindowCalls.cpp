/*
 * Finds a registered operation on a window's controller by name and argument count and invokes it,
 * turning a missing operation or a thrown standard exception into a log line and false. OpenDialog
 * makes the same call once the dialog hands over its record.
 */
#include "lobby/base/window/WindowCalls.h"

#include "engine/module/ModuleDomain.h"

#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include <exception>
#include <utility>

namespace Quillmere::UI::WindowCalls
{

bool Call(BaseWindow& window, std::string_view method, std::span<const std::any> args)
{
    using dm::engine::module::ModuleDomain;
    const auto* found = window.ILWin ? ModuleDomain::FindMethod(*window.ILWin, method, args.size()) : nullptr;
    if (found == nullptr)
    {
        BDebug::LogError(window.name + ": no operation " + std::string(method) + " of " +
                         std::to_string(args.size()) + " argument(s)");
        return false;
    }
    try
    {
        ModuleDomain::Invoke(found, window.ILWin.get(), args);
        return true;
    }
    catch (const std::exception& e)
    {
        BDebug::LogError(window.name + ": " + std::string(method) + ": " + e.what());
        return false;
    }
}

void OpenDialog(std::string_view name, std::string method, std::vector<std::any> args)
{
    // The callback owns the method name and arguments, as it may run after this function has
    // returned. Call's result is dropped, so a failure shows only in the log.
    WindowManager::OpenDialog(std::string(name), [method = std::move(method), args = std::move(args)](
                                                     BaseWindow& opened) { Call(opened, method, args); });
}

}  // namespace Quillmere::UI::WindowCalls
