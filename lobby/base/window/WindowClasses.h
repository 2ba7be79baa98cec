#pragma once

#include "engine/module/ModuleDomain.h"

#include <string>

namespace Quillmere::UI
{

/// Defines window class `W` by its kClassName under its base `B` (defined before it), so the window
/// manager can create it by name and finds the base's operations. A window that adds operations of its
/// own defines its class itself.
template <class W, class B>
void DefineWindowClass(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<W>(std::string(W::kClassName), domain.FindClass(B::kClassName));
}

}  // namespace Quillmere::UI
