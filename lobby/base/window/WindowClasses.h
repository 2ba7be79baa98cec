#pragma once

#include "engine/module/ModuleDomain.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/ILWindow.h"

#include <string>
#include <type_traits>

namespace Quillmere::UI
{

/// The class name of `W`: a window's from its path (UINAME), a window base's its own (kClassName).
template <class W>
std::string WindowClassOf()
{
    if constexpr (requires { W::UINAME; })
    {
        return WindowClassName(W::UINAME);
    }
    else
    {
        return std::string(W::kClassName);
    }
}

/// Defines window class `W` under its base `B` (defined before it), so the window manager can create it
/// by name and finds the base's operations. A window that adds operations of its own defines its class
/// itself.
template <class W, class B>
void DefineWindowClass(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<W>(WindowClassName(W::UINAME), domain.FindClass(WindowClassOf<B>()));
}

/// The defined window base a window type stands on: the nearest of the page bases, else the dialog.
template <class W>
using WindowBaseOf =
    std::conditional_t<std::is_base_of_v<ILMutexMgrUI, W>, ILMutexMgrUI,
                       std::conditional_t<std::is_base_of_v<ILActivity, W>, ILActivity, ILDialog>>;

/// Defines each window class in turn under the base its type stands on.
template <class... W>
void DefineWindowClasses(dm::engine::module::ModuleDomain& domain)
{
    static_assert(((std::is_base_of_v<ILActivity, W> || std::is_base_of_v<ILDialog, W>)&&...),
                  "a window class stands on a page or a dialog");
    (DefineWindowClass<W, WindowBaseOf<W>>(domain), ...);
}

}  // namespace Quillmere::UI
