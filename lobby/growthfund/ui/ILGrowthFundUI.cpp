/*
 * Draws the growth-fund page and its reward cells from the state held by ILGrowthFundSystem, and
 * sends claims and purchases back out. The page keeps a snapshot of the open stages, one per tab;
 * the selected tab picks the stage, and from it come the fund record, the shop pack and the rows
 * of both columns. Fund events and a successful payment lead to SetUI, which redraws in place or
 * rebuilds the tabs when the stage count has changed. The lists recycle their objects, so a cell
 * is made once for an object and refilled through FillCell and SetData. Init has to bind the
 * layout before any of this can show.
 */
#include "lobby/growthfund/ui/ILGrowthFundUI.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "platform/core/PlatformTypes.h"
#include "ui/system/UtilWindows.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/widgets/ILItemShowTypes.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/growthfund/ILGrowthFundMsg.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopSystem.h"

#include "generated/lobby/tables/ILRecords.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

constexpr std::int32_t kGoldAndDiamonds = 3;
// The claimed line, a common row's and an advanced row's; the colours say the same where the sprites
// are missing.
constexpr std::string_view kLineClaimed = "grow_14";
constexpr std::string_view kLineAdvanced = "grow_15";
constexpr std::string_view kLineCommon = "grow_16";
constexpr dm::engine::scene::Color kLineClaimedColour{0.45f, 0.45f, 0.45f, 1.0f};
constexpr dm::engine::scene::Color kLineCommonColour{0.33f, 0.78f, 0.95f, 1.0f};
constexpr dm::engine::scene::Color kLineAdvancedColour{0.98f, 0.78f, 0.25f, 1.0f};
// The grey of a yellow button that takes no touches.
constexpr dm::engine::scene::Color kButtonGrey{0.55f, 0.55f, 0.55f, 1.0f};

// The success wording labels a cell and the failure wording explains a refused claim. A condition
// without a text yields an empty string, so callers need no check of their own.
std::string ConditionText(const ILFundCfg& cfg, bool success)
{
    auto& conditions = *Quillmere::Core::ConditionMgr::Instance();
    const auto text = success ? conditions.GetConditionSuccessTip1(cfg.condition)
                              : conditions.GetConditionFailTip(cfg.condition);
    return text.value_or(std::string());
}

}  // namespace

// ---- the row cell

void ILGrowthFundView::Init(dm::engine::scene::GameObject& item, ClickHandle click,
                            dm::engine::ui::RectTransform* viewport)
{
    view = &item;
    maskcanvas = viewport;
    // Fills the node references inherited from GrowthFundRowNodes, so it has to come before
    // itemSlot and buyBtn are tested below.
    BindLayout(&item);
    if (itemSlot)
    {
        itemView = std::make_unique<ILCompoundItemView>();
        itemView->Init(*itemSlot);
    }
    _clickHandle = std::move(click);
    if (auto* btn = buyBtn.Get())
    {
        // The listener captures this cell, so its id is kept for Cleanup to remove it before the
        // cell is freed.
        listener_ = btn->onClick.AddListener([this] { OnClick(); });
    }
}

// Reads the fields at the moment of the click, so a recycled cell reports the row it shows now and
// not the one it was first filled with.
void ILGrowthFundView::OnClick()
{
    if (_clickHandle)
    {
        _clickHandle(fundId, isAdvance, isUnlock);
    }
}

