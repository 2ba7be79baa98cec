#pragma once

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include <utility>

namespace Quillmere::UI
{

/// A dialog on `Base` whose nodes all come from its layout: `Nodes` is the struct layoutgen writes for it,
/// bound from the window's top once the dialog's Init ran (null ones where the layout lacks them), so the
/// window needs no Init of its own.
template <class Nodes, class Base = ILHookedWindow<ILDialog>>
class ILBoundDialog : public Base, protected Nodes
{
public:
    void Init(BaseWindowPtr win) override
    {
        Base::Init(std::move(win));
        Nodes::BindLayout(this->RootObject());
    }
};

}  // namespace Quillmere::UI
