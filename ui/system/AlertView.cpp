/*
 * Runs one column of stacked notices, from the pop-in of a message to its return for reuse.
 * AlertView takes a message object from its free list or factory, wraps it in a pooled
 * AlertTextView, starts it at the initial position and then pushes the older ones up a slot.
 * AlertTextView owns the timing and tweens of one message and calls back into ReleaseToPool when
 * its time is up. Game objects and their wrappers are recycled separately: the objects stay with
 * the column in pools, the wrappers go to the shared object pool.
 */
#include "ui/system/AlertView.h"

#include "engine/loop/TweenManager.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/util/ExtensionUtil.h"

#include "ui/text/UINumberJump.h"

#include <algorithm>

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;
using dm::engine::ui::CanvasGroup;
using dm::engine::ui::RectTransform;

namespace
{

dm::engine::loop::TweenManager* Tweens()
{
    return Quillmere::Core::SceneWorld::Tweens();
}

dm::engine::loop::TweenDef Unscaled(const void* target, float duration)
{
    // The target is the key by which CompleteAll and KillAll later find these tweens: the canvas
    // group for fades, the rect for scaling and moving.
    return {.target = target, .duration = duration, .unscaled = true};
}

void FadeTo(const Ref<CanvasGroup>& group, float alpha, float duration)
{
    auto* tweens = Tweens();
    CanvasGroup* g = group.Get();
    if (g == nullptr)
    {
        return;
    }
    if (tweens == nullptr)
    {
        // With no tween manager the end value is set at once, so notices still appear and vanish,
        // only without animation.
        g->alpha = alpha;
        return;
    }
    // The callbacks hold a Ref and test it on each call, because the message object can be
    // destroyed while the tween is running.
    tweens->To([group] { return group ? group->alpha : 0.0f; },
               [group](float a)
               {
                   if (auto* c = group.Get())
                   {
                       c->alpha = a;
                   }
               },
               alpha, Unscaled(g, duration));
}

// One axis of the local scale (0 x, 1 y, 2 all three).
void ScaleTo(const Ref<RectTransform>& rect, int axis, float value, float duration)
{
    auto* tweens = Tweens();
    RectTransform* r = rect.Get();
    if (r == nullptr)
    {
        return;
    }
    auto get = [rect, axis]
    {
        RectTransform* t = rect.Get();
        const Vector3 s = t != nullptr ? t->GetTransform().LocalScale() : Vector3{1, 1, 1};
        // Axis 2 reads x as its start value, and the setter then writes the same value to all
        // three axes.
        return axis == 1 ? s.y : s.x;
    };
    auto set = [rect, axis](float v)
    {
        RectTransform* t = rect.Get();
        if (t == nullptr)
        {
            return;
        }
        // The scale is read afresh on each write, so the x and y tweens of the pop-in can run
        // together without undoing each other.
        Vector3 s = t->GetTransform().LocalScale();
        if (axis == 0)
        {
            s.x = v;
        }
        else if (axis == 1)
        {
            s.y = v;
        }
        else
        {
            s = {v, v, v};
        }
        t->GetTransform().SetLocalScale(s);
    };
    if (tweens == nullptr)
    {
        set(value);
        return;
    }
    tweens->To(get, set, value, Unscaled(r, duration));
}

float Height(const RectTransform& rect)
{
    return rect.sizeDelta.y;
}

}  // namespace

// ---- AlertTextView ----

void AlertTextView::Init(RectTransform& message)
{
    root = &message;
    canvasGroup = message.GetGameObject().GetComponent<CanvasGroup>();
    header = ExtensionUtil::FindComponent<TextRe>(message.GetTransform(), "Text");
}

void AlertTextView::Start(AlertView& column, float alertDuration)
{
    view = &column;
    timer = 0.0f;
    duration = alertDuration;
    isFadingOut = false;
    auto* tweens = Tweens();
    if (CanvasGroup* group = canvasGroup.Get())
    {
        if (tweens != nullptr)
        {
            // Older fades must end before alpha is set, or a reused message that was fading out
            // would go on fading.
            tweens->CompleteAll(group);
        }
        group->alpha = 0.0f;
        FadeTo(canvasGroup, 1.0f, SHOW_TIME);
    }
    if (RectTransform* rect = root.Get())
    {
        if (tweens != nullptr)
        {
            // Dropped and not completed: completing an unfinished climb would write its old slot
            // over the start position GetTextView has just set.
            tweens->KillAll(rect);
        }
        rect->GetTransform().SetLocalScale({START_SCALE, START_SCALE, START_SCALE});
        // x reaches full size in 0.15 s and y in 0.2 s, so the message widens slightly before it
        // reaches its full height.
        ScaleTo(root, 0, 1.0f, SHOW_TIME);
        ScaleTo(root, 1, 1.0f, SHOW_TIME_Y);
        const Vector2 at = rect->anchoredPosition;
        // This is the next slot up, not the current one, so the rect must already be at its start
        // position. At y = 0 with height 40 the target is 42.
        targetPos = {at.x, at.y + Height(*rect) + SLOT_GAP, rect->GetTransform().LocalPosition().z};
    }
}