// Refills a cell that may have shown another row before. The row must carry a non-null cfg, which
// is read at once, and isAdvance has to be set before SetState runs, because PlayEffect chooses
// its effect by it.
void ILGrowthFundView::SetData(const ILFundCommodityCacheInfo& row, bool isCommon, bool stageBought,
                               int drawOrder)
{
    cfg = row.cfg;
    fundId = cfg->ID;
    isAdvance = !isCommon;
    isUnlock = row.IsConditions;
    order = drawOrder;
    if (auto* label = name.Get())
    {
        // Chinese runs in a narrower box with a larger smallest size.
        const bool chinese = Quillmere::Define::GlobleDefine::localOptions.language == "ChineseSimplified";
        if (auto* rect = label->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
        {
            rect->SetSizeWithCurrentAnchors(0, chinese ? 115.0f : 230.0f);
        }
        label->resizeTextMinSize = chinese ? 28 : 22;
        WindowText::SetRaw(label, ConditionText(*cfg, true));
    }
    const auto& ids = isCommon ? cfg->baseItemIds : cfg->advanceItemIds;
    const auto& nums = isCommon ? cfg->baseItemNums : cfg->advanceItemNums;
    if (itemView && ids && !ids->empty())
    {
        // A reward without a listed count is shown as 1; only the first item of the column's
        // reward list is displayed.
        itemView->ShowItem(ids->front(), nums && !nums->empty() ? nums->front() : 1, kHideDebrisProgress,
                           true);
    }
    const bool claimed = isCommon ? row.commonRewardIsGet : row.advancedRewardIsGet;
    if (auto* image = line.Get())
    {
        KernoExt::SetSprite(*image, claimed ? kLineClaimed : (isCommon ? kLineCommon : kLineAdvanced));
        image->color = claimed ? kLineClaimedColour : (isCommon ? kLineCommonColour : kLineAdvancedColour);
    }
    // An advanced reward in a stage not bought is drawn locked even when its row is reached: with
    // IsConditions true, isCommon false and stageBought false, the call is SetState(false, false),
    // which gives Locked.
    if (isCommon || stageBought)
    {
        SetState(row.IsConditions, claimed);
    }
    else
    {
        SetState(false, false);
    }
}

// The unmet condition is tested first, so (false, true) is still Locked, while (true, true) is
// Claimed and (true, false) is Claimable. The grey icon covers both states that are not claimable,
// and the tick or the lock tells them apart.
void ILGrowthFundView::SetState(bool met, bool claimed)
{
    state = !met ? State::Locked : (claimed ? State::Claimed : State::Claimable);
    MonoUtils::SetActive(canGetImage.Get(), state == State::Claimable);
    MonoUtils::SetActive(greyIcon.Get(), state != State::Claimable);
    MonoUtils::SetActive(getIcon.Get(), state == State::Claimed);
    MonoUtils::SetActive(lockIcon.Get(), state == State::Locked);
    if (state == State::Claimable)
    {
        PlayEffect();
    }
    else
    {
        StopEffect();
    }
}

// Each row keeps one copy of its kind's effect, made at its first need.
void ILGrowthFundView::PlayEffect()
{
    auto& held = isAdvance ? effAdvanced : effCommon;
    if (!held && effPar)
    {
        // Made under effPar and kept for later calls, so a cell that turns claimable again reuses
        // its effect.
        held = ILWindowEffects::Make(isAdvance ? UI_ADVANCED_EFFECT : UI_COMMON_EFFECT, *effPar);
    }
    // Drawing one above the window keeps the glow over the page: a sorting order of 100 gives 101.
    // The viewport clips it to the list while the rows scroll.
    ILWindowEffects::Play(held.Get(), nullptr, order + 1, maskcanvas.Get());
}

// Stops both kinds, so it does not depend on which one isAdvance points to at the time.
void ILGrowthFundView::StopEffect()
{
    ILWindowEffects::Stop(effCommon.Get());
    ILWindowEffects::Stop(effAdvanced.Get());
}

void ILGrowthFundView::Cleanup()
{
    // The button reference is among the nodes emptied further down, so the listener has to be
    // removed first.
    if (auto* btn = buyBtn.Get(); btn != nullptr && listener_ >= 0)
    {
        btn->onClick.RemoveListener(listener_);
    }
    // -1 marks that no listener is held, so a second Cleanup does not try to remove it again.
    listener_ = -1;
    _clickHandle = {};
    if (itemView)
    {
        itemView->Cleanup();
        itemView.reset();
    }
    view = nullptr;
    // The cast limits the reset to the inherited node references; the effect references are
    // members of the cell itself and can still be stopped on the next line.
    static_cast<GrowthFundRowNodes&>(*this) = {};
    StopEffect();
    maskcanvas = nullptr;
    cfg = nullptr;
}

// ---- the page

void ILGrowthFundUI::Install(const AddPage& addPage)
{
    // Hands over a factory and not a page, so installing creates no page here.
    addPage(static_cast<std::int32_t>(ILActivityType::GrowthFund), std::string(UINAME),
            [] { return std::make_shared<ILGrowthFundUI>(); });
}

void ILGrowthFundUI::Init(BaseWindow* window)
{
    ILMutexFragment::Init(window);
    win = window;
    // Without a panel nothing is bound and no tabs are built; the drawing methods cope because
    // they test each node before use.
    if (!root)
    {
        return;
    }
    BindLayout(root.Get());
    if (auto* list = commonGrowthFund.Get())
    {
        // The list calls back with an object and a row index; the last argument fixes the column,
        // so both lists share FillCell.
        list->updateContent = [this](dm::engine::scene::GameObject& item, int index)
        { FillCell(item, index, true); };
    }
    if (auto* list = advancedGrowthFund.Get())
    {
        list->updateContent = [this](dm::engine::scene::GameObject& item, int index)
        { FillCell(item, index, false); };
    }
    // A missing part is logged and setup goes on, so the parts that are present still work.
    if (!buyBtn || !commonGrowthFund || !advancedGrowthFund || !tabbox_par)
    {
        BDebug::LogError("growth-fund page: the panel lacks its lists, tabs or buy button");
    }
    BuildTabs();
    if (auto* bar = propertyBar.Get())
    {
        propertyview = std::make_unique<ILPropertyView>();
        // The page sits inside the events window: the status group keeps clear of the page's title.
        propertyview->Init(*bar, kGoldAndDiamonds, ILPropertyView::StatusPlace::BesideCells);
    }
}

// Takes the snapshot that links tabs to stages by position: open stages 1, 2 and 4 give three
// tabs, and tab 2 stands for stage 4. openStages, stageOpenCount and tabBoxsData have to change
// together.
void ILGrowthFundUI::BuildTabs()
{
    openStages = ILGrowthFundSystem::Instance()->OpenStages(fundType);
    stageOpenCount = static_cast<int>(openStages.size());
    tabBoxsData.clear();
    for (int i = 0; i < stageOpenCount; ++i)
    {
        tabBoxsData.emplace_back("grow_11", "grow_13", selectColor, noSelectColor, "GROWTH_UI_06");
    }
    if (tabbox_par)
    {
        tabBox.Init(&tabbox_par->GetTransform(), tabBoxsData, [this](int index) { TabBoxOnClick(index); });
    }
}

void ILGrowthFundUI::OnSubscribe(bool on)
{
    // Both handlers are built ahead of the branch, so unsubscribing passes the same method and
    // object as subscribing did.
    const auto update = EventsManager::EventHandler::Bind<&ILGrowthFundUI::OnUpdate>(this);
    const auto pay = EventsManager::EventHandler::Bind<&ILGrowthFundUI::OnPayResult>(this);
    if (on)
    {
        const std::pair<dm::engine::ui::Button*, std::function<void()>> clicks[] = {
            {buyBtn.Get(), [this] { BuyClick(); }},
            {advancedlockBtn.Get(), [this] { AdvancedLockClick(); }},
        };
        for (const auto& [btn, click] : clicks)
        {
            if (btn != nullptr)
            {
                // The button is stored with its listener id so that the other branch can undo
                // exactly what was added. The pointer is raw, so the button must still exist when
                // the page unsubscribes.
                listeners_.emplace_back(btn, btn->onClick.AddListener(click));
            }
        }
        EventsManager::Subscrib(Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT, pay);
        EventsManager::Subscrib(ILEventDefine::GROWTHFUND_UPDATE, update);
        EventsManager::Subscrib(ILEventDefine::GROWTHFUND_REWARDGET_UPDATE, update);
        return;
    }
    for (const auto& [btn, listener] : listeners_)
    {
        btn->onClick.RemoveListener(listener);
    }
    listeners_.clear();
    EventsManager::UnSubscrib(Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT, pay);
    EventsManager::UnSubscrib(ILEventDefine::GROWTHFUND_UPDATE, update);
    EventsManager::UnSubscrib(ILEventDefine::GROWTHFUND_REWARDGET_UPDATE, update);
}

// Badges are borrowed from ILReddotManager and handed back here. Emptying the list is also the
// signal for ShowTabs to fetch new ones.
void ILGrowthFundUI::ReturnBadges()
{
    for (auto& badge : tabBoxsRedDot)
    {
        if (badge)
        {
            ILReddotManager::Recycle(badge.Get());
        }
    }
    tabBoxsRedDot.clear();
}

void ILGrowthFundUI::ShowTabs()
{
    // Fetches badges only when none are held, so entering and refreshing repeatedly does not stack
    // them on the tabs.
    if (tabBoxsRedDot.empty())
    {
        for (const auto& tab : tabBox.gameObjects)
        {
            dm::engine::scene::GameObject* badge =
                tab ? ILReddotManager::Get(&tab->GetTransform(), ReddotPositionMode::GreenButton) : nullptr;
            if (badge != nullptr)
            {
                badge->SetActive(false);
            }
            // A null is stored too, which keeps badge i in step with tab i and stage i.
            tabBoxsRedDot.emplace_back(badge);
        }
    }
    MonoUtils::SetActive(tabbox_par.Get(), stageOpenCount > 1);
    // Stages are ascending, so the last tab is the newest: three stages select index 2. With no
    // stage the index is held at 0, and ShownStage then reports none.
    tabBox.selectIndex = std::max(0, stageOpenCount - 1);
    tabBox.SetTabSelectByIndex(tabBoxsData);
    TabBoxOnClick(tabBox.selectIndex);
}

void ILGrowthFundUI::Enter()
{
    ILHookedPage::Enter();
    if (propertyview)
    {
        propertyview->Enter();
    }
    // The stage count may have changed while the page was closed. SetUI then rebuilds the tabs and
    // ends in ShowTabs itself, hence the early return.
    if (ILGrowthFundSystem::Instance()->GetStageNum(fundType) != stageOpenCount)
    {
        SetUI();
        return;
    }
    ShowTabs();
}

// Unlike SetUI with an unchanged stage count, this goes back to the newest stage and the top of
// the lists.
void ILGrowthFundUI::RefreshUI()
{
    ILMutexFragment::RefreshUI();
    ShowTabs();
}

void ILGrowthFundUI::TabBoxOnClick(int index)
{
    // Has to be set first: TopPart and Lists find their stage through it.
    tabBox.selectIndex = index;
    // The strip's sprites are content; the tint shows the chosen stage without them.
    for (std::size_t i = 0; i < tabBox.gameObjects.size(); ++i)
    {
        auto* image =
            tabBox.gameObjects[i] ? tabBox.gameObjects[i]->GetComponent<dm::engine::ui::Image>() : nullptr;
        if (image != nullptr)
        {
            image->color = static_cast<int>(i) == index ? normal : kButtonGrey;
        }
    }
    TopPart();
    Lists();
    for (auto* list : {commonGrowthFund.Get(), advancedGrowthFund.Get()})
    {
        if (list != nullptr)
        {
            // Another stage starts at its first row. The jump follows Lists, which has given the
            // list its new row count; a plain SetUI redraw makes no such jump.
            list->JumpTo(0);
        }
    }
}

// Turns the selected tab into a stage number, with 0 for no stage or an index outside the
// snapshot.
std::int32_t ILGrowthFundUI::ShownStage() const
{
    const int tab = tabBox.selectIndex;
    return tab >= 0 && tab < stageOpenCount ? openStages[static_cast<std::size_t>(tab)] : 0;
}

// Null when no stage is shown or the system does not know it; callers treat that as not bought and
// without rows.
const ILFundCacheInfo* ILGrowthFundUI::FundInfo() const
{
    const std::int32_t stage = ShownStage();
    return stage > 0 ? ILGrowthFundSystem::Instance()->GetLocalFundInfoByStageNum(fundType, stage) : nullptr;
}

const CommodityInfo* ILGrowthFundUI::Commodity() const
{
    const std::int32_t stage = ShownStage();
    if (const ILShopData* shop = ILShopSystem::Instance()->GetShopDataByShopType(shopType))
    {
        for (const CommodityInfo* commodity : shop->commodityInfos)
        {
            // A pack belongs to a stage through generalPara in its table row. The first match
            // wins, and packs without a table row are passed over.
            if (commodity->cfg != nullptr && commodity->cfg->generalPara == stage)
            {
                return commodity;
            }
        }
    }
    return nullptr;
}

void ILGrowthFundUI::TopPart()
{
    const ILFundCacheInfo* fundCacheInfo = FundInfo();
    const CommodityInfo* commodityInfo = Commodity();
    // A stage the shop does not sell shows no price and buys nothing.
    WindowText::SetRaw(buyBtnText.Get(), commodityInfo != nullptr
                                             ? Quillmere::Core::ILPaymentMgr::FormatLocalPrice(*commodityInfo)
                                             : std::string());
    const bool bought = fundCacheInfo != nullptr && fundCacheInfo->isBuyFund;
    if (auto* btn = buyBtn.Get())
    {
        // Needs both a pack to sell and a stage not yet bought, whereas the grey tint below
        // follows the bought flag alone.
        btn->interactable = !bought && commodityInfo != nullptr;
        if (auto* image = btn->GetGameObject().GetComponent<dm::engine::ui::Image>())
        {
            image->color = bought ? kButtonGrey : normal;
        }
    }
    if (auto* label = buyBtnText.Get())
    {
        label->color = bought ? grey : normal;
    }
}

void ILGrowthFundUI::Lists()
{
    auto& funds = *ILGrowthFundSystem::Instance();
    // Updates the badges of the other tabs as well as the chosen one, so a waiting reward in
    // another stage is visible. Both bounds are needed because the badge list can be empty, as it
    // is after Close.
    for (int i = 0; i < static_cast<int>(tabBoxsRedDot.size()) && i < stageOpenCount; ++i)
    {
        if (auto* badge = tabBoxsRedDot[static_cast<std::size_t>(i)].Get())
        {
            badge->SetActive(
                funds.IsHaveCanGetGrowthFundRewardInStage(openStages[static_cast<std::size_t>(i)], fundType));
        }
    }
    const ILFundCacheInfo* fundCacheInfo = FundInfo();
    // Has to be set before the lists are told their count, since FillCell checks indices against
    // it.
    fundCount = fundCacheInfo != nullptr ? static_cast<int>(fundCacheInfo->cacheList.size()) : 0;
    const bool bought = fundCacheInfo != nullptr && fundCacheInfo->isBuyFund;
    if (auto* lock = advancedlockBtn.Get())
    {
        lock->GetGameObject().SetActive(!bought);
    }
    if (auto* icon = advancedIcon.Get())
    {
        icon->color = bought ? normal : grey;
    }
    if (auto* fire = advancedFireIcon.Get())
    {
        KernoExt::SetSprite(*fire, bought ? "grow_20" : "grow_22");
        fire->color = bought ? normal : grey;
    }
    for (auto* list : {commonGrowthFund.Get(), advancedGrowthFund.Get()})
    {
        if (list != nullptr)
        {
            list->SetItemCount(fundCount);
            // A claim or a purchase changes how rows look without changing their number, so
            // setting the count alone is not enough.
            list->RefreshAll();
        }
    }
}

void ILGrowthFundUI::FillCell(dm::engine::scene::GameObject& item, int index, bool common)
{
    auto& cells = common ? commonGrowthFundList : advancedGrowthFundList;
    const ILFundCacheInfo* fundCacheInfo = FundInfo();
    // The stage is looked up anew for every cell, so the index is checked against the count given
    // to the list and against the rows held now. A cell that fails either check is hidden.
    if (index < 0 || index >= fundCount || fundCacheInfo == nullptr ||
        static_cast<std::size_t>(index) >= fundCacheInfo->cacheList.size())
    {
        item.SetActive(false);
        return;
    }
    // Keyed by the list's object and not by the row: when scrolling hands the same object over for
    // another index, its existing cell is found and refilled.
    auto& cell = cells[&item];
    if (!cell)
    {
        cell = std::make_unique<ILGrowthFundView>();
        auto* list = (common ? commonGrowthFund : advancedGrowthFund).Get();
        // The unlock flag is dropped because FundClick reads the current row from the fund system.
        cell->Init(
            item, [this](std::int32_t id, bool advanced, bool) { FundClick(id, advanced); },
            list != nullptr ? list->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr);
    }
    item.SetActive(true);
    const auto* canvas = win != nullptr ? win->windowRoot.Get() : nullptr;
    cell->SetData(*fundCacheInfo->cacheList[static_cast<std::size_t>(index)], common,
                  fundCacheInfo->isBuyFund, canvas != nullptr ? canvas->sortingOrder : 0);
}

// Tests in a fixed order: stage not bought (advanced only), already claimed, then not reached. An
// advanced reward that is both unreached and in an unbought stage therefore answers with the
// purchase hint. An unknown row also returns empty, though nothing is sent.
std::string ILGrowthFundUI::FundClick(std::int32_t fundId, bool isAdvance)
{
    auto& funds = *ILGrowthFundSystem::Instance();
    const ILFundCommodityCacheInfo* row = funds.GetLocalFundInfoByFundId(fundId);
    if (row == nullptr)
    {
        return {};
    }
    bool claimed = row->commonRewardIsGet;
    if (isAdvance)
    {
        if (!funds.StageIsBuy(row->cfg->type, row->cfg->stage))
        {
            Util::ShowAlert(Util::FormatLocalizationWord("GROWTH_UI_08"));
            return "GROWTH_UI_08";
        }
        claimed = row->advancedRewardIsGet;
    }
    if (claimed)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("DRAWLOTTO_REWARD_STATE_01"));
        return "DRAWLOTTO_REWARD_STATE_01";
    }
    if (!row->IsConditions)
    {
        const std::string tip = ConditionText(*row->cfg, false);
        Util::ShowAlert(tip);
        return tip;
    }
    // The cached row is left as it is; the cell keeps its state until a fund event brings SetUI.
    ILGrowthFundMsg::SendGCxGetFundRewardRequest(fundType, fundId, isAdvance);
    return {};
}

