/*
 * Draws effects at an order taken from a window's canvas and starts or stops them, with OrderOver
 * as the one place where window and offset become an absolute order. Order, Play and Stop accept a
 * null effect, so the result of Make can be passed straight on.
 */
#include "lobby/base/tool/ILWindowEffects.h"

#include "core/log/BDebug.h"
#include "core/util/UtilScene.h"

#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "ui/effects/EffectOrder.h"

#include <string>

namespace Quillmere::UI
{

using Quillmere::Tool::ParticlePlayData;

int ILWindowEffects::OrderOver(const dm::engine::ui::Canvas* windowRoot, int delta)
{
    return (windowRoot != nullptr ? windowRoot->sortingOrder : 0) + delta;
}

void ILWindowEffects::Order(ParticlePlayData* effect, const dm::engine::ui::Canvas* windowRoot, int delta,
                            const dm::engine::ui::RectTransform* mask)
{
    if (effect != nullptr)
    {
        Quillmere::Tool::EffectOrder::ChangeOrder(*effect, OrderOver(windowRoot, delta), mask);
    }
}

void ILWindowEffects::Play(ParticlePlayData* effect, const dm::engine::ui::Canvas* windowRoot, int delta,
                           const dm::engine::ui::RectTransform* mask)
{
    if (effect != nullptr)
    {
        Order(effect, windowRoot, delta, mask);
        effect->Play(false);
    }
}

void ILWindowEffects::Stop(ParticlePlayData* effect)
{
    if (effect != nullptr)
    {
        effect->Stop();
    }
}

void ILWindowEffects::UnderContent(ParticlePlayData* backdrop, dm::engine::ui::Canvas* mask,
                                   const dm::engine::ui::Canvas* windowRoot)
{
    // With the window at order 100 the backdrop plays at 95 and the mask sits at 94, so the mask
    // stays behind the backdrop and both stay behind the window's canvas.
    Play(backdrop, windowRoot, -5);
    if (mask != nullptr)
    {
        Quillmere::Tool::EffectOrder::ChangeOrderTo(*mask, OrderOver(windowRoot, -6));
    }
}

dm::engine::ui::Canvas* ILWindowEffects::MaskCanvas(dm::engine::ui::Canvas* windowRoot)
{
    // A window without a "mask" child gives null, which UnderContent accepts as nothing to
    // reorder.
    auto* mask = windowRoot != nullptr ? windowRoot->GetTransform().Find("mask") : nullptr;
    return mask != nullptr ? mask->GetGameObject().GetComponent<dm::engine::ui::Canvas>() : nullptr;
}

ParticlePlayData* ILWindowEffects::Make(std::string_view name, dm::engine::scene::GameObject& parent)
{
    const auto& resolve = Quillmere::Define::PathDefine::PrefabsPathHandler;
    // The lookup is a function that may be unset; calling it then would throw, so the path stays
    // empty and no effect is made.
    const std::string path = resolve ? resolve(name) : std::string();
    if (path.empty())
    {
        return nullptr;
    }
    auto* copy = ResUtil::Spawn<dm::engine::scene::GameObject>(path, true, nullptr);
    if (copy == nullptr)
    {
        return nullptr;
    }
    Util::AddParent(parent, *copy);
    auto* effect = copy->GetComponent<ParticlePlayData>();
    if (effect == nullptr)
    {
        BDebug::LogError("effect " + path + " has no play data");
        // The copy already hangs under the parent, so it is destroyed here instead of staying
        // there with nobody holding it. The caller gets null.
        copy->GetWorld().Destroy(*copy);
    }
    return effect;
}

}  // namespace Quillmere::UI
