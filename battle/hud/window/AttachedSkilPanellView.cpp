#include "battle/hud/window/AttachedSkilPanellView.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/ISkillMgr.h"
#include "battle/hud/core/HudTemplate.h"

#include <algorithm>

namespace Quillmere::UI
{

using dm::engine::loop::TweenManager;
using dm::engine::scene::Ref;
using dm::engine::ui::RectTransform;

namespace
{

constexpr float kOutX = 50.0f;

}  // namespace

void AttachedSkilBindlView::Init(dm::engine::scene::Transform& t,
                                 std::function<void(AttachedSkilBindlView&)> callback)
{
    transf = &t.GetGameObject().GetOrAddComponent<RectTransform>();
    _callback = std::move(callback);
    txt_des = ExtensionUtil::FindComponent<TextRe>(t, "name");
    sview = Quillmere::Resource::ObjectPool<SkillCircleItemView>::GetObj();
    if (auto* badge = t.Find("template_skill"))
    {
        sview->Init(*badge);
    }
}

void AttachedSkilBindlView::Show(const GamePlay::Skill& skill)
{
    if (RectTransform* rect = transf.Get())
    {
        MonoUtils::SetActive(&rect->GetGameObject(), true);
    }
    if (TextRe* name = txt_des.Get(); name != nullptr && skill.skillSeriesCfg != nullptr)
    {
        name->SetText(std::string(skill.skillSeriesCfg->nameKey));
    }
    if (sview)
    {
        sview->SetContent(skill);
    }
    OutAnimtion();
}

dm::engine::loop::TweenId AttachedSkilBindlView::MoveX(float to, float seconds, std::function<void()> done)
{
    TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    RectTransform* rect = transf.Get();
    if (tweens == nullptr || rect == nullptr)
    {
        return {};
    }
    Ref<RectTransform> ref(rect);
    return tweens->To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                      [ref](float x)
                      {
                          if (ref)
                          {
                              ref->anchoredPosition.x = x;
                          }
                      },
                      to, {.target = rect, .duration = seconds, .onComplete = std::move(done)});
}

dm::engine::loop::TweenId AttachedSkilBindlView::MoveY(float to, float seconds)
{
    TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    RectTransform* rect = transf.Get();
    if (tweens == nullptr || rect == nullptr)
    {
        return {};
    }
    Ref<RectTransform> ref(rect);
    return tweens->To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                      [ref](float y)
                      {
                          if (ref)
                          {
                              ref->anchoredPosition.y = y;
                          }
                      },
                      to, {.target = rect, .duration = seconds});
}

void AttachedSkilBindlView::OutAnimtion()
{
    if (RectTransform* rect = transf.Get())
    {
        rect->anchoredPosition = initPos;
    }
    targetY = 0.0f;
    outX = MoveX(kOutX, 0.45f);
    outY = MoveY(targetY, 0.65f);
    if (TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        // The wait is not slowed by the game's time scale.
        delayIn = tweens->DelayedCall(
            1.55f, [this] { InAnimtion(); }, true, transf.Get());
    }
}

void AttachedSkilBindlView::InAnimtion()
{
    inX = MoveX(initPos.x, 0.5f,
                [this]
                {
                    if (_callback)
                    {
                        _callback(*this);
                    }
                });
}

void AttachedSkilBindlView::MoveUp()
{
    if (TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        // Stopped where it is: the new target takes over.
        tweens->Kill(outY);
    }
    targetY += kMoveUp;
    moveup = MoveY(targetY, 0.35f);
}

void AttachedSkilBindlView::Hiding()
{
    // The handles are forgotten; tweens already running are left to end.
    outX = outY = delayIn = inX = moveup = {};
    if (RectTransform* rect = transf.Get())
    {
        MonoUtils::SetActive(&rect->GetGameObject(), false);
    }
}

void AttachedSkilBindlView::Cleanup()
{
    if (TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens(); tweens != nullptr && transf)
    {
        // Nothing of a recycled banner may run against it later.
        tweens->KillAll(transf.Get());
    }
    Quillmere::Resource::ObjectPool<SkillCircleItemView>::Recycle(std::move(sview));
    sview.reset();
    transf = {};
    txt_des = {};
    _callback = {};
    targetY = 0.0f;
    IPoolObject::Cleanup();
}

void AttachedSkilPanellView::Init(dm::engine::scene::Transform& t)
{
    transf = &t.GetGameObject();
    temp = ExtensionUtil::FindGo(t, "template");
    MonoUtils::SetActive(temp.Get(), false);
    MonoUtils::SetActive(transf.Get(), false);
}

void AttachedSkilPanellView::Enter()
{
    UnFreeze();
    AddEvent();
}

void AttachedSkilPanellView::HandlerAttachedSkillEvent(const GamePlay::Skill& skill)
{
    for (const auto& banner : showing)
    {
        banner->MoveUp();
    }
    if (auto banner = Get())
    {
        banner->Show(skill);
    }
}

std::shared_ptr<AttachedSkilBindlView> AttachedSkilPanellView::Get()
{
    std::shared_ptr<AttachedSkilBindlView> banner;
    if (!pool.empty())
    {
        banner = pool.front();
        pool.erase(pool.begin());
    }
    else
    {
        dm::engine::scene::GameObject* made =
            temp && transf ? HudTemplate::Copy(*temp, transf->GetTransform()) : nullptr;
        if (made == nullptr)
        {
            return nullptr;
        }
        banner = Quillmere::Resource::ObjectPool<AttachedSkilBindlView>::GetObj();
        banner->Init(made->GetTransform(), [this](AttachedSkilBindlView& b) { Recycle(b); });
    }
    showing.push_back(banner);
    return banner;
}

void AttachedSkilPanellView::Recycle(AttachedSkilBindlView& banner)
{
    banner.Hiding();
    const auto it =
        std::find_if(showing.begin(), showing.end(), [&](const auto& b) { return b.get() == &banner; });
    if (it != showing.end())
    {
        pool.push_back(*it);
        showing.erase(it);
    }
}

void AttachedSkilPanellView::Freeze()
{
    MonoUtils::SetActive(transf.Get(), false);
}

void AttachedSkilPanellView::UnFreeze()
{
    MonoUtils::SetActive(transf.Get(), true);
}

void AttachedSkilPanellView::Hiding()
{
    for (const auto& banner : showing)
    {
        banner->Hiding();
    }
    RemoveEvent();
    MonoUtils::SetActive(transf.Get(), true);
}

void AttachedSkilPanellView::Cleanup()
{
    for (auto* list : {&showing, &pool})
    {
        for (auto& banner : *list)
        {
            Quillmere::Resource::ObjectPool<AttachedSkilBindlView>::Recycle(std::move(banner));
        }
        list->clear();
    }
    RemoveEvent();
    transf = {};
    temp = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