void AlertTextView::ShowAlert(AlertView& column, const std::string& text, float alertDuration)
{
    Start(column, alertDuration);
    if (auto* label = header.Get())
    {
        label->SetText(text);
    }
}

void AlertTextView::ShowNumberAlert(AlertView& column, int start, int end, const std::string& prefix,
                                    const std::string& suffix, float alertDuration)
{
    Start(column, alertDuration);
    auto* label = header.Get();
    if (label == nullptr)
    {
        return;
    }
    if (auto* jump = label->GetGameObject().GetComponent<UINumberJump>())
    {
        jump->Jump(start, end, prefix, suffix);
        return;
    }
    // No counting-number component on the label: the message shows its last number.
    label->SetTextNoLocalization(prefix + std::to_string(end) + suffix);
}

void AlertTextView::MoveUp()
{
    RectTransform* rect = root.Get();
    if (rect == nullptr)
    {
        return;
    }
    auto* tweens = Tweens();
    if (tweens != nullptr)
    {
        // Finishes a climb or pop-in still running, so that two notices in quick succession do not
        // leave two tweens writing the same position.
        tweens->CompleteAll(rect);
    }
    const Vector2 to{targetPos.x, targetPos.y};
    if (tweens != nullptr)
    {
        Ref<RectTransform> ref = root;
        tweens->To([ref] { return ref ? ref->anchoredPosition : Vector2{}; },
                   [ref](Vector2 v)
                   {
                       if (auto* r = ref.Get())
                       {
                           r->anchoredPosition = v;
                       }
                   },
                   to, Unscaled(rect, SHOW_TIME));
    }
    else
    {
        rect->anchoredPosition = to;
    }
    // Slots add up from the target and not from the animated position, so climbs do not drift:
    // with height 40 the targets are 42, 84, 126.
    targetPos.y += Height(*rect) + SLOT_GAP;
}

void AlertTextView::Tick(float unscaledDelta)
{
    timer += unscaledDelta;
    // With a duration of 3 s the fade starts once the timer passes 2.5 s and takes 0.35 s, so it
    // is over before the release at 3 s. The flag keeps it from starting again on later ticks.
    if (!isFadingOut && timer > duration - FADE_LEAD)
    {
        FadeTo(canvasGroup, 0.0f, FADE_TIME);
        ScaleTo(root, 2, FADE_SCALE, FADE_TIME);
        isFadingOut = true;
    }
    if (timer >= duration && view != nullptr)
    {
        // Must stay the last step, since the release hands this object back to the pool.
        view->ReleaseToPool(*this);
    }
}

void AlertTextView::Cleanup()
{
    // Tweens are killed before the references are cleared, because those references are the only
    // way to name their targets.
    if (auto* tweens = Tweens())
    {
        if (auto* group = canvasGroup.Get())
        {
            tweens->KillAll(group);
        }
        if (auto* rect = root.Get())
        {
            tweens->KillAll(rect);
        }
    }
    root = {};
    canvasGroup = {};
    header = {};
    view = nullptr;
    timer = 0.0f;
    duration = 0.0f;
    // True while pooled, so a stray Tick starts no fade; Start sets it back to false.
    isFadingOut = true;
    targetPos = {};
}

// ---- AlertView ----

void AlertView::Init(GameObject& column, float duration, int maxCount)
{
    root = &column;
    GameObject* first = ExtensionUtil::FindGo(column.GetTransform(), "template");
    template_ = first;
    if (first != nullptr)
    {
        if (auto* rect = first->GetComponent<RectTransform>())
        {
            // Every message starts here, so it is read from the template before anything has moved
            // it.
            initPosition = rect->anchoredPosition;
        }
        // The template is the first free message: free messages are off.
        first->SetActive(false);
        pools.emplace_back(first);
    }
    alertDuration = duration;
    maxNum = maxCount;
}