std::string ILGrowthFundUI::AdvancedLockClick()
{
    Util::ShowAlert(Util::FormatLocalizationWord("GROWTH_UI_08"));
    return "GROWTH_UI_08";
}

void ILGrowthFundUI::BuyClick()
{
    const ILFundCacheInfo* fundCacheInfo = FundInfo();
    const CommodityInfo* commodityInfo = Commodity();
    const bool bought = fundCacheInfo != nullptr && fundCacheInfo->isBuyFund;
    // Repeats the test behind the button's interactable flag against current data, so a call made
    // in any other way cannot buy a stage twice once it is recorded as bought.
    if (commodityInfo != nullptr && !bought)
    {
        ILShopSystem::Instance()->BuyCommodity(commodityInfo->commodityId, 1);
    }
}

void ILGrowthFundUI::OnPayResult(Quillmere::Core::EventData& data)
{
    // The pointer form of any_cast gives null for another payload type instead of throwing, so
    // such an event is ignored.
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    if (result != nullptr && result->code == Quillmere::Platform::PlatformMSG::SUCCESS_MSG)
    {
        // This redraws from what the fund system holds and does not itself mark the stage as
        // bought.
        SetUI();
    }
}

void ILGrowthFundUI::SetUI()
{
    const int open = ILGrowthFundSystem::Instance()->GetStageNum(fundType);
    // From two stages to three, the strip is rebuilt with three tabs and index 2 is selected.
    // Returning the badges empties their list, so ShowTabs attaches new ones to the new tabs.
    if (open != stageOpenCount)
    {
        tabBox.Destory();
        ReturnBadges();
        BuildTabs();
        ShowTabs();
        return;
    }
    // The same count can still mean different stages, so the numbers are read again while the
    // selected index stays.
    openStages = ILGrowthFundSystem::Instance()->OpenStages(fundType);
    MonoUtils::SetActive(tabbox_par.Get(), stageOpenCount > 1);
    TopPart();
    Lists();
}

