/*
 * Shows two hero dialogs: a timed offer that sells a commodity tied to a hero trial, and a
 * question that passes yes or no to a callback. Both are filled after opening, through functions
 * that Define stores in ILHeroGiftSystem. The offer window picks one of two layout views by the
 * trial's hero and hands it the trial id; the view draws the countdown, rewards, price and skills,
 * and sends its clicks back as a bool. An update event redraws the offer while the gift system
 * still holds it and closes the window once it is gone.
 */
#include "lobby/heroes/ui/ILHeroTrialUI.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/window/EventHooks.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroGiftlData.h"
#include "lobby/heroes/ILHeroNeighbours.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILHeroWindowText.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace HeroText = Quillmere::UI::HeroWindowText;

namespace
{

// Desktop builds have no store price list: the configured price is shown in US dollars.
std::string PriceText(float usd)
{
    return ExtensionUtil::FormatCurrency(usd, "USD");
}

}  // namespace

// ---- one layout ----

void ILHeroTrialView::Init(dm::engine::scene::GameObject& layout, std::function<void(bool)> callback)
{
    // The view only reports true for confirm and false for close; buying and closing the window
    // are left to the owner of the callback.
    _callback = std::move(callback);
    root = &layout;
    BindLayout(&layout);
    auto& t = layout.GetTransform();
    if (auto* group = rewardgroup.Get())
    {
        auto& g = group->GetTransform();
        for (std::size_t i = 0; i < g.ChildCount(); ++i)
        {
            // Cells are taken in child order, and SetCommodityInfo pairs cell i with item i of the
            // commodity row, so the order of the children decides where each reward appears.
            auto& cell = g.GetChild(i)->GetGameObject();
            itemViews.push_back(
                {&cell, ExtensionUtil::GetComponent<dm::engine::ui::Image>(cell.GetTransform(), "icon"),
                 ExtensionUtil::GetText(cell.GetTransform(), "num")});
        }
    }
    if (auto* skills = t.Find("skillgroup"))
    {
        for (std::size_t i = 0; i < skills->ChildCount(); ++i)
        {
            // An entry is added even when the image is not found, so that icon i still stands for
            // child i; GetSkills skips the empty ones.
            skilliconlisg.emplace_back(
                ExtensionUtil::GetComponent<dm::engine::ui::Image>(*skills->GetChild(i), "skill_icon_1"));
        }
    }
}

// The id is stored first because Data() looks the offer up by it, and the countdown, commodity and
// price all go through Data(). The countdown is drawn once by hand so that the text is right
// before the first second tick. The Subscribe(true) here is paired with the Subscribe(false) in
// Hiding.
void ILHeroTrialView::SetUI(std::int32_t trialId)
{
    trialId_ = trialId;
    cfg = ILCfgMgr::GetILHeroTrialCfg(trialId);
    if (cfg != nullptr)
    {
        HeroText::SetKey(txt_tittle.Get(), cfg->tittle);
    }
    MonoUtils::SetActive(obj_countdown.Get(), true);
    CountdownTick();
    Subscribe(true);
    SetCommodityInfo();
    GetSkills();
    MonoUtils::SetActive(root.Get(), true);
}

// The offer is looked up on each call and not kept, so a change in the gift system shows at the
// next tick. An id of 0, set by Hiding, means that no trial is shown and gives null.
const ILHeroGiftlData* ILHeroTrialView::Data() const
{
    return trialId_ != 0 ? ILHeroGiftSystem::Instance()->GetHeroGift(trialId_) : nullptr;
}

void ILHeroTrialView::CountdownTick()
{
    // No offer held for the trial: nothing to count down to.
    const ILHeroGiftlData* data = Data();
    // With no offer the end is 0, so the difference is negative and the clamp below turns it into
    // a zero countdown; an expired offer ends the same way.
    const std::int64_t end = data != nullptr ? data->FinishTimeStamp : 0;
    const float left = static_cast<float>(end - Drakmoor2::Tools::TimeTool::ServerMillisec());
    HeroText::SetRaw(txt_countdown.Get(),
                     Util::ConvertMillTimeToDays(static_cast<std::int64_t>(std::max(0.0f, left))));
}

// Gives the id that is both displayed and bought. A positive id from the server wins, otherwise
// the trial row's id is used: server 0 and row 12 give 12. Without either the result is 0.
std::int32_t ILHeroTrialView::CommodityId() const
{
    const ILHeroGiftlData* data = Data();
    if (data != nullptr && data->CommodityId > 0)
    {
        return data->CommodityId;
    }
    return cfg != nullptr ? cfg->commodity_id : 0;
}

