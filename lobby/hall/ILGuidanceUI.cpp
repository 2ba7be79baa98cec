/*
 * Shows the current guide step in a dialog through one of two views: story steps go to the text
 * view, the others to the click view with its mask, finger, tip box and click filter. ShowGuide()
 * hides both views before entering one, which resets their text index and, for the click view, its
 * subscriptions and pending delay. Clicks come back to the view, which shows the next text or
 * calls OnComplete() to close the dialog and finish the step. The static canvas and window
 * transform are set by the dialog's Init() before the views are built, since the click view reads
 * them.
 */
#include "lobby/hall/ILGuidanceUI.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/time/ActionUpdate.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/hall/GuidePlacement.h"
#include "lobby/hall/GuideText.h"
#include "lobby/hall/ILGuide.h"
#include "lobby/hall/ILGuideLog.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::GuideShowType;
using Quillmere::Define::ILEventDefine;
using H = EventsManager::EventHandler;

dm::engine::ui::RectTransform* RectOf(dm::engine::scene::GameObject* go)
{
    return go != nullptr ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

// The layout writes a rectangle's position from its anchored position, so the finger is placed by that.
void PlaceFinger(dm::engine::scene::GameObject* finger, dm::engine::scene::Vector3 centre)
{
    if (auto* rect = finger != nullptr ? finger->GetComponent<dm::engine::ui::RectTransform>() : nullptr)
    {
        rect->anchoredPosition = {centre.x, centre.y};
    }
}

// Weak steps can be dropped without being completed: by a click off the target or by a window
// opening or closing.
bool IsWeak(int showType)
{
    return showType == static_cast<int>(GuideShowType::WeakClick) ||
           showType == static_cast<int>(GuideShowType::DelayWeakClick);
}

// Reads one optional entry of the row's mask parameters: 0 is the mask alpha, 1 the tip's side, 2
// its alignment. A short or absent list gives the fallback.
float MaskParam(const ILGuideCfg* cfg, std::size_t i, float otherwise)
{
    return cfg != nullptr && cfg->maskParam && cfg->maskParam->size() > i ? (*cfg->maskParam)[i] : otherwise;
}

}  // namespace

// ---- base view ----

void ILGuideBaseView::Cleanup()
{
    guide = nullptr;
    mtransf = nullptr;
}

void ILGuideBaseView::Init(dm::engine::scene::Transform* root)
{
    mtransf = root != nullptr ? &root->GetGameObject() : nullptr;
}

// The text index is not reset here but in Hide(), so a view has to be hidden between two steps.
void ILGuideBaseView::Enter(ILGuide* step)
{
    guide = step;
    MonoUtils::SetActive(mtransf.Get(), true);
}

void ILGuideBaseView::Hide()
{
    guide = nullptr;
    tipsIndex = 0;
    MonoUtils::SetActive(mtransf.Get(), false);
}

const std::vector<std::string>* ILGuideBaseView::Tips() const
{
    return guide != nullptr && guide->cfg != nullptr && guide->cfg->uiParams ? &*guide->cfg->uiParams
                                                                             : nullptr;
}

void ILGuideBaseView::OnComplete()
{
    // Hiding the dialog clears guide in both views, so the step is copied before the close. After
    // the close only this local is used, no member of the view.
    ILGuide* step = guide;
    ILGuideLog::Log("ILGuideView OnComplete " + std::to_string(step != nullptr ? step->ID : 0));
    WindowManager::CloseDialog(std::string(ILGuidanceUI::UINAME), true);
    ILGuideSystem::Instance()->FinishGuide(step);
}

// ---- click view ----

ILGuideClickView::~ILGuideClickView()
{
    // The event hooks and the tick hold a raw pointer to this view and must be gone before its
    // members are.
    Subscribe(false);
}

void ILGuideClickView::Init(dm::engine::scene::Transform* root)
{
    ILGuideBaseView::Init(root);
    if (root == nullptr)
    {
        return;
    }
    guide_mask = ExtensionUtil::GetComponent<UIGuideMask>(*root, "GuideMask");
    click_pass_handler = ExtensionUtil::GetComponent<UIClickPassHandler>(*root, "ClickPass");
    finger = ExtensionUtil::FindGo(*root, "finger");
    tip_transf = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(*root, "tip_transf");
    txt_tips = ExtensionUtil::GetText(*root, "tip_transf/Text_Tips");
    // The mask needs the dialog's canvas, so ILGuidanceUI::Init() has to store it before it
    // initialises this view.
    if (auto* mask = guide_mask.Get(); mask != nullptr && ILGuidanceUI::canvas)
    {
        mask->Init(ILGuidanceUI::canvas.Get());
    }
}

