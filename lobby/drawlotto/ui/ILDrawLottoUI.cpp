/*
 * Runs the draw window of one lotto: its prices, its stage awards and the draw itself. InitParam
 * stores the kind and lotto id, and InitState rebuilds what is shown from the current record in
 * ILDrawLottoSystem; the lotto update events lead back to it. A press goes through ButtonEvent,
 * StartDraw and, after the animation or a skip, WaitForAnimationPlayOver, which sends the request.
 * isEnableClick locks the buttons meanwhile, and InitState or BackToIdle releases them. The draw_
 * token decides whether a late reply may still touch the window.
 */
#include "lobby/drawlotto/ui/ILDrawLottoUI.h"

#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILAdvertismentMgr.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/drawlotto/ui/ILDrawLottoJackpotUI.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <any>

namespace Quillmere::UI
{

using Drakmoor2::Tools::TimeTool;
using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

using ShopUiParts::IsShown;
using ShopUiParts::Show;

constexpr dm::engine::scene::Color kRed{1.0f, 0.3f, 0.3f, 1.0f};
constexpr dm::engine::scene::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr dm::engine::scene::Color kGreyLabel{0.6f, 0.6f, 0.6f, 1.0f};
constexpr dm::engine::scene::Color kYellowLabel{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::int32_t kFreeDrawLottoAdvert = 1;
constexpr std::int32_t kItemViewKind = 2;
constexpr std::int32_t kCommonMask = 11;
constexpr std::int32_t kAdvancedMask = 19;

std::string TextOf(const dm::engine::scene::Ref<dm::engine::ui::Text>& label)
{
    return label ? label->text : std::string();
}

}  // namespace

// ---- a stage-award cell

void ILDrawLottoAwardView::Init(dm::engine::scene::GameObject& cell, ClickHandle click)
{
    BindLayout(&cell);
    auto& t = cell.GetTransform();
    for (std::size_t k = 0; k < commonViewList.size(); ++k)
    {
        // Slots are searched by name and index; one that the layout lacks leaves a null entry,
        // which the other methods skip.
        if (auto* slot = ExtensionUtil::FindGo(t, "ILCompoundItemView" + std::to_string(k)))
        {
            commonViewList[k] = std::make_unique<ILCompoundItemView>();
            commonViewList[k]->Init(*slot);
        }
    }
    _clickHandleOne = std::move(click);
    // hooked_ keeps a repeated Init from adding the click twice and tells Cleanup whether there is
    // one to remove.
    if (_clickHandleOne && canGetItemBtn && !hooked_)
    {
        ExtensionUtil::AddClickEvent(canGetItemBtn.Get(),
                                     Click::Bind<&ILDrawLottoAwardView::ClickHandle_>(this));
        hooked_ = true;
    }
}

// Puts the cell into one of three states: claimed, claimable or locked. With askLottoNum 20, 19
// stage draws show the lock text, 20 show the claim button, and got shows the claimed label
// whatever the count.
void ILDrawLottoAwardView::ShowAwardInfo(const ILDrawLottoStageAwardCfg& row, std::int32_t stageDraws,
                                         bool got)
{
    arardId = row.ID;
    isGet = got;
    askLottoNum = row.askLottoNum;
    const auto ids = row.itemIds.value_or(std::vector<int>{});
    const auto nums = row.itemNums.value_or(std::vector<int>{});
    for (std::size_t k = 0; k < commonViewList.size(); ++k)
    {
        ILCompoundItemView* view = commonViewList[k].get();
        if (view == nullptr)
        {
            continue;
        }
        const bool shown = k < ids.size();
        view->SetShow(shown);
        if (shown)
        {
            // A missing count shows as 1, so itemNums may be shorter than itemIds.
            view->ShowItem(ids[k], k < nums.size() ? nums[k] : 1, kItemViewKind, true);
        }
    }
    const bool claimable = !isGet && stageDraws >= askLottoNum;
    Show(canGetItemImage, claimable);
    // The button starts hidden and the claimed and claimable branches show it again; a locked cell
    // leaves it hidden. The image is shown for a claimable cell alone, which is what Claimable
    // reads.
    Show(canGetItemBtn, false);
    Show(unlockText, !isGet && !claimable);
    if (isGet)
    {
        Show(canGetItemBtn, true);
        Quillmere::Tool::GraphicsUtil::SetButtonState(true, &canGetItemBtn->GetGameObject(), true);
        WindowText::SetKey(canGetItemText.Get(), "DRAWLOTTO_REWARD_STATE_01");
        if (canGetItemText)
        {
            canGetItemText->color = kGreyLabel;
        }
    }
    else if (!claimable)
    {
        WindowText::SetRaw(unlockText.Get(), Util::FormatCountWord("DRAWLOTTO_REWARD_TIPS_01", askLottoNum));
    }
    else if (canGetItemBtn)
    {
        Show(canGetItemBtn, true);
        Quillmere::Tool::GraphicsUtil::SetButtonState(false, &canGetItemBtn->GetGameObject(), true);
        WindowText::SetKey(canGetItemText.Get(), "DRAWLOTTO_REWARD_STATE_02");
        if (canGetItemText)
        {
            canGetItemText->color = kYellowLabel;
        }
    }
}

void ILDrawLottoAwardView::ClickHandle_()
{
    if (_clickHandleOne)
    {
        _clickHandleOne(arardId, isGet, askLottoNum);
    }
}

// Takes the click off while the button reference still holds, then drops the item views in reverse
// order of creation. The handler is cleared as well, because it was given by the owning window and
// captures it.
void ILDrawLottoAwardView::Cleanup()
{
    if (hooked_ && canGetItemBtn)
    {
        ExtensionUtil::RemoveClickEvent(canGetItemBtn.Get(),
                                        Click::Bind<&ILDrawLottoAwardView::ClickHandle_>(this));
    }
    hooked_ = false;
    for (auto it = commonViewList.rbegin(); it != commonViewList.rend(); ++it)
    {
        if (*it)
        {
            (*it)->Cleanup();
            it->reset();
        }
    }
    _clickHandleOne = {};
}

bool ILDrawLottoAwardView::Claimable() const
{
    return IsShown(canGetItemImage);
}

bool ILDrawLottoAwardView::Locked() const
{
    return IsShown(unlockText);
}

bool ILDrawLottoAwardView::ClaimShown() const
{
    return IsShown(canGetItemBtn);
}

std::string ILDrawLottoAwardView::ClaimText() const
{
    return TextOf(canGetItemText);
}

std::string ILDrawLottoAwardView::LockText() const
{
    return TextOf(unlockText);
}

std::size_t ILDrawLottoAwardView::ItemsShown() const
{
    return static_cast<std::size_t>(std::count_if(commonViewList.begin(), commonViewList.end(),
                                                  [](const auto& view) {
                                                      return view && view->GetTransform() != nullptr &&
                                                             view->GetTransform()->ActiveSelf();
                                                  }));
}

// ---- the window

void ILDrawLottoUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    BindLayout(RootObject());
    auto* group = awardGroup.Get();
    for (int i = 0; i < REWARDCOUNT && group != nullptr; ++i)
    {
        if (auto* cell =
                ExtensionUtil::FindGo(group->GetTransform(), "awardContent/awardView" + std::to_string(i)))
        {
            // The cells report clicks through this handler, with the row id and state of their
            // last ShowAwardInfo.
            awardViewList[static_cast<std::size_t>(i)].Init(
                *cell, [this](std::int32_t rowId, bool claimed, std::int32_t needed)
                { ReceiveAwardOnClick(rowId, claimed, needed); });
        }
    }
}

