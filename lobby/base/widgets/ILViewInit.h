#pragma once

#include "engine/scene/GameObject.h"

namespace Quillmere::UI
{

/// Starts `view` on `cell` when the layout has the cell; without one the view stays unstarted.
template <class View>
void InitOn(View& view, dm::engine::scene::GameObject* cell)
{
    if (cell != nullptr)
    {
        view.Init(*cell);
    }
}

}  // namespace Quillmere::UI