void ILGuideClickView::OnSubscribe(bool on)
{
    HookEvents({ILEventDefine::SHOW_WINDOW_COMPLETE, ILEventDefine::HIDE_WINDOW_COMPLETE},
               H::Bind<&ILGuideClickView::HandlerUIShowOrHideEvent>(this), on);
    HookEvents({ILEventDefine::GUIDE_CHANGED_TARGET_EVNET},
               H::Bind<&ILGuideClickView::HandlerChangedTargetEvent>(this), on);
    // The same method and object are bound for adding and removing, so that the removal matches
    // what was added.
    const auto tick = Quillmere::Core::Action::Bind<&ILGuideClickView::Tick>(this);
    if (on)
    {
        ActionUpdate::AddAction(tick);
    }
    else
    {
        ActionUpdate::RemoveAction(tick);
    }
}

void ILGuideClickView::Enter(ILGuide* step)
{
    ILGuideBaseView::Enter(step);
    // Subscribed before the delay is considered, so a weak step still waiting to appear already
    // reacts to window changes.
    Subscribe(true);
    target = step != nullptr ? RectOf(step->mask_target.Get()) : nullptr;
    // Zeroing makes the next Tick() see a target away from the origin as moved, so mask, finger
    // and tip are placed again.
    lastpostion = {};
    // Cancels a wait left from an earlier step; its coroutine holds the same flag and will find it
    // false.
    if (delay_)
    {
        *delay_ = false;
        delay_.reset();
    }
    if (step == nullptr || step->ShowType() != static_cast<int>(GuideShowType::DelayWeakClick))
    {
        Show();
        return;
    }
    // The click filter is active during the wait, while tip, mask and finger stay hidden until
    // DelayShow() runs.
    SetClickPass();
    if (auto* tip = tip_transf.Get())
    {
        MonoUtils::SetActive(&tip->GetGameObject(), false);
    }
    if (auto* mask = guide_mask.Get())
    {
        MonoUtils::SetActive(&mask->GetGameObject(), false);
    }
    MonoUtils::SetActive(finger.Get(), false);
    float seconds = 0.0f;
    // For a delayed step item 0 is the tip and item 1 the wait in seconds: "2.5" waits 2.5
    // seconds. Text that is not a number parses as 0.
    if (const auto* tips = Tips(); tips != nullptr && tips->size() > 1)
    {
        seconds = std::strtof((*tips)[1].c_str(), nullptr);
    }
    delay_ = std::make_shared<bool>(true);
    MonoUtils::StartMonoCoroutine(DelayShow(seconds, delay_));
}

dm::engine::loop::Routine ILGuideClickView::DelayShow(float seconds, std::shared_ptr<bool> alive)
{
    co_await dm::engine::loop::WaitRealSeconds(static_cast<double>(seconds));
    // The flag is tested first because the view may be gone by now. The coroutine owns its own
    // share of the flag, so reading it is valid even then, and members are touched only when it is
    // still true.
    if (*alive && guide != nullptr)
    {
        Show();
    }
}

// Without a target only the tip box appears, since mask, finger and click filter are set up in
// ShowGuideMask().
void ILGuideClickView::Show()
{
    ShowTips();
    if (target)
    {
        ShowGuideMask();
    }
}

// Shows one text and moves on, so tipsIndex names the next text, not the visible one. Once the
// list is used up the last text stays.
void ILGuideClickView::ShowTips()
{
    const auto* tips = Tips();
    if (tips == nullptr || tipsIndex >= static_cast<int>(tips->size()))
    {
        return;
    }
    if (auto* tip = tip_transf.Get())
    {
        MonoUtils::SetActive(&tip->GetGameObject(), true);
    }
    SetTermText(txt_tips.Get(), (*tips)[static_cast<std::size_t>(tipsIndex)]);
    ++tipsIndex;
    // Runs after the new text is set, as the box is sized from the label.
    RefreshTipsPosition();
}

float ILGuideClickView::DefaultAlpha(int showType)
{
    switch (static_cast<GuideShowType>(showType))
    {
        case GuideShowType::ForceClick:
            return 0.6f;
        case GuideShowType::ClickStory:
            return 0.25f;
        default:
            return 0.0f;
    }
}

