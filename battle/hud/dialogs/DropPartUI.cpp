/*
 * Turns a list of drops into a queue of parts and runs them through a limited number of animated
 * slots. SetUI filters the drops into the queue, ShowNext gives the front entry a scene object and
 * a pooled view, and the view's End calls RecycleItem, which frees both and pulls the next entry.
 * Scene objects wait for reuse in pools, while the views go back to shared object pools.
 * RecycleItem closes the window when neither a queued part nor a showing view is left.
 */
#include "battle/hud/dialogs/DropPartUI.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/time/UtilTimer.h"
#include "core/util/MonoUtils.h"

#include "battle/hud/core/HudTemplate.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <algorithm>

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::scene::Vector3;
using dm::engine::ui::RectTransform;

// ---- PartDropView ----

void PartDropView::SetContent(GameObject& obj, const ItemCfg& cfg, std::function<void(PartDropView&)> end)
{
    _cfg = &cfg;
    _endback = std::move(end);
    ended_ = false;
    transf = &obj.GetOrAddComponent<RectTransform>();
    if (!itemview)
    {
        itemview = Quillmere::Resource::ObjectPool<CompoundItemView>::GetObj();
        if (auto* cell = obj.GetTransform().Find("CompoundItemView"))
        {
            itemview->Init(*cell);
        }
    }
    itemview->ShowItem(cfg.ID, false);
    // Armed before the animation, so the view still ends when Start finds no tween manager or rect
    // and returns early.
    trigger = Util::SetTimeout(Quillmere::Core::Action::Bind<&PartDropView::End>(this), kSafetySeconds);
    MonoUtils::SetActive(&obj, true);
    Start();
}

void PartDropView::Start()
{
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    RectTransform* rect = transf.Get();
    if (tweens == nullptr || rect == nullptr)
    {
        return;
    }
    auto& t = rect->GetTransform();
    // The object may be a reused one, so tweens left on its transform are stopped first.
    // Everything below is keyed to the same transform, which lets End and Cleanup stop it all in
    // one call.
    tweens->KillAll(&t);
    Ref<RectTransform> ref(rect);
    const auto scaleTo = [tweens, ref, &t](float s, float seconds, std::function<void()> done)
    {
        tweens->To([ref] { return ref ? ref->GetTransform().LocalScale() : Vector3::One(); },
                   [ref](Vector3 v)
                   {
                       if (ref)
                       {
                           ref->GetTransform().SetLocalScale(v);
                       }
                   },
                   Vector3{s, s, s},
                   {.target = &t, .duration = seconds, .unscaled = true, .onComplete = std::move(done)});
    };
    scaleTo(1.0f, 0.15f, {});
    // The slot's x is read as the goal before it is overwritten: the part slides from -140 to 140
    // in 0.6 seconds.
    const float x = rect->anchoredPosition.x;
    rect->anchoredPosition.x = kSlideFrom;
    tweens->To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
               [ref](float v)
               {
                   if (ref)
                   {
                       ref->anchoredPosition.x = v;
                   }
               },
               x, {.target = &t, .duration = 0.6f, .unscaled = true});
    // Shrinking starts at 3 s and takes 0.35 s, so End normally comes at about 3.35 s, ahead of
    // the 3.5 s timer.
    tweens->DelayedCall(
        kShowSeconds, [this, scaleTo] { scaleTo(0.0f, 0.35f, [this] { End(); }); }, true, &t);
}

void PartDropView::End()
{
    // The shrink tween and the safety timer can both get here; the first one wins.
    if (ended_)
    {
        return;
    }
    ended_ = true;
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens(); tweens != nullptr && transf)
    {
        tweens->KillAll(&transf->GetTransform());
    }
    // Called through a copy, because the callback recycles this view and Cleanup empties _endback,
    // which would destroy the function while it runs.
    if (auto end = _endback)
    {
        end(*this);
    }
}

void PartDropView::Cleanup()
{
    Util::ClearTimeout(trigger);
    trigger = {};
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens(); tweens != nullptr && transf)
    {
        tweens->KillAll(&transf->GetTransform());
    }
    transf = {};
    Quillmere::Resource::ObjectPool<CompoundItemView>::Recycle(std::move(itemview));
    itemview.reset();
    _endback = {};
    _cfg = nullptr;
    ended_ = false;
    IPoolObject::Cleanup();
}

