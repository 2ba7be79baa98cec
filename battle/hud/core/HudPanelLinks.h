#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetRegistry.h"

#include <type_traits>

namespace Quillmere::UI
{

/// Points a field of a HUD widget at the node named by the setting `key` (a path from the widget's
/// node, as the panel's links are): the node's T (a rect transform is added when missing), its
/// transform, or the node itself. Linked once the panel stands; an absent key leaves the field empty.
template <class Owner, class T>
void LinkPart(dm::engine::ui::PanelReader& r, const char* key, Owner& owner,
              dm::engine::scene::Ref<T> Owner::*field)
{
    dm::engine::scene::Ref<Owner> ref(&owner);
    r.Link(key,
           [ref, field](dm::engine::scene::GameObject& g)
           {
               Owner* o = ref.Get();
               if (o == nullptr)
               {
                   return;
               }
               if constexpr (std::is_same_v<T, dm::engine::scene::GameObject>)
               {
                   o->*field = &g;
               }
               else if constexpr (std::is_same_v<T, dm::engine::ui::RectTransform>)
               {
                   o->*field = &g.GetOrAddComponent<dm::engine::ui::RectTransform>();
               }
               else
               {
                   o->*field = g.GetComponent<T>();
               }
           });
}

}  // namespace Quillmere::UI