void ILGuideClickView::ShowGuideMask()
{
    if (guide == nullptr)
    {
        return;
    }
    const ILGuideCfg* cfg = guide->cfg;
    const int shape = cfg != nullptr ? cfg->maskShape : 0;
    if (auto* mask = guide_mask.Get())
    {
        MonoUtils::SetActive(&mask->GetGameObject(), shape != 0);
        if (shape != 0)
        {
            // Both a missing entry and a negative one select the default: on a forced click -1
            // becomes 0.6, while 0.3 stays 0.3 and an explicit 0 stays fully transparent.
            float alpha = MaskParam(cfg, 0, -1.0f);
            if (alpha < 0.0f)
            {
                alpha = DefaultAlpha(guide->ShowType());
            }
            if (auto* image = mask->img_guideMask())
            {
                image->color.a = alpha;
            }
            mask->SetTarget(target.Get(), !guide->isReopen, shape == 2);
            // The finger goes to the mask's centre, so the mask has to receive its target first.
            PlaceFinger(finger.Get(), mask->center());
        }
    }
    FingerAnim(guide->ShowType(), cfg != nullptr ? cfg->fingerAnim : 0);
    SetClickPass();
    EventManager<>::Send(ILEventDefine::UI_GUIDANCE_MASK_DRAG);
}

void ILGuideClickView::FingerAnim(int showType, int /*fingerAnim*/)
{
    // The finger's click and drag clips are content; the finger itself shows on forced clicks only.
    MonoUtils::SetActive(finger.Get(), showType == static_cast<int>(GuideShowType::ForceClick));
}

void ILGuideClickView::SetClickPass()
{
    auto* pass = click_pass_handler.Get();
    if (pass == nullptr || guide == nullptr)
    {
        return;
    }
    MonoUtils::SetActive(&pass->GetGameObject(), true);
    // The callback captures this view by raw pointer; Hide() clears the handler so that it does
    // not outlive the step. A delayed step comes here twice, on entering and again when it shows.
    pass->SetTarget(
        target.Get(), [this](bool onTarget) { OnClickPassHandler(onTarget); }, guide->ShowType());
}

