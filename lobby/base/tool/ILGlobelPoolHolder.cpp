#include "lobby/base/tool/ILGlobelPoolHolder.h"

#include "core/util/GameObjectPool.h"

#include "assets/lookup/ResUtil.h"

namespace Quillmere::Tool
{

dm::engine::scene::GameObject* ILGlobelPoolHolder::GetItemEffectBG0(dm::engine::scene::Transform* parent)
{
    return ResUtil::SpawnPool<dm::engine::scene::GameObject>(UI_ITEM_EFFECT_BG0, false, parent);
}

void ILGlobelPoolHolder::RecycleItemEffectBG0(dm::engine::scene::GameObject* effect)
{
    if (effect != nullptr)
    {
        GameObjectPool::Recycle(effect);
    }
}

}  // namespace Quillmere::Tool