std::shared_ptr<AlertTextView> AlertView::GetTextView()
{
    // A full column takes over its oldest notice even if its time is not up. It leaves the front
    // of the list here and joins the end again in ShowingViewMoveUp, so it is not pushed up along
    // with the others. A limit of zero or less means no limit.
    if (maxNum > 0 && static_cast<int>(shows.size()) >= maxNum)
    {
        std::shared_ptr<AlertTextView> oldest = shows.front();
        shows.erase(shows.begin());
        if (RectTransform* rect = oldest->root.Get())
        {
            rect->GetGameObject().SetActive(true);
            rect->anchoredPosition = initPosition;
        }
        return oldest;
    }
    GameObject* message = nullptr;
    // Free entries whose object has been destroyed come back null and are dropped until a live one
    // turns up.
    while (message == nullptr && !pools.empty())
    {
        message = pools.front().Get();
        pools.erase(pools.begin());
    }
    if (message == nullptr && makeMessage)
    {
        // Reached only when the free list has run dry, so a column limited to three makes new
        // objects only while fewer than three notices are showing.
        message = makeMessage(*this);
    }
    RectTransform* rect = message != nullptr ? message->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        BDebug::LogError("AlertView: column " + (root ? root->Name() : std::string("?")) +
                         " has no message object to show");
        return nullptr;
    }
    std::shared_ptr<AlertTextView> view = Quillmere::Resource::ObjectPool<AlertTextView>::GetObj();
    view->Init(*rect);
    message->SetActive(true);
    rect->anchoredPosition = initPosition;
    return view;
}

void AlertView::ShowingViewMoveUp(std::shared_ptr<AlertTextView> message)
{
    // The new message is not in the list yet, so it keeps the start position while the older ones
    // climb. The loop walks a copy of the list.
    for (const auto& older : std::vector<std::shared_ptr<AlertTextView>>(shows))
    {
        older->MoveUp();
    }
    shows.push_back(std::move(message));
}

void AlertView::ShowAlert(const std::string& text)
{
    if (auto message = GetTextView())
    {
        message->ShowAlert(*this, text, alertDuration);
        ShowingViewMoveUp(message);
    }
}

void AlertView::ShowNumberAlert(int start, int end, const std::string& prefix, const std::string& suffix)
{
    if (auto message = GetTextView())
    {
        message->ShowNumberAlert(*this, start, end, prefix, suffix, alertDuration);
        ShowingViewMoveUp(message);
    }
}

void AlertView::Tick(float unscaledDelta)
{
    // A message can release itself during its Tick and so erase its entry. Going backwards keeps
    // the remaining indices right, and the bounds test covers a list that shrank by more than one.
    for (std::size_t i = shows.size(); i-- > 0;)
    {
        if (i >= shows.size())
        {
            continue;
        }
        // This shared pointer keeps the message alive until its Tick returns, even when it is
        // released inside it.
        std::shared_ptr<AlertTextView> message = shows[i];
        message->Tick(unscaledDelta);
    }
}

void AlertView::ReleaseToPool(AlertTextView& message)
{
    auto it =
        std::find_if(shows.begin(), shows.end(), [&message](const auto& s) { return s.get() == &message; });
    // A message no longer showing is ignored, so releasing twice cannot put its object in the free
    // list twice.
    if (it == shows.end())
    {
        return;
    }
    // Held across the erase, because the list may own the last reference to the message still
    // being used below.
    std::shared_ptr<AlertTextView> held = *it;
    shows.erase(it);
    if (RectTransform* rect = message.root.Get())
    {
        rect->GetGameObject().SetActive(false);
        // The object is stored before the wrapper is recycled, since the wrapper's Cleanup clears
        // root.
        pools.emplace_back(&rect->GetGameObject());
    }
    Quillmere::Resource::ObjectPool<AlertTextView>::Recycle(std::move(held));
}

dm::engine::scene::Transform* AlertView::GetTemplateTransform() const
{
    GameObject* t = template_.Get();
    return t != nullptr ? &t->GetTransform() : nullptr;
}

void AlertView::Cleanup()
{
    template_ = {};
    root = {};
    alertDuration = 0.0f;
    maxNum = 0;
    // Messages still showing go back to the pool as wrappers only; their game objects are not
    // destroyed here, and the column just drops its references to them.
    for (auto& message : shows)
    {
        Quillmere::Resource::ObjectPool<AlertTextView>::Recycle(message);
    }
    shows.clear();
    pools.clear();
    makeMessage = {};
}

}  // namespace Quillmere::UI