void ILHeroTrialView::SetCommodityInfo()
{
    // The offer shown is the one bought: the server's commodity, which the trial row should name too.
    const std::int32_t id = CommodityId();
    const ILHeroGiftlData* data = Data();
    // A mismatch is only logged; the display goes on with the server's commodity, since
    // CommodityId() has already preferred it.
    if (cfg != nullptr && data != nullptr && data->CommodityId > 0 && cfg->commodity_id != data->CommodityId)
    {
        BDebug::LogError("ILHeroTrialUI: trial " + std::to_string(cfg->ID) + " names commodity " +
                         std::to_string(cfg->commodity_id) + ", the server offers " +
                         std::to_string(data->CommodityId));
    }
    const ILCommodityCfg* row = ILCfgMgr::GetILCommodityCfg(id);
    if (row == nullptr)
    {
        return;
    }
    const bool hasItems = row->itemIds && !row->itemIds->empty();
    for (std::size_t i = 0; i < itemViews.size(); ++i)
    {
        ItemCell& cell = itemViews[i];
        // Cells without an item are hidden, and items beyond the last cell are not drawn: with
        // four cells and two items, cells 0 and 1 show and cells 2 and 3 are switched off.
        const bool shown = hasItems && i < row->itemIds->size();
        MonoUtils::SetActive(cell.go.Get(), shown);
        if (!shown)
        {
            continue;
        }
        const std::int32_t itemId = (*row->itemIds)[i];
        if (const ILItemCfg* item = ILCfgMgr::GetILItemCfg(itemId);
            item != nullptr && cell.icon.Get() != nullptr)
        {
            KernoExt::SetSprite(*cell.icon, item->icon);
        }
        // The counts are a separate list matched by index and may be shorter than the ids; an item
        // without a count reads "x0".
        const std::int32_t count = row->itemNums && i < row->itemNums->size() ? (*row->itemNums)[i] : 0;
        HeroText::SetRaw(cell.num.Get(), "x" + std::to_string(count));
    }
    MonoUtils::SetActive(rewardgroup.Get(), hasItems);
    HeroText::SetRaw(txt_confirm.Get(), PriceText(row->currencyNum));
    // A discount of 0 or less has no full price to show.
    const bool discounted = row->isDiscount == 1 && row->discount > 0.0f;
    MonoUtils::SetActive(obj_original_cost.Get(), discounted);
    if (discounted)
    {
        // currencyNum is already the reduced price and discount is the fraction of the full price
        // still paid, so dividing restores the full price: 5.00 at 0.5 shows 10.00 as the original
        // cost.
        HeroText::SetRaw(txt_original_cost.Get(), PriceText(row->currencyNum / row->discount));
    }
}

void ILHeroTrialView::GetSkills()
{
    const ILCharacterCfg* hero =
        cfg != nullptr ? ILCfgMgr::GetILCharacterCfg(cfg->true_character_id) : nullptr;
    if (hero == nullptr)
    {
        return;
    }
    skillcfglist.clear();
    if (hero->skill)
    {
        for (const std::int32_t skill : *hero->skill)
        {
            const ILSkillSeriesCfg* series = ILPowerupSystem::Instance()->GetSkillSeriesCfg(skill);
            // Several skills can belong to one series, which gets a single icon. The first
            // occurrence fixes the position: skills of series A, B, A give A, B. Comparing
            // pointers is enough to spot a repeated row object.
            if (series != nullptr &&
                std::find(skillcfglist.begin(), skillcfglist.end(), series) == skillcfglist.end())
            {
                skillcfglist.push_back(series);
            }
        }
    }
    for (std::size_t i = 0; i < skilliconlisg.size(); ++i)
    {
        auto* icon = skilliconlisg[i].Get();
        if (icon == nullptr)
        {
            continue;
        }
        const bool shown = i < skillcfglist.size();
        if (shown)
        {
            KernoExt::SetSprite(*icon, skillcfglist[i]->icon);
        }
        if (auto* parent = icon->GetGameObject().GetTransform().Parent())
        {
            // The icon's parent is switched, not the icon alone, so whatever else the parent holds
            // disappears with an unused slot.
            parent->GetGameObject().SetActive(shown);
        }
    }
}

void ILHeroTrialView::OnClickClose()
{
    if (_callback)
    {
        _callback(false);
    }
}

void ILHeroTrialView::OnClickConfirm()
{
    if (_callback)
    {
        _callback(true);
    }
}

