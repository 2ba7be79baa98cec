/*
 * Hands out and takes back copies of one effect through the static list idle_. Copies are parked
 * and taken at the front, and a new one is spawned only when no living copy is parked. The list
 * holds Refs, which read as null once their object is gone.
 */
#include "lobby/base/tool/ILGlobelPoolHolder.h"

#include "core/log/BDebug.h"
#include "core/pools/ILSingleton.h"

#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "ui/effects/ParticlePlayData.h"

#include <algorithm>
#include <string>

namespace Quillmere::Tool
{

dm::engine::scene::GameObject* ILGlobelPoolHolder::GetItemEffectBG0(dm::engine::scene::Transform* parent)
{
    while (!idle_.empty())
    {
        // A dead entry is dropped here and the search goes on with the next one.
        dm::engine::scene::GameObject* parked = idle_.front().Get();
        idle_.pop_front();
        if (parked != nullptr)
        {
            parked->GetTransform().SetParent(parent, false);
            parked->SetActive(true);
            return parked;
        }
    }
    // The template is found by its short name, wherever the content keeps it.
    const std::string_view name = UI_ITEM_EFFECT_BG0.substr(UI_ITEM_EFFECT_BG0.rfind('/') + 1);
    // Without a handler the path stays empty, which ends in the same logged null as a failed
    // spawn.
    const auto& resolve = Quillmere::Define::PathDefine::PrefabsPathHandler;
    const std::string path = resolve ? resolve(name) : std::string();
    auto* made = path.empty() ? nullptr : ResUtil::Spawn<dm::engine::scene::GameObject>(path, true, parent);
    if (made == nullptr)
    {
        BDebug::LogError("no reward effect " + std::string(UI_ITEM_EFFECT_BG0));
    }
    return made;
}

void ILGlobelPoolHolder::RecycleItemEffectBG0(dm::engine::scene::GameObject* effect)
{
    if (effect == nullptr)
    {
        return;
    }
    // The component is optional; a copy without it is just hidden and parked.
    if (auto* play = effect->GetComponent<ParticlePlayData>())
    {
        play->Stop();
    }
    effect->SetActive(false);
    idle_.emplace_front(effect);
    // The parked copies belong to the world they were made in: a release of the lobby forgets them.
    Quillmere::Core::ILSingletons::Add(&Release);
}

void ILGlobelPoolHolder::Release()
{
    idle_.clear();
}

std::size_t ILGlobelPoolHolder::IdleCount()
{
    // Dead entries stay in the list until a later take or release, so its size alone could be too
    // high.
    return static_cast<std::size_t>(
        std::count_if(idle_.begin(), idle_.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

}  // namespace Quillmere::Tool