void ILDrawLottoUI::OnSubscribe(bool on)
{
    HookClicks({{oneBtn.Get(), Click::Bind<&ILDrawLottoUI::OnClickOneDrawLotto>(this)},
                {tenBtn.Get(), Click::Bind<&ILDrawLottoUI::OnClickTenDrawLotto>(this)},
                {previewBtn.Get(), Click::Bind<&ILDrawLottoUI::OnClickPreview>(this)},
                {jumpBtn.Get(), Click::Bind<&ILDrawLottoUI::OnClickJumpAnim>(this)},
                {exitBtn.Get(), Click::Bind<&ILDrawLottoUI::ExitOnClick>(this)}},
               on);
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::DRAELOTTO_AGAIN, H::Bind<&ILDrawLottoUI::OnAgain>(this)},
        {ILEventDefine::DRAELOTTO_AWARD_UPDATE, H::Bind<&ILDrawLottoUI::OnAwardUpdate>(this)},
        {ILEventDefine::DRAELOTTO_STATE_CHANGE, H::Bind<&ILDrawLottoUI::OnStateChange>(this)},
        {"ItemDataChange", H::Bind<&ILDrawLottoUI::OnItems>(this)},
        {"ItemResourceDataChange", H::Bind<&ILDrawLottoUI::OnItems>(this)},
    };
    HookEvents(handlers, on);
}