// ---- DropPartUI ----

void DropPartUI::Init(BaseWindow& win)
{
    showAnimation = false;
    HudDialog::Init(win);
    group = PartObject("group");
    part = PartObject("group/PartDropView");
    MonoUtils::SetActive(part.Get(), false);
}

void DropPartUI::SetUI(const std::vector<std::shared_ptr<GamePlay::VerifyInfo>>& drops)
{
    showIndex = 0;
    queue.clear();
    for (const auto& record : drops)
    {
        if (!record)
        {
            continue;
        }
        for (const auto& entry : record->items)
        {
            // Null entries, unknown keys and other item types are skipped; a part listed twice is
            // queued twice.
            const ItemCfg* item = entry ? CfgMgr::GetItemCfg(entry->key) : nullptr;
            if (item != nullptr && item->type == ConstCfg::partType())
            {
                queue.push_back(item);
            }
        }
    }
    while (!showinglist.empty())
    {
        // Each one taken off may already show a queued part.
        RecycleItem(*showinglist.back());
    }
    int shown = 0;
    while (maxShowCount > 0 && shown < maxShowCount && !queue.empty())
    {
        if (!ShowNext())
        {
            break;
        }
        ++shown;
    }
    if (shown == 0 && showinglist.empty())
    {
        CloseByName(UINAME);
    }
}

bool DropPartUI::ShowNext()
{
    if (queue.empty() || maxShowCount <= 0)
    {
        return false;
    }
    const ItemCfg* item = queue.front();
    queue.pop_front();
    GameObject* obj = nullptr;
    while (!pools.empty() && obj == nullptr)
    {
        // A reference whose object is gone gives null and is thrown away, until a live one turns
        // up.
        obj = pools.front().Get();
        pools.erase(pools.begin());
    }
    if (obj == nullptr && part && group)
    {
        obj = HudTemplate::Copy(*part, group->GetTransform());
    }
    if (obj == nullptr)
    {
        return false;
    }
    auto& rect = obj->GetOrAddComponent<RectTransform>();
    // Slots go round 0, 1, 2, 0; the second modulo keeps the index inside the array if
    // maxShowCount is raised above 3. This has to come before SetContent, which leads to Start
    // reading x as the slide's goal.
    rect.anchoredPosition = positions[static_cast<std::size_t>(showIndex % maxShowCount) % positions.size()];
    auto view = Quillmere::Resource::ObjectPool<PartDropView>::GetObj();
    showinglist.push_back(view);
    ++showIndex;
    view->SetContent(*obj, *item, [this](PartDropView& v) { RecycleItem(v); });
    return true;
}

void DropPartUI::TakeOff(PartDropView& view)
{
    const auto it =
        std::find_if(showinglist.begin(), showinglist.end(), [&](const auto& v) { return v.get() == &view; });
    if (it == showinglist.end())
    {
        return;
    }
    // Keeps the view alive after the erase, since the list may hold its last reference. transf is
    // read before recycling, because Cleanup clears it.
    std::shared_ptr<PartDropView> keep = *it;
    showinglist.erase(it);
    if (RectTransform* rect = keep->transf.Get())
    {
        pools.emplace_back(&rect->GetGameObject());
        MonoUtils::SetActive(&rect->GetGameObject(), false);
    }
    Quillmere::Resource::ObjectPool<PartDropView>::Recycle(std::move(keep));
}

void DropPartUI::RecycleItem(PartDropView& view)
{
    TakeOff(view);
    if (showinglist.empty() && queue.empty())
    {
        CloseByName(UINAME);
    }
    else if (!queue.empty())
    {
        ShowNext();
    }
}

void DropPartUI::Hiding()
{
    while (!showinglist.empty())
    {
        // TakeOff rather than RecycleItem, so no queued part appears and no further close is
        // requested while hiding.
        TakeOff(*showinglist.back());
    }
    queue.clear();
    HudDialog::Hiding();
}

void DropPartUI::Destroy()
{
    pools.clear();
    group = {};
    part = {};
    HudDialog::Destroy();
}

}  // namespace Quillmere::UI