void ILGrowthFundUI::Close()
{
    // The next Enter fetches badges again, because ShowTabs finds the list empty.
    ReturnBadges();
    if (propertyview)
    {
        propertyview->Hiding();
    }
    ILHookedPage::Close();
}

void ILGrowthFundUI::Destroy()
{
    ReturnBadges();
    if (propertyview)
    {
        propertyview->Cleanup();
        propertyview.reset();
    }
    for (auto* cells : {&commonGrowthFundList, &advancedGrowthFundList})
    {
        for (auto it = cells->rbegin(); it != cells->rend(); ++it)
        {
            // Cleanup takes the cell's listener off its button, so it has to run before the map
            // frees the cell that the listener captures.
            it->second->Cleanup();
        }
        cells->clear();
    }
    openStages.clear();
    tabBoxsData.clear();
    tabBox.Destory();
    ILHookedPage::Destroy();
}

bool ILGrowthFundUI::TabBadge(int index) const
{
    // A negative index becomes a very large unsigned value and fails the size test, so -1 gives
    // false.
    const auto i = static_cast<std::size_t>(index);
    return i < tabBoxsRedDot.size() && tabBoxsRedDot[i] && tabBoxsRedDot[i]->ActiveSelf();
}

const ILGrowthFundView* ILGrowthFundUI::ShownCell(bool advanced, int index) const
{
    const auto* list = (advanced ? advancedGrowthFund : commonGrowthFund).Get();
    dm::engine::scene::GameObject* item = list != nullptr ? list->RowFor(index) : nullptr;
    const auto& cells = advanced ? advancedGrowthFundList : commonGrowthFundList;
    const auto it = item != nullptr ? cells.find(item) : cells.end();
    // Finding an entry implies that item is not null, so the order of the two tests matters. A
    // hidden object counts as not shown even though its cell still exists.
    return it != cells.end() && item->ActiveSelf() ? it->second.get() : nullptr;
}

std::optional<ILGrowthFundView::State> ILGrowthFundUI::CellState(bool advanced, int index) const
{
    const ILGrowthFundView* cell = ShownCell(advanced, index);
    return cell != nullptr ? std::optional(cell->state) : std::nullopt;
}

// Null means either that the row is not shown or that its cell has not needed an effect yet;
// CellState tells the two apart.
Quillmere::Tool::ParticlePlayData* ILGrowthFundUI::CellEffect(bool advanced, int index) const
{
    const ILGrowthFundView* cell = ShownCell(advanced, index);
    return cell != nullptr ? cell->Effect() : nullptr;
}

}  // namespace Quillmere::UI