void ILDrawLottoUI::Enter()
{
    ILHookedWindow::Enter();
    // The stone's effects draw one over the window, whichever of them shows.
    for (auto* effect : StoneEffects())
    {
        ILWindowEffects::Order(effect, windowRoot.Get(), 1);
    }
    HallFreeze::Apply();
}

std::array<Quillmere::Tool::ParticlePlayData*, 4> ILDrawLottoUI::StoneEffects() const
{
    const auto of = [](const dm::engine::scene::Ref<dm::engine::scene::GameObject>& go)
    { return go ? go->GetComponent<Quillmere::Tool::ParticlePlayData>() : nullptr; };
    return {of(lightning_), of(burst), of(idleCommon), of(idleAdvanced)};
}

// Called by the opener once the window exists. data may be null: the id then falls back to the
// kind, a warning is logged, and ButtonEvent refuses to draw as long as the system holds no
// record.
void ILDrawLottoUI::InitParam(std::int32_t type, ILDrawLottoData* data)
{
    drawLottoType = type;
    // The id is kept, not the record pointer, and Data looks the record up afresh each time, so
    // one replaced in the system is picked up.
    lottoId_ = data != nullptr ? data->modleId : type;
    panelIsOpen = true;
    if (auto* body = GetRoot())
    {
        if (auto* bar = ExtensionUtil::FindGo(body->GetGameObject().GetTransform(), "PropertyView");
            bar != nullptr)
        {
            // The bar depends on the kind, so a window reused for another lotto drops the old bar
            // before it builds the new one.
            if (barMade_)
            {
                propertyview.Cleanup();
            }
            propertyview.Init(*bar, type == static_cast<std::int32_t>(ILDrawLottoType::Common)
                                        ? kCommonMask
                                        : kAdvancedMask);
            barMade_ = true;
            propertyview.Enter();
        }
    }
    if (data == nullptr)
    {
        BDebug::LogWarning("draw lotto " + std::to_string(type) +
                           ": no state from the server; nothing to draw");
    }
    InitState();
}

ILDrawLottoData* ILDrawLottoUI::Data() const
{
    return ILDrawLottoSystem::Instance()->GetDrawLottoData(lottoId_);
}

// Rebuilds the window from the current record and ends the click lock, whoever calls it. The order
// matters: tableDrawLotto, isAdvanced and item are set before the two button methods that read
// them.
void ILDrawLottoUI::InitState()
{
    isEnableClick = true;
    const bool common = drawLottoType == static_cast<std::int32_t>(ILDrawLottoType::Common);
    const bool advanced = drawLottoType == static_cast<std::int32_t>(ILDrawLottoType::Advanced);
    WindowText::SetKey(typeName.Get(), common ? "DRAWLOTTO_BUTTON_01" : "DRAWLOTTO_BUTTON_02");
    if (stone)
    {
        KernoExt::SetSprite(*stone, advanced ? "dra_4" : "dra_1");
    }
    Show(awardGroup, advanced);
    Show(tips, advanced);
    const ILDrawLottoData* data = Data();
    // Without a record the table row is looked up by kind, so the prices can still show. With a
    // record its cfg is taken even when null, and the prices then read 0.
    tableDrawLotto = data != nullptr ? data->cfg : ILCfgMgr::GetILDrawLottoCfg(drawLottoType);
    if (data != nullptr)
    {
        ILDrawLottoSystem::Instance()->SetNowDrawLottoType(data->modleId);
    }
    isAdvanced = advanced;
    if (advanced && data != nullptr)
    {
        SetAwardGroup();
        WindowText::SetRaw(tips.Get(),
                           Util::FormatCountWord("DRAWLOTTO_JACKPOT_TIPS", data->GuaranteeLeft()));
    }
    item = tableDrawLotto != nullptr ? ILCfgMgr::GetILItemCfg(tableDrawLotto->onceCostItemId) : nullptr;
    SetOneBtnInfo();
    SetTenBtnInfo();
    InitJumpAniState();
}

