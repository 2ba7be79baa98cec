#pragma once

#include "engine/module/ModuleDomain.h"

#include "lobby/base/window/ILWindow.h"

#include <string>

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

}  // namespace Quillmere::UI
