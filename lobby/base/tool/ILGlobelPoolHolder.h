#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <deque>
#include <string_view>

namespace Quillmere::Tool
{

/// The one shared pooled reward effect: the special background of lotto rewards. It keeps its own idle
/// copies (the scene pool cannot copy a UI tree); the one given back last is handed out first. Main
/// thread.
class ILGlobelPoolHolder
{
public:
    static constexpr std::string_view UI_ITEM_EFFECT_BG0 = "Effect/UI/Effect_ILDrawLottoRewardUI_Special";

    static void Init() {}
    /// An idle pooled copy (made from the template when none is idle); null when the template is missing.
    static dm::engine::scene::GameObject* GetItemEffectBG0(dm::engine::scene::Transform* parent = nullptr);
    /// Stops and hides the copy and parks it where it stands.
    static void RecycleItemEffectBG0(dm::engine::scene::GameObject* effect);
    static std::size_t IdleCount();
    /// Forgets the parked copies (with the lobby's other single objects).
    static void Release();

private:
    static inline std::deque<dm::engine::scene::Ref<dm::engine::scene::GameObject>> idle_;
};

}  // namespace Quillmere::Tool