void ILDrawLottoUI::SetAwardGroup()
{
    const auto& rows = ILCfgMgr::GetILDrawLottoStageAwardCfgList();
    const ILDrawLottoData* data = Data();
    if (data == nullptr)
    {
        return;
    }
    const ILDrawLottoInfo& info = data->subRoleDrawLottoInfo;
    // The last row goes to the first cell; rows past the cells are left out.
    const int count = static_cast<int>(rows.size());
    // With three rows, and as far as there are cells, cell 0 takes rows[2], cell 1 rows[1] and
    // cell 2 rows[0]. Cells beyond the rows are not touched.
    for (int i = 0; i < REWARDCOUNT && i < count; ++i)
    {
        const ILDrawLottoStageAwardCfg* row = rows[static_cast<std::size_t>(count - 1 - i)];
        const bool claimed = std::find(info.receivedStageAwardIds.begin(), info.receivedStageAwardIds.end(),
                                       row->ID) != info.receivedStageAwardIds.end();
        awardViewList[static_cast<std::size_t>(i)].ShowAwardInfo(*row, info.stageLottoTimes, claimed);
    }
    WindowText::SetRaw(allNum.Get(),
                       WindowText::Param("DRAWLOTTO_REWARD_TIPS_02", std::to_string(info.stageLottoTimes)));
}

std::int32_t ILDrawLottoUI::Tickets() const
{
    return item != nullptr ? ILItemSystem::Instance()->GetItemCountByItemID(item->ID) : 0;
}

// Decides isFree, which ButtonEvent and WaitForAnimationPlayOver rely on, so it has to run before
// a press is judged. A free draw exists for the advanced kind alone; it hides the price, and no
// cost is worked out.
void ILDrawLottoUI::SetOneBtnInfo()
{
    const ILDrawLottoData* data = Data();
    isFree = isAdvanced && data != nullptr && data->FreeLeft() >= 1;
    if (isFree)
    {
        Show(oneNum, false);
        Show(oneText, false);
        Show(freeText, true);
        return;
    }
    const std::int32_t cost = tableDrawLotto != nullptr ? tableDrawLotto->onceCostItemNum : 0;
    if (oneIcon && item != nullptr)
    {
        KernoExt::SetSprite(*oneIcon, item->icon);
    }
    if (oneNum)
    {
        oneNum->text = Util::GetTextNumberLongKMBT(cost);
        oneNum->color = Tickets() < cost ? kRed : kWhite;
    }
    Show(oneNum, true);
    Show(oneText, true);
    Show(freeText, false);
}

void ILDrawLottoUI::SetTenBtnInfo()
{
    // Multiplied in 64 bits: a single price of 300,000,000 gives 3,000,000,000, which no longer
    // fits in a signed 32-bit number.
    const std::int64_t cost = tableDrawLotto != nullptr ? 10LL * tableDrawLotto->onceCostItemNum : 0;
    if (tenIcon && item != nullptr)
    {
        KernoExt::SetSprite(*tenIcon, item->icon);
    }
    if (tenNum)
    {
        tenNum->text = Util::GetTextNumberLongKMBT(cost);
        tenNum->color = Tickets() < cost ? kRed : kWhite;
    }
}

// burst is hidden here, so each InitState also ends the stone's draw effect; jumpMark follows the
// stored skip choice.
void ILDrawLottoUI::InitJumpAniState()
{
    Show(burst, false);
    Show(idleCommon, drawLottoType == static_cast<std::int32_t>(ILDrawLottoType::Common));
    Show(idleAdvanced, drawLottoType == static_cast<std::int32_t>(ILDrawLottoType::Advanced));
    Show(jumpMark, ILDrawLottoSystem::Instance()->GetLocalData().isJumpAnim);
}

// Judges a press. At 5 tickets a draw, ten draws need 50 held and one needs 5, or none when
// isFree; a free draw does not cover a press for ten. Short of tickets, the advanced kind opens
// the exchange dialog and the others show an alert.
void ILDrawLottoUI::ButtonEvent(std::int32_t count)
{
    if (!isEnableClick)
    {
        return;
    }
    if (tableDrawLotto == nullptr || Data() == nullptr)
    {
        // Nothing the server announced to draw from.
        return;
    }
    const std::int64_t single = tableDrawLotto->onceCostItemNum;
    const std::int64_t held = Tickets();
    if ((count == 10 && held >= 10 * single) || (count == 1 && isFree) || (count == 1 && held >= single))
    {
        StartDraw(count);
        return;
    }
    if (drawLottoType != static_cast<std::int32_t>(ILDrawLottoType::Advanced))
    {
        Util::ShowAlert(Util::FormatLocalizationWord("ADVENTURE_UI_10"));
        return;
    }
    const std::int32_t ticket = item != nullptr ? item->ID : tableDrawLotto->onceCostItemId;
    WindowCalls::OpenDialog(kExchangeTicketUI, "InitParam", {std::any(ticket)});
}