// Measures the target, sizes the box from its label, then places it. The order matters, because
// TipPlacement needs the final box size.
void ILGuideClickView::RefreshTipsPosition()
{
    auto* tip = tip_transf.Get();
    if (guide == nullptr || tip == nullptr)
    {
        return;
    }
    TipPlacement place;
    // With no target or no mask the target stays at the centre with zero size, and the tip is
    // placed around that point.
    if (auto* t = target.Get(); t != nullptr && guide_mask)
    {
        const auto world = t->WorldRect();
        const auto centre =
            guide_mask->WordToCanvasPos({world.x + world.width / 2.0f, world.y + world.height / 2.0f, 0.0f});
        place.x = centre.x;
        place.y = centre.y;
        const auto local = t->GetRect();
        place.w = local.width;
        place.h = local.height;
    }
    if (auto* text = txt_tips.Get())
    {
        if (auto* rect = text->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
        {
            // The box takes the label's width and adds padding to its height: a 300 by 40 label
            // gives a 300 by 100 box.
            tip->sizeDelta = {rect->sizeDelta.x, rect->sizeDelta.y + TipPlacement::kTextPadding};
        }
    }
    place.tipWidth = tip->sizeDelta.x;
    place.tipHeight = tip->sizeDelta.y;
    // The row stores floats, truncated here: 2.0 becomes side 2, left. The fallback -1 lets the
    // target's x choose the side.
    place.position = static_cast<int>(MaskParam(guide->cfg, 1, -1.0f));
    place.alignment = static_cast<int>(MaskParam(guide->cfg, 2, -1.0f));
    // A height of 0 leaves no room for the box, so Place() puts its y at 0: a 100 high tip beside
    // its target gives limits 50 and -50, which cross.
    place.screenHeight =
        ILGuidanceUI::windowTransform ? ILGuidanceUI::windowTransform->GetRect().height : 0.0f;
    const auto at = place.Place();
    tip->anchoredPosition = {at.x, at.y};
}

// The order of the checks decides the outcome: remaining story texts first, then a weak step
// clicked off target, and otherwise completion.
void ILGuideClickView::OnClickPassHandler(bool onTarget)
{
    if (guide == nullptr)
    {
        return;
    }
    ILGuideLog::Log("CLICK NEXT " + std::to_string(guide->ID) +
                    ",IS PASS : " + (onTarget ? "True" : "False"));
    const int type = guide->ShowType();
    if (type == static_cast<int>(GuideShowType::ClickStory))
    {
        // With three texts, entering shows the first, two clicks show the second and third, and
        // the third click completes the step.
        if (const auto* tips = Tips(); tips != nullptr && tipsIndex < static_cast<int>(tips->size()))
        {
            ShowTips();
            return;
        }
    }
    if (IsWeak(type) && !onTarget)
    {
        // The step is handed back to the guide system to be hidden and is not finished.
        ILGuideSystem::Instance()->ClickNotTargetHideWeakGuide(guide);
        return;
    }
    OnComplete();
}

// Follows a target that moves, for example in a scrolling list. Only x and y are compared, so a
// change in depth alone does nothing.
void ILGuideClickView::Tick()
{
    auto* t = target.Get();
    if (t == nullptr || guide == nullptr)
    {
        return;
    }
    const auto world = t->GetTransform().Position();
    if (world.x != lastpostion.x || world.y != lastpostion.y)
    {
        if (auto* mask = guide_mask.Get())
        {
            mask->ResetTraget(t, true);
            PlaceFinger(finger.Get(), mask->center());
        }
        RefreshTipsPosition();
        lastpostion = world;
    }
}

void ILGuideClickView::HandlerUIShowOrHideEvent(Quillmere::Core::EventData& ev)
{
    // The pointer form of any_cast returns null for another payload type instead of throwing.
    const auto* window = std::any_cast<BaseWindowPtr>(&ev.data);
    if (window == nullptr || *window == nullptr || guide == nullptr)
    {
        return;
    }
    const std::string& path = (*window)->name;
    // Keeps the part after the last slash, so "Gudie/ILGuidanceUI" becomes "ILGuidanceUI"; a name
    // without a slash is used whole.
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    ILGuideLog::Log("UIShowOrHide: " + ev.type + ",uiname: " + name);
    if (!IsWeak(guide->ShowType()) || ILGuideSystem::IsGuideUI(name))
    {
        return;
    }
    const std::string targetWindow = guide->targetUI ? guide->targetUI->Name() : std::string();
    const bool shown = ev.type == ILEventDefine::SHOW_WINDOW_COMPLETE;
    // With the target in window A, opening B or closing A hides the weak step; opening A or
    // closing B leaves it.
    if ((shown && name != targetWindow) || (!shown && name == targetWindow))
    {
        ILGuideSystem::Instance()->HideWeakGuide(guide, name);
    }
}

void ILGuideClickView::HandlerChangedTargetEvent(Quillmere::Core::EventData&)
{
    if (guide == nullptr)
    {
        return;
    }
    const int type = guide->ShowType();
    // These kinds are not tied to a target in this view, so there is nothing to look up again.
    if (type == static_cast<int>(GuideShowType::None) || type == static_cast<int>(GuideShowType::Story) ||
        type == static_cast<int>(GuideShowType::ModuleUnlock))
    {
        return;
    }
    // The step finds its target anew, and the direct Tick() moves mask, finger and tip at once
    // instead of on the next update.
    guide->FindTarget();
    target = RectOf(guide->mask_target.Get());
    lastpostion = {};
    Tick();
}

// Undoes Enter(). It also runs from the dialog's Init() and again on hiding and destroying, so it
// has to work with no step and when repeated.
void ILGuideClickView::Hide()
{
    // Comes first so that no tick or window event reaches a half-cleared view.
    Subscribe(false);
    if (auto* mask = guide_mask.Get())
    {
        MonoUtils::SetActive(&mask->GetGameObject(), false);
    }
    if (auto* pass = click_pass_handler.Get())
    {
        pass->Clear();
        MonoUtils::SetActive(&pass->GetGameObject(), false);
    }
    if (auto* text = txt_tips.Get())
    {
        text->term.clear();
        text->text.clear();
        text->SetVerticesDirty();
    }
    target = nullptr;
    lastpostion = {};
    if (delay_)
    {
        *delay_ = false;
        delay_.reset();
    }
    // Comes last, as it clears the step and switches off the view's root object.
    ILGuideBaseView::Hide();
}

// ---- story view ----

void ILGuideStoryView::Init(dm::engine::scene::Transform* root)
{
    ILGuideBaseView::Init(root);
    if (root == nullptr)
    {
        return;
    }
    tips = ExtensionUtil::GetText(*root, "txt_tips");
    skip_btn = ExtensionUtil::FindGo(*root, "skip_btn");
    next_btn = ExtensionUtil::FindGo(*root, "background");
    ExtensionUtil::AddClickEvent(skip_btn.Get(),
                                 Quillmere::Core::Action::Bind<&ILGuideStoryView::OnClickSkip>(this));
    ExtensionUtil::AddClickEvent(next_btn.Get(),
                                 Quillmere::Core::Action::Bind<&ILGuideStoryView::OnClickNext>(this));
}

// The buttons hold handlers bound to this view, so they are removed before the references are
// dropped.
void ILGuideStoryView::Cleanup()
{
    if (skip_btn)
    {
        ExtensionUtil::RemoveClickEvent(skip_btn.Get(),
                                        Quillmere::Core::Action::Bind<&ILGuideStoryView::OnClickSkip>(this));
    }
    if (next_btn)
    {
        ExtensionUtil::RemoveClickEvent(next_btn.Get(),
                                        Quillmere::Core::Action::Bind<&ILGuideStoryView::OnClickNext>(this));
    }
    ILGuideBaseView::Cleanup();
}

void ILGuideStoryView::Enter(ILGuide* step)
{
    ILGuideBaseView::Enter(step);
    ShowTips();
}

// Here tipsIndex is the visible text and only OnClickNext() advances it. Two texts show at 0 and
// 1, and index 2 completes the step; a step without texts completes as soon as it is entered.
void ILGuideStoryView::ShowTips()
{
    const auto* list = Tips();
    if (list != nullptr && tipsIndex < static_cast<int>(list->size()))
    {
        SetTermText(tips.Get(), (*list)[static_cast<std::size_t>(tipsIndex)]);
        return;
    }
    OnComplete();
}

void ILGuideStoryView::OnClickNext()
{
    ++tipsIndex;
    ShowTips();
}

// ---- the dialog ----

void ILGuidanceUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    showAnimation = false;
    clickoutclose = false;
    // Both statics have to be set before the views are initialised, since the click view hands the
    // canvas to its mask.
    canvas = windowRoot.Get();
    windowTransform =
        windowRoot ? windowRoot->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    clicl_panel = std::make_shared<ILGuideClickView>();
    story_panel = std::make_shared<ILGuideStoryView>();
    dm::engine::scene::Transform* content = root ? &root->GetTransform() : nullptr;
    clicl_panel->Init(content != nullptr ? content->Find("ClickPanel") : nullptr);
    story_panel->Init(content != nullptr ? content->Find("StoryPanel") : nullptr);
    clicl_panel->Hide();
    story_panel->Hide();
}

