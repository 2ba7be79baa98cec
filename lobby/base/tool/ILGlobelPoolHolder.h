#pragma once

#include "engine/scene/GameObject.h"

#include <string_view>

namespace Quillmere::Tool
{

/// The one shared pooled reward effect: the special background of lotto rewards. Main thread.
class ILGlobelPoolHolder
{
public:
    static constexpr std::string_view UI_ITEM_EFFECT_BG0 = "Effect/UI/Effect_ILDrawLottoRewardUI_Special";

    static void Init() {}
    /// An idle pooled copy (made from the template when none is idle); null when the template is missing.
    static dm::engine::scene::GameObject* GetItemEffectBG0(dm::engine::scene::Transform* parent = nullptr);
    static void RecycleItemEffectBG0(dm::engine::scene::GameObject* effect);
};

}  // namespace Quillmere::Tool
