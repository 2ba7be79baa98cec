#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <type_traits>

namespace Quillmere::UI::ShopUiParts
{

/// Shows or hides a bound part; a part the panel lacks is passed over.
inline void Show(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& go, bool on)
{
    if (go)
    {
        go->SetActive(on);
    }
}

template <class T>
void Show(const dm::engine::scene::Ref<T>& part, bool on)
{
    if (part)
    {
        part->GetGameObject().SetActive(on);
    }
}

template <class T>
bool IsShown(const dm::engine::scene::Ref<T>& part)
{
    if constexpr (std::is_same_v<T, dm::engine::scene::GameObject>)
    {
        return part && part->ActiveSelf();
    }
    else
    {
        return part && part->GetGameObject().ActiveSelf();
    }
}

}  // namespace Quillmere::UI::ShopUiParts