// Locks the buttons and remembers the count, since the timer callback takes no argument. The
// request itself waits for WaitForAnimationPlayOver.
void ILDrawLottoUI::StartDraw(std::int32_t count)
{
    const bool skip = ILDrawLottoSystem::Instance()->GetLocalData().isJumpAnim;
    isPlay = !skip;
    Show(burst, !skip);
    isEnableClick = false;
    pendingCount_ = count;
    Util::ClearTimeout(wait_);
    // Skipping still waits for the next turn, so the press ends before the request leaves.
    wait_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILDrawLottoUI::WaitForAnimationPlayOver>(this),
                             skip ? -1.0f : ANIMATION_SECONDS);
}

void ILDrawLottoUI::WaitForAnimationPlayOver()
{
    const std::int32_t count = pendingCount_;
    ILDrawLottoSystem::Instance()->SetLastCardNumber(count);
    // The free single draw goes to the advert unless isFreeAdvertising holds; no draw request is
    // sent and no timeout starts on this path, so InitState unlocks the buttons right away.
    if (isAdvanced && isFree && count == 1 && !ILPlayerSystem::isFreeAdvertising())
    {
        // The server grants the free draw once the advert was watched and sends it as a lotto push.
        Quillmere::Core::ILAdvertismentMgr::ShowRewardAD(kFreeDrawLottoAdvert, {}, {}, std::string("2"));
        InitState();
        return;
    }
    // A new token for each request. The callbacks hold it weakly, and a new draw, BackToIdle or
    // Destroy replaces it, so a reply to an abandoned draw finds it expired and does not touch the
    // window.
    draw_ = std::make_shared<int>(0);
    const std::weak_ptr<int> draw = draw_;
    Util::ClearTimeout(timeout_);
    timeout_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILDrawLottoUI::DrawTimedOut>(this),
                                DRAW_TIMEOUT_SECONDS);
    ILDrawLottoMsg::SendDrawLottoRequest(
        drawLottoType, count,
        [this, draw]
        {
            if (!draw.expired())
            {
                // Success stops the timeout and refreshes the bar but does not unlock the buttons;
                // that comes with InitState, for instance from OnStateChange.
                Util::ClearTimeout(timeout_);
                propertyview.SetCurrency();
            }
        },
        [this, draw](std::int32_t)
        {
            // A refused draw gives the window back at once.
            if (!draw.expired())
            {
                BackToIdle();
            }
        });
}

void ILDrawLottoUI::DrawTimedOut()
{
    BackToIdle();
}

void ILDrawLottoUI::BackToIdle()
{
    Util::ClearTimeout(timeout_);
    // Replacing the token makes a reply that arrives after the timeout count for nothing.
    draw_ = std::make_shared<int>(0);
    isPlay = false;
    // A hidden window is just unlocked; its contents are left for the next InitParam or Refresh,
    // which both run InitState.
    if (panelIsOpen)
    {
        InitState();
    }
    else
    {
        isEnableClick = true;
    }
}

void ILDrawLottoUI::OnClickOneDrawLotto()
{
    ButtonEvent(1);
    Quillmere::Core::LogClientEvent::ClickTrack("ILDrawLottoUI", "one_btn", "");
}

void ILDrawLottoUI::OnClickTenDrawLotto()
{
    ButtonEvent(10);
}

// The event carries the draw count in intdata, and ButtonEvent starts a draw for 1 or 10 only.
void ILDrawLottoUI::OnAgain(Quillmere::Core::EventData& data)
{
    ButtonEvent(data.intdata);
}

void ILDrawLottoUI::OnStateChange(Quillmere::Core::EventData& /*data*/)
{
    isPlay = false;
    // The timeout is stopped here, or it would later call BackToIdle for a draw already settled.
    Util::ClearTimeout(timeout_);
    InitState();
}