void ILGuidanceUI::Enter()
{
    ILDialog::Enter();
    // Stays off while the dialog is up; Hiding() turns it on again in the hall.
    WindowManager::SetIsAbleCheckTopClose(false);
}

void ILGuidanceUI::ShowGuide(ILGuide* step)
{
    guide = step;
    shown_ = this;
    ILGuideLog::Log("SHOW " + std::to_string(step != nullptr ? step->ID : 0));
    // Both are hidden even if the same view is used again, because Hide() is what resets the text
    // index.
    clicl_panel->Hide();
    story_panel->Hide();
    if (step != nullptr && step->ShowType() == static_cast<int>(GuideShowType::Story))
    {
        story_panel->Enter(step);
    }
    else
    {
        clicl_panel->Enter(step);
    }
}

ILGuide* ILGuidanceUI::Showing()
{
    // shown_ may still point to a hidden dialog, but Hiding() has cleared its guide, so the answer
    // is null then too.
    return shown_ != nullptr ? shown_->guide : nullptr;
}

void ILGuidanceUI::Hiding()
{
    guide = nullptr;
    // The two views are created and released together, so one check covers both.
    if (clicl_panel)
    {
        clicl_panel->Hide();
        story_panel->Hide();
    }
    // Outside the hall (a battle, the log-in) the back key's close stays as that state set it.
    if (ILHallSystem::InHall())
    {
        WindowManager::SetIsAbleCheckTopClose(true);
    }
    ILDialog::Hiding();
}

void ILGuidanceUI::Destroy()
{
    if (clicl_panel)
    {
        // Hiding the click view first unhooks its events and cancels a pending delay before the
        // view is released.
        clicl_panel->Hide();
        clicl_panel->Cleanup();
        story_panel->Cleanup();
    }
    clicl_panel.reset();
    story_panel.reset();
    guide = nullptr;
    // Cleared only when it is this dialog, so destroying an old one does not forget a newer one
    // that has shown a step since.
    if (shown_ == this)
    {
        shown_ = nullptr;
    }
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