// Also the first step of Cleanup. Clearing the id makes Data() return null, while cfg stays until
// the next SetUI or Cleanup.
void ILHeroTrialView::Hiding()
{
    Subscribe(false);
    trialId_ = 0;
    MonoUtils::SetActive(root.Get(), false);
    skillcfglist.clear();
}

void ILHeroTrialView::Cleanup()
{
    // Hiding has to run before the fields are cleared: it needs root to switch the layout off, and
    // OnSubscribe reads the button nodes to unhook their clicks.
    Hiding();
    itemViews.clear();
    skilliconlisg.clear();
    root = {};
    // The cast limits the reset to the bound layout nodes; the view's own members are cleared one
    // by one around it.
    static_cast<HeroTrialLayoutNodes&>(*this) = {};
    _callback = {};
    cfg = nullptr;
    ILObject::Cleanup();
}

// ---- the gift offer ----

void ILHeroTrialUI::Init(BaseWindowPtr win)
{
    InitBound<ILHeroTrialUINodes>(win, *this);
    const auto callback = [this](bool confirm) { OnClickViewEvent(confirm); };
    for (auto [view, layout] :
         {std::pair{&bingxuezuview, bingxueLayout.Get()}, {&morenzhanshiview, defaultLayout.Get()}})
    {
        // A layout that is absent leaves its view null, which the users of curview and Destroy
        // check for. A present one starts hidden until its view's SetUI switches it on.
        if (layout != nullptr)
        {
            *view = std::make_unique<ILHeroTrialView>();
            (*view)->Init(*layout, callback);
            layout->SetActive(false);
        }
    }
}

void ILHeroTrialUI::Enter()
{
    ILHookedWindow::Enter();
    // Forgets a buy click from an earlier showing, which would otherwise make the update handler
    // treat the new offer as bought.
    clickBuyCommodity = false;
}

void ILHeroTrialUI::OnSubscribe(bool on)
{
    HookEvents({HeroEvents::UPDATE_HERO_TRIAL},
               Handler::Bind<&ILHeroTrialUI::HandlerHeroTrialRefreshEvent>(this), on);
}

// One hero has a layout of its own and all others share the default. Null comes back when no trial
// is set or the chosen layout was not bound.
ILHeroTrialView* ILHeroTrialUI::FindView() const
{
    if (cfg == nullptr)
    {
        return nullptr;
    }
    return cfg->true_character_id == BINGXUE_CHARACTER_ID ? bingxuezuview.get() : morenzhanshiview.get();
}

void ILHeroTrialUI::SetUI(std::int32_t trialId)
{
    cfg = ILCfgMgr::GetILHeroTrialCfg(trialId);
    if (curview != nullptr)
    {
        // The current view is hidden even if the same one is chosen again, as happens on Refresh,
        // so its hooks are removed before the view's SetUI adds them again.
        curview->Hiding();
    }
    curview = FindView();
    if (curview != nullptr)
    {
        curview->SetUI(trialId);
    }
}

void ILHeroTrialUI::Refresh()
{
    ILWindow::Refresh();
    if (cfg != nullptr)
    {
        // The id is passed by value, so SetUI can safely reassign cfg while using it. Before the
        // first SetUI there is nothing to redraw.
        SetUI(cfg->ID);
    }
}

void ILHeroTrialUI::OnClickViewEvent(bool confirm)
{
    confirm ? OnClickConfirm() : OnClickClose();
}

void ILHeroTrialUI::OnClickConfirm()
{
    // Set before the purchase call, so that an update event raised during that call already counts
    // as following a buy click.
    clickBuyCommodity = true;
    if (curview != nullptr)
    {
        ILHeroNeighbours::Get().BuyCommodity(curview->CommodityId(), 1);
    }
}

void ILHeroTrialUI::OnClickClose()
{
    Close();
    ILHeroNeighbours::Get().CommodityExhibitionComplete();
}

void ILHeroTrialUI::Close()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

// While the offer is still held, the event only redraws it. Once it is gone the window closes, and
// the exhibition is reported complete here only if no buy was clicked; OnClickClose makes the same
// report for a manual close.
void ILHeroTrialUI::HandlerHeroTrialRefreshEvent(Quillmere::Core::EventData& /*data*/)
{
    if (cfg != nullptr && ILHeroGiftSystem::Instance()->GetHeroGift(cfg->ID) != nullptr)
    {
        Refresh();
        return;
    }
    // Copied before Close so that nothing after the call reads this window's members.
    const bool bought = clickBuyCommodity;
    Close();
    if (!bought)
    {
        ILHeroNeighbours::Get().CommodityExhibitionComplete();
    }
}