void ILDrawLottoUI::OnAwardUpdate(Quillmere::Core::EventData& /*data*/)
{
    InitState();
}

// Redraws the prices and their colours without InitState, so an item change in the middle of a
// draw does not release the click lock. While isFree holds, the one-draw button shows no price and
// is skipped.
void ILDrawLottoUI::OnItems(Quillmere::Core::EventData& /*data*/)
{
    if (!isFree)
    {
        SetOneBtnInfo();
    }
    SetTenBtnInfo();
}

// The choice cannot be switched while a draw holds the lock; the stored value is what StartDraw
// reads at the next press.
void ILDrawLottoUI::OnClickJumpAnim()
{
    if (!isEnableClick)
    {
        return;
    }
    const bool v = !ILDrawLottoSystem::Instance()->GetLocalData().isJumpAnim;
    Show(jumpMark, v);
    ILDrawLottoSystem::Instance()->SetLocalData(v);
}

void ILDrawLottoUI::OnClickPreview()
{
    if (!isEnableClick)
    {
        return;
    }
    const std::int32_t kind = drawLottoType;
    WindowManager::OpenDialog(std::string(ILDrawLottoJackpotUI::UINAME),
                              [kind](BaseWindow& opened)
                              {
                                  if (auto* dialog = dynamic_cast<ILDrawLottoJackpotUI*>(opened.ILWin.get()))
                                  {
                                      dialog->InitParam(kind);
                                  }
                              });
}

void ILDrawLottoUI::ExitOnClick()
{
    // Leaving by this button is refused while a draw holds the lock.
    if (isEnableClick)
    {
        WindowManager::Back(std::string(UINAME), WindowType::Window);
    }
}

// Checks again before sending: claimed and drawsNeeded come from the cell's last fill, while the
// stage count is read from the current record, 0 without one. The test matches ShowAwardInfo: 20
// needed and 20 drawn passes.
void ILDrawLottoUI::ReceiveAwardOnClick(std::int32_t rowId, bool claimed, std::int32_t drawsNeeded)
{
    if (claimed)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("DRAWLOTTO_REWARD_STATE_01"));
        return;
    }
    const ILDrawLottoData* data = Data();
    const std::int32_t stage = data != nullptr ? data->subRoleDrawLottoInfo.stageLottoTimes : 0;
    if (stage < drawsNeeded)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("SIGN_TIPS_01"));
        return;
    }
    ILDrawLottoMsg::SendDrawLottoStageAwardRequest(drawLottoType, rowId, {});
}

// Counts down to the end of the stage loop, for the advanced kind alone. A moment already reached
// writes nothing, so no negative time shows.
void ILDrawLottoUI::Tick()
{
    ILActivity::Tick();
    const ILDrawLottoData* data = Data();
    if (!isAdvanced || data == nullptr)
    {
        return;
    }
    const std::int64_t remaining = data->subRoleDrawLottoInfo.stageLoopEndTime - TimeTool::ServerMillisec();
    if (remaining >= 1)
    {
        WindowText::SetRaw(timeRemaining.Get(), WindowText::Param("MISSION_LIMITACTIVITY_UI_7",
                                                                  TimeTool::getShowTimeString(remaining, 4)));
    }
}

void ILDrawLottoUI::Refresh()
{
    InitState();
    ILActivity::Refresh();
}

HistoryCookiePtr ILDrawLottoUI::GetHistoryCookie()
{
    auto cookie = HistoryCookiePool::GetObj();
    cookie->closeOther = false;
    return cookie;
}

// The draw timers keep running through hiding; panelIsOpen turned false makes BackToIdle skip the
// rebuild.
void ILDrawLottoUI::Hiding()
{
    ILHookedWindow::Hiding();
    panelIsOpen = false;
    if (barMade_)
    {
        propertyview.Hiding();
    }
}

void ILDrawLottoUI::Destroy()
{
    panelIsOpen = false;
    // Both timers are bound to this object and must not fire after it is gone.
    Util::ClearTimeout(wait_);
    Util::ClearTimeout(timeout_);
    // Renewing the token also cuts off replies still on their way, whose callbacks capture this
    // window.
    draw_ = std::make_shared<int>(0);
    if (barMade_)
    {
        propertyview.Cleanup();
        barMade_ = false;
    }
    for (auto it = awardViewList.rbegin(); it != awardViewList.rend(); ++it)
    {
        it->Cleanup();
    }
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