void ILHeroTrialUI::Hiding()
{
    cfg = nullptr;
    if (curview != nullptr)
    {
        curview->Hiding();
    }
    curview = nullptr;
    ILHookedWindow::Hiding();
}

void ILHeroTrialUI::Destroy()
{
    // Both views are cleaned up, not just the current one, because Hiding has normally set curview
    // to null by now and each view still holds its bound nodes and callback.
    for (auto* view : {bingxuezuview.get(), morenzhanshiview.get()})
    {
        if (view != nullptr)
        {
            view->Cleanup();
        }
    }
    bingxuezuview.reset();
    morenzhanshiview.reset();
    // curview is a plain pointer into one of the two views released above, so it must not outlive
    // them.
    curview = nullptr;
    ILHookedWindow::Destroy();
}

void ILHeroTrialUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILHeroTrialUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName));
    ILHeroGiftSystem::fillCommodityDialog = [](BaseWindow& opened, std::int32_t trialId)
    {
        // The cast leaves an opened window of another type untouched.
        if (auto* dialog = dynamic_cast<ILHeroTrialUI*>(opened.ILWin.get()))
        {
            dialog->SetUI(trialId);
        }
    };
}

// ---- the trial choice ----

void ILHeroRewardUI::Init(BaseWindowPtr win)
{
    InitBound<ILHeroRewardUINodes>(win, *this);
}

void ILHeroRewardUI::OnSubscribe(bool on)
{
    HookClicks({{btn_confirm.Get(), Click::Bind<&ILHeroRewardUI::OnClickConfirm>(this)},
                {btn_cancel.Get(), Click::Bind<&ILHeroRewardUI::OnClickCancel>(this)}},
               on);
}

void ILHeroRewardUI::SetUI(std::int32_t heroId, const std::string& titleKey, std::function<void(bool)> answer)
{
    // A new question replaces the previous callback, which is then dropped without being called.
    callback = std::move(answer);
    HeroText::SetKey(txt_tip.Get(), titleKey);
    // The canvas draws no model stage: the hero's picture and name stand in for it.
    if (const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(heroId))
    {
        if (auto* image = rimg_model.Get())
        {
            KernoExt::SetSprite(*image, hero->spriteName);
        }
        HeroText::SetKey(cname.Get(), hero->nameKey);
    }
}

void ILHeroRewardUI::Answer(bool confirm)
{
    // Closing forgets the callback: it is taken first.
    std::function<void(bool)> answer = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. A second
    // click while the answer runs then finds no callback, and each question is answered at most
    // once.
    callback = {};
    if (answer)
    {
        answer(confirm);
    }
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILHeroRewardUI::OnClickConfirm()
{
    Answer(true);
}

void ILHeroRewardUI::OnClickCancel()
{
    Answer(false);
}

void ILHeroRewardUI::ClickMaskUI(dm::engine::ui::PointerEventData& /*evt*/)
{
    // A click on the mask counts as a refusal, so the callback receives false.
    OnClickCancel();
}

void ILHeroRewardUI::Hiding()
{
    // Hiding by any route other than Answer drops the question without calling back.
    callback = {};
    ILHookedWindow::Hiding();
}

void ILHeroRewardUI::Destroy()
{
    callback = {};
    ILHookedWindow::Destroy();
}

void ILHeroRewardUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILHeroRewardUI>(WindowClassName(UINAME), domain.FindClass(ILDialog::kClassName));
    ILHeroGiftSystem::fillTrialDialog = [](BaseWindow& opened, std::int32_t heroId,
                                           const std::string& titleKey, std::function<void(bool)> answer)
    {
        if (auto* dialog = dynamic_cast<ILHeroRewardUI*>(opened.ILWin.get()))
        {
            dialog->SetUI(heroId, titleKey, std::move(answer));
        }
    };
}

// The same bindings serve for hooking and unhooking, so the button nodes must still be bound when
// on is false.
void ILHeroTrialView::OnSubscribe(bool on)
{
    HookSecondTick(Quillmere::Core::Action::Bind<&ILHeroTrialView::CountdownTick>(this), on);
    HookClicks({{btn_close.Get(), Click::Bind<&ILHeroTrialView::OnClickClose>(this)},
                {btn_confirm.Get(), Click::Bind<&ILHeroTrialView::OnClickConfirm>(this)}},
               on);
}

}  // namespace Quillmere::UI
