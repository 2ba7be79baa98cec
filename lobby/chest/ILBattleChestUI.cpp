/*
 * Draws the battle-chest screen and turns its presses into server requests. The window reads the
 * chest system's last record, gives each of the bottom slots either a held chest or a free-slot
 * state, and draws the cumulative chests, the cost item and the jump list from the same record and
 * the config tables. Slot views hold no rules about opening: they pass their last drawn values
 * back to the window, which answers with an alert or a request. Answers come back as events or
 * callbacks that lead to a full redraw. A one-second ticker, registered in Enter and removed in
 * Hiding or Destroy, keeps the countdowns moving.
 */
#include "lobby/chest/ILBattleChestUI.h"

#include "engine/scene/Transform.h"

#include "core/events/EventsManager.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "platform/analytics/LogClientEvent.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/chest/ILBattleChestPreviewRewardUI.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using Quillmere::Core::EventsManager;

namespace
{

using ShopUiParts::Show;

// A half turn about the x axis flips the arrow upside down while the jump list is extended.
constexpr dm::engine::scene::Vector3 kRotation{180.0f, 0.0f, 0.0f};
constexpr dm::engine::scene::Vector3 kNoRotation{0.0f, 0.0f, 0.0f};

// Server time in milliseconds, so countdowns are measured against the same clock as the times in
// the server's record, not the device's.
std::int64_t Now()
{
    return Drakmoor2::Tools::TimeTool::ServerMillisec();
}

// Clamped at zero: a target already passed, or a target of 0 when there is no record, shows no
// time left instead of a negative duration.
std::string TimeLeft(std::int64_t target)
{
    return Util::ConvertMillTimeToHours(std::max<std::int64_t>(0, target - Now()));
}

}  // namespace

// ---- ILChestView ----

void ILChestView::Init(GameObject& slot, IconHandler icon, std::function<void()> cost)
{
    // The click bindings below hold this view's address, so the view must stay where it is until
    // Cleanup has removed them.
    view = &slot;
    BindLayout(&slot);
    iconBtn = slot.GetComponent<dm::engine::ui::Button>();
    _clickHandleIcon = std::move(icon);
    _clickHandleCost = std::move(cost);
    // The icon and cost buttons are hooked just when a handler was given; the preview needs none,
    // as the view answers it itself.
    if (_clickHandleIcon)
    {
        ExtensionUtil::AddClickEvent(iconBtn.Get(), Click::Bind<&ILChestView::ClickHandleIcon>(this));
    }
    if (_clickHandleCost)
    {
        ExtensionUtil::AddClickEvent(costItemBtn.Get(), Click::Bind<&ILChestView::ClickHandleCost>(this));
    }
    ExtensionUtil::AddClickEvent(previewBtn.Get(), Click::Bind<&ILChestView::ClickHandlePreview>(this));
}

void ILChestView::SetIcon(const std::string& sprite, bool grey)
{
    // The name is kept even if the slot has no image to draw it on.
    iconSprite_ = sprite;
    if (auto* image = chestIcon.Get())
    {
        KernoExt::SetSprite(*image, sprite);
        Quillmere::Tool::GraphicsUtil::SetButtonState(grey, image, true);
    }
}

void ILChestView::SetAlreadyGetChest(std::int32_t id, std::int32_t score, std::int32_t slotIndex)
{
    // Only the first held slot offers the reward preview; it is also the only slot whose chest can
    // be opened.
    Show(previewBtn, slotIndex == 0);
    isGet = true;
    // Stops the countdown a former cooldown may have left running; finishTime can then keep its
    // old value, since SecondUpdate returns before reading it. State also stays as it was, which
    // does no harm because the window's click handler looks at it only for slots without a chest.
    isOpen = false;
    chestId = id;
    index = slotIndex;
    // Stays null for an id without a config row; the icon is then left as it was and the preview
    // opens without rewards.
    cfg = ILBattleChestSystem::Instance()->Cfg(id);
    const std::int32_t need = ILConstCfg::openBattleChestNeedScoreNum();
    if (cfg != nullptr)
    {
        SetIcon(score < need ? cfg->openIcon : cfg->icon, false);
    }
    // Remembered for the click handler, which compares this drawn score with the needed one.
    showNum = score;
    if (auto* text = showText.Get())
    {
        text->SetTextNoLocalization(std::to_string(score) + "/" + std::to_string(need));
    }
    Show(showBg, true);
    Show(btnOKObj, false);
}

void ILChestView::SetCDStateChest(BattleChestState state, std::int64_t nextChestTime)
{
    // A slot without a chest has nothing to preview; cfg is cleared below for the same reason.
    Show(previewBtn, false);
    finishTime = nextChestTime;
    // Kept so that a press on the slot can choose the alert that explains this state.
    State = state;
    isGet = false;
    chestId = 0;
    cfg = nullptr;
    switch (state)
    {
        case BattleChestState::empty:
            SetIcon("bat_1", false);
            isOpen = false;
            Show(showBg, false);
            Show(btnOKObj, false);
            break;
        case BattleChestState::Wait:
            SetIcon("bat_5", true);
            isOpen = false;
            if (auto* text = showText.Get())
            {
                text->SetText("BATTLECHEST_UI_12");
            }
            Show(showBg, true);
            Show(btnOKObj, false);
            break;
        // The cooldown case, and the only one that sets isOpen. Here isOpen means that a countdown
        // is running and SecondUpdate has work to do, not that a chest was opened.
        default:
        {
            SetIcon("bat_5", true);
            isOpen = true;
            if (auto* text = showText.Get())
            {
                text->SetTextNoLocalization(TimeLeft(nextChestTime));
            }
            // The skip button appears only while the system says a skip item can be used, so its
            // price and icon are filled in only then.
            const bool skips = ILBattleChestSystem::Instance()->GetResidueItemIsCanUse();
            Show(btnOKObj, skips);
            if (skips)
            {
                if (auto* price = costItemText.Get())
                {
                    price->SetTextNoLocalization(std::to_string(COSTITEMNUM));
                }
                if (auto* icon = costItemImage.Get())
                {
                    KernoExt::SetSprite(*icon, ILBattleChestSystem::Instance()->RemoveCdItemIcon());
                }
            }
            Show(showBg, true);
            break;
        }
    }
}

// Runs once a second for each slot, and does nothing unless SetCDStateChest started a countdown.
// While time remains it rewrites the text; with 3000 ms left it does so for about three ticks,
// then asks the server for the new record. A finishTime of 0 counts as due at once.
void ILChestView::SecondUpdate()
{
    if (!isOpen)
    {
        return;
    }
    if (finishTime != 0 && Now() < finishTime)
    {
        if (auto* text = showText.Get())
        {
            text->SetTextNoLocalization(TimeLeft(finishTime));
        }
        return;
    }
    // The chest is due: the server's record says where it went; its answer redraws the screen.
    isOpen = false;
    // isOpen is already false here, so the following ticks send nothing more. If the answer still
    // reports a cooldown, the redraw sets isOpen again and the slot resumes.
    ILBattleChestMsg::SendGetAllBattleChestInfoRequest();
}

void ILChestView::ClickHandleIcon()
{
    // Hands over what was last drawn, not fresh data, so the window judges the press by what the
    // player saw.
    if (_clickHandleIcon)
    {
        _clickHandleIcon(chestId, showNum, isGet, State, index);
    }
}

void ILChestView::ClickHandleCost()
{
    if (_clickHandleCost)
    {
        _clickHandleCost();
    }
}

void ILChestView::ClickHandlePreview()
{
    // The pointer is copied into the callback, so the dialog shows the chest that was pressed even
    // if this slot is redrawn or cleaned up before the callback runs.
    const ILBattleChestCfg* chest = cfg;
    WindowManager::OpenDialog(std::string(ILBattleChestPreviewRewardUI::UINAME),
                              [chest](BaseWindow& window)
                              {
                                  auto* dialog =
                                      dynamic_cast<ILBattleChestPreviewRewardUI*>(window.ILWin.get());
                                  if (dialog != nullptr && chest != nullptr)
                                  {
                                      dialog->ShowRewards(*chest);
                                  }
                              });
}

void ILChestView::Cleanup()
{
    // The bindings must be removed while the button references still hold; the assignments further
    // down clear them. Each is rebuilt from the same method and object as in Init so that it
    // matches the one added there.
    ExtensionUtil::RemoveClickEvent(iconBtn.Get(), Click::Bind<&ILChestView::ClickHandleIcon>(this));
    ExtensionUtil::RemoveClickEvent(costItemBtn.Get(), Click::Bind<&ILChestView::ClickHandleCost>(this));
    ExtensionUtil::RemoveClickEvent(previewBtn.Get(), Click::Bind<&ILChestView::ClickHandlePreview>(this));
    view = {};
    iconBtn = {};
    // Resets the whole layout-node base part in one assignment, leaving the view's own fields to
    // be cleared one by one.
    static_cast<ChestSlotNodes&>(*this) = {};
    _clickHandleIcon = {};
    _clickHandleCost = {};
    chestId = 0;
    showNum = 0;
    isGet = false;
    finishTime = 0;
    isOpen = false;
    index = 0;
    State = BattleChestState::empty;
    cfg = nullptr;
    iconSprite_.clear();
}

// ---- ILBattleChestUI ----

void ILBattleChestUI::Init(BaseWindowPtr win)
{
    // Without a bound body there is nothing to look up, so the slots stay uninitialised and the
    // jump list is not built.
    auto* body = InitBound<ILBattleChestUINodes>(win, *this);
    if (body == nullptr)
    {
        return;
    }
    auto& t = *body;
    for (std::size_t c = 0; c < TOTALCHESTSCOUINT; ++c)
    {
        // Layout nodes are numbered from 1 and the arrays from 0: c = 0 finds "progress/chest1",
        // "progress/yellow1" and "progress/num1".
        const std::string n = std::to_string(c + 1);
        totalChests[c] = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "progress/chest" + n);
        totalChestBtns[c] = ExtensionUtil::GetButton(t, "progress/chest" + n);
        yellowts[c] = ExtensionUtil::FindGo(t, "progress/yellow" + n);
        nums[c] = ExtensionUtil::GetComponent<TextRe>(t, "progress/num" + n);
        pedatas[c] = ExtensionUtil::FindGo(t, "progress/chest" + n + "/effect");
    }
    // The ready-to-open effect exists for the first slot alone, since only that slot's chest can
    // be opened.
    pedata = ExtensionUtil::FindGo(t, "chests/chestbg1/Effect_UI_ILBattleChestUI_Chest");
    for (std::size_t i = 0; i < iLChestViews.size(); ++i)
    {
        if (auto* slot = ExtensionUtil::FindGo(t, "chests/chestbg" + std::to_string(i + 1)))
        {
            // The handlers capture this window; Destroy cleans up the views, and with them these
            // handlers, before the base class is torn down.
            iLChestViews[i].Init(
                *slot,
                [this](std::int32_t id, std::int32_t score, bool held, BattleChestState state,
                       std::int32_t at) { ChestOnClick(id, score, held, state, at); },
                [this] { CostItemOnClick(); });
        }
    }
    JumpInfo();
}

void ILBattleChestUI::JumpInfo()
{
    // Three parallel config lists describe the rows. The texts decide how many there are; a
    // missing score shows as +0 and a missing link becomes an empty one.
    const auto& texts = ILConstCfg::battleChestAcesseText();
    const auto& scores = ILConstCfg::battleChestAcesseScoreNum();
    const auto& links = ILConstCfg::battleChestAcesse();
    std::size_t m = texts ? texts->size() : 0;
    GameObject* parent = jumpListObj.Get();
    if (parent == nullptr)
    {
        return;
    }
    auto* templates = WindowManager::IsInited() ? WindowManager::Services().templates : nullptr;
    // Adds only the rows still lacking, so rows already in jumpList are reused. Without a template
    // service none are made.
    while (jumpList.size() < m && templates != nullptr)
    {
        GameObject* row =
            templates->Instantiate("Panel/" + std::string(JUMP_ROW_TEMPLATE), &parent->GetTransform());
        if (row == nullptr)
        {
            break;
        }
        row->SetActive(true);
        if (auto* rect = row->GetComponent<dm::engine::ui::RectTransform>())
        {
            // Uses the size before the row is added: the first row sits at 0, the second one step
            // below, the third two steps below.
            ExtensionUtil::SetAnchoredPosY(*rect, -JUMP_ROW_STEP * static_cast<float>(jumpList.size()));
        }
        jumpList.emplace_back(row);
    }
    // If instantiating stopped early, only the rows that exist are filled.
    m = std::min(m, jumpList.size());
    for (std::size_t i = 0; i < m; ++i)
    {
        GameObject* row = jumpList[i].Get();
        if (row == nullptr)
        {
            continue;
        }
        auto& rt = row->GetTransform();
        if (auto* name = ExtensionUtil::GetComponent<TextRe>(rt, "name"))
        {
            name->SetText((*texts)[i]);
        }
        if (auto* num = ExtensionUtil::GetComponent<TextRe>(rt, "num"))
        {
            const std::int32_t points = scores && i < scores->size() ? (*scores)[i] : 0;
            num->SetTextNoLocalization("+" + std::to_string(points));
        }
        if (auto* go = ExtensionUtil::GetButton(rt, "goBtn"))
        {
            // A copy, because the click handler outlives this loop and needs its own link.
            const std::vector<int> link =
                links && i < links->size() && (*links)[i] ? *(*links)[i] : std::vector<int>{};
            ExtensionUtil::AddClickEvent(go, Click::From(row, [link] { GotoMgr::Instance()->Goto(link); }));
        }
    }
}

void ILBattleChestUI::OnSubscribe(bool on)
{
    // The same tables serve both directions: `on` hooks them and its opposite unhooks them, so an
    // entry added here is also removed again.
    HookClicks({{jumpBtn.Get(), Click::Bind<&ILBattleChestUI::ExtendJump>(this)},
                {totalChestBtns[0].Get(), Click::Bind<&ILBattleChestUI::ClickTotal0>(this)},
                {totalChestBtns[1].Get(), Click::Bind<&ILBattleChestUI::ClickTotal1>(this)}},
               on);
    const auto redraw = EventsManager::EventHandler::Bind<&ILBattleChestUI::SetUI>(this);
    const auto cost = EventsManager::EventHandler::Bind<&ILBattleChestUI::OnCostItem>(this);
    // A new chest record and a change of item resources both redraw everything, as the score shown
    // on held chests comes from the inventory.
    HookEvents({{ILBattleChestSystem::BattleChestUpdate, redraw},
                {"ItemResourceDataChange", redraw},
                {"ItemDataChange", cost}},
               on);
}

void ILBattleChestUI::TurnArrow()
{
    if (auto* arrow = arrows.Get())
    {
        arrow->GetTransform().SetLocalEulerAngles(isExtend ? kRotation : kNoRotation);
    }
    Show(jumpListObj, isExtend);
}

void ILBattleChestUI::Enter()
{
    ILHookedWindow::Enter();
    Redraw();
    // The flag keeps the ticker to one registration however often Enter runs, and tells Hiding and
    // Destroy whether there is one to remove.
    if (!ticking_)
    {
        ticking_ = true;
        SecondTicker::AddHandler(Quillmere::Core::Action::Bind<&ILBattleChestUI::SecondTick>(this));
    }
    // The hall does not tick or redraw under the chest screen.
    HallFreeze::Apply();
    TurnArrow();
}

void ILBattleChestUI::Refresh()
{
    ILActivity::Refresh();
    Redraw();
}

HistoryCookiePtr ILBattleChestUI::GetHistoryCookie()
{
    return HistoryCookiePool::GetObj();
}

void ILBattleChestUI::SetUI(Quillmere::Core::EventData& /*ev*/)
{
    Redraw();
}

void ILBattleChestUI::Redraw()
{
    TotalChestProgress();
    SetBottomChestList();
    CostItemShow();
}

void ILBattleChestUI::TotalChestProgress()
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    // Before the first record arrives the count is 0, so the screen draws as if nothing had been
    // opened.
    const std::int32_t k = Info() != nullptr ? Info()->OpendChestNum() : 0;
    const auto& thresholds = chests.Thresholds();
    if (auto* bar = totalChestProgress.Get())
    {
        // The last threshold is the full length of the bar: with thresholds 5 and 20, 5 opened
        // chests fill 0.25 and 25 are capped at 1. The test for zero or less keeps the division
        // valid when no thresholds are configured.
        const std::int32_t last = thresholds.empty() ? 0 : thresholds.back();
        bar->fillAmount = k == 0 || last <= 0 ? 0.0f : std::min(1.0f, static_cast<float>(k) / last);
        bar->SetVerticesDirty();
    }
    for (std::size_t c = 0; c < TOTALCHESTSCOUINT; ++c)
    {
        const bool known = c < thresholds.size();
        const std::int32_t tc = known ? thresholds[c] : 0;
        const bool opened = chests.TotalChestIsOpen(static_cast<std::int32_t>(c));
        // Needs `known`, because a missing threshold is read as 0 and any count would otherwise
        // reach it.
        const bool reached = known && k >= tc;
        const ILBattleChestCfg* cfg = nullptr;
        if (Info() != nullptr && c < Info()->CumulativeChestIds().size())
        {
            cfg = chests.Cfg(Info()->CumulativeChestIds()[c]);
        }
        if (auto* image = totalChests[c].Get(); image != nullptr && cfg != nullptr)
        {
            KernoExt::SetSprite(*image, opened ? cfg->openIcon : cfg->icon);
        }
        Show(yellowts[c], reached);
        if (auto* num = nums[c].Get())
        {
            num->SetTextNoLocalization(known ? std::to_string(tc) : "-");
        }
        // The effect marks a chest that can be claimed now: threshold reached, not yet opened.
        // Both branches act, so a claimed chest loses its effect on the next redraw.
        if (!opened && reached)
        {
            PlayUnlockEffect(c);
        }
        else
        {
            StopUnlockEffect(c);
        }
    }
    if (auto* opened = openNum.Get())
    {
        opened->SetText("BATTLECHEST_UI_5", std::to_string(k));
    }
}

void ILBattleChestUI::PlayUnlockEffect(std::size_t c)
{
    Show(pedatas[c], true);
}

void ILBattleChestUI::StopUnlockEffect(std::size_t c)
{
    Show(pedatas[c], false);
}

void ILBattleChestUI::SetBottomChestList()
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    // With no record this empty list stands in for the held chests, so n is 0 and every slot takes
    // the free-slot path.
    const std::vector<std::int32_t> none;
    const auto& ids = Info() != nullptr ? Info()->BattleChestIds() : none;
    const auto n = static_cast<std::int32_t>(ids.size());
    chestIdsCount = n;
    const std::int32_t k = Info() != nullptr ? Info()->OpendChestNum() : 0;
    const std::int32_t m = ILConstCfg::openBattleChestMaxTimes();
    const std::int64_t t = Info() != nullptr ? Info()->GetNextChestTime() : 0;
    // Held chests fill the slots from the left, and the rest are free. With 2 held, slots 0 and 1
    // show chests while 2 and 3 get a state from FreeSlotState; all free slots share the one
    // next-chest time.
    for (std::int32_t i = 0; i < ILBattleChestSystem::SHOWCHESTCOUNT; ++i)
    {
        ILChestView& slot = iLChestViews[static_cast<std::size_t>(i)];
        if (i < n)
        {
            slot.SetAlreadyGetChest(ids[static_cast<std::size_t>(i)], chests.GetShowIntegralItemNum(i), i);
        }
        else
        {
            slot.SetCDStateChest(chests.FreeSlotState(i, n, k, m), t);
        }
    }
    // The progress bar and the effect follow the first held chest only, the one that can be opened
    // next.
    if (n > 0)
    {
        SetMiddleChest(ids.front(), chests.GetShowIntegralItemNum(0), true);
    }
    else
    {
        SetMiddleChest(0, 0, false);
    }
    chests.isUpdate = true;
    // The reset countdown is shown only when the first slot is empty. SecondTick reads isShow to
    // know whether the label needs updating.
    isShow = chests.GetBattleChestState(0).state == BattleChestState::empty;
    if (auto* label = resetTime.Get())
    {
        label->GetGameObject().SetActive(isShow);
        if (isShow && Info() != nullptr && Now() < Info()->RefreshChestTime())
        {
            label->SetText("BATTLECHEST_UI_14", TimeLeft(Info()->RefreshChestTime()));
        }
    }
}

void ILBattleChestUI::SetMiddleChest(std::int32_t /*chestId*/, std::int32_t score, bool held)
{
    const std::int32_t need = ILConstCfg::openBattleChestNeedScoreNum();
    Show(pedata, held && score >= need);
    Show(chestProgress, held);
    if (auto* fill = chestProgressImage.Get(); fill != nullptr && held)
    {
        // With 50 needed, a score of 20 fills 0.4 and 80 is capped at 1. A need of 0 counts as
        // full and avoids dividing by zero.
        fill->fillAmount = need > 0 ? std::min(1.0f, static_cast<float>(score) / need) : 1.0f;
        fill->SetVerticesDirty();
    }
}

void ILBattleChestUI::CostItemShow()
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    // Cached here because CostItemOnClick checks this number, not the inventory, when the skip
    // button is pressed.
    costItemHasNum = ILItemSystem::Instance()->ItemCount(chests.RemoveCdItemId());
    if (auto* have = costItemHasNumText.Get())
    {
        have->SetTextNoLocalization(std::to_string(costItemHasNum));
    }
    if (auto* icon = costItemHasNumImage.Get())
    {
        KernoExt::SetSprite(*icon, chests.RemoveCdItemIcon());
        Quillmere::Tool::ILUtil::RegisterTips(icon->GetGameObject(), chests.RemoveCdItemId());
    }
    if (auto* left = costCanUseNumText.Get())
    {
        left->SetText("BATTLECHEST_UI_6", std::to_string(chests.GetResidueItemCount()));
    }
}

void ILBattleChestUI::SecondTick()
{
    // Slots go first; one whose countdown has ended sends its request from inside this loop.
    for (ILChestView& slot : iLChestViews)
    {
        slot.SecondUpdate();
    }
    if (isShow && Info() != nullptr && Now() < Info()->RefreshChestTime())
    {
        if (auto* label = resetTime.Get())
        {
            label->SetText("BATTLECHEST_UI_14", Drakmoor2::Tools::TimeTool::getShowTimeString(
                                                    Info()->RefreshChestTime() - Now(), 4));
        }
    }
}

// Returns the key of the alert shown, or an empty string once the open request has been sent. For
// a held chest the position is checked before the score, so a chest in slot 2 gets
// BATTLECHEST_UI_11 whatever its score, and one in slot 0 with too low a score gets
// BATTLECHEST_UI_10. A free slot always ends in an alert that depends on its state.
std::string ILBattleChestUI::ChestOnClick(std::int32_t /*chestId*/, std::int32_t score, bool held,
                                          BattleChestState state, std::int32_t slot)
{
    std::string key;
    if (held)
    {
        if (slot != 0)
        {
            key = "BATTLECHEST_UI_11";
        }
        else if (score < ILConstCfg::openBattleChestNeedScoreNum())
        {
            key = "BATTLECHEST_UI_10";
        }
    }
    else
    {
        key = state == BattleChestState::CD     ? "BATTLECHEST_UI_7"
              : state == BattleChestState::Wait ? "BATTLECHEST_UI_8"
                                                : "BATTLECHEST_UI_15";
    }
    if (!key.empty())
    {
        Util::ShowAlert(UiTerms::Translate(key));
        return key;
    }
    Quillmere::Core::LogClientEvent::ClickTrack("ILBattleChestUI", "chestbg1", "");
    // Hidden at once, without waiting for the answer; the next redraw shows it again if the first
    // chest still has enough score.
    Show(pedata, false);
    ILBattleChestMsg::SendOpenBattleChestRequest();
    return {};
}

// Returns true only when a claim was sent, which needs a chest not yet opened, a known threshold
// and enough opened chests: with a threshold of 5, a count of 4 falls through to the tip.
bool ILBattleChestUI::TotalChestOnClick(std::int32_t c)
{
    ILBattleChestSystem& chests = *ILBattleChestSystem::Instance();
    const auto& thresholds = chests.Thresholds();
    const auto at = static_cast<std::size_t>(c);
    const std::int32_t k = Info() != nullptr ? Info()->OpendChestNum() : 0;
    if (!chests.TotalChestIsOpen(c) && at < thresholds.size() && k >= thresholds[at])
    {
        ILBattleChestMsg::SendOpenCumulativeBattleChestRequest(c, RedrawIfShown());
        return true;
    }
    // Not to be opened now: a press on the chest shows what it holds.
    if (Info() != nullptr && at < Info()->CumulativeChestIds().size())
    {
        // The record holds chest ids while tips are registered by item id, so the item is found
        // through its type and its link to the chest.
        const ILItemCfg* tip = ILItemSystem::FindFirstByTypeAndLinkId(ILConstCfg::battleChestType(),
                                                                      Info()->CumulativeChestIds()[at]);
        if (auto* image = totalChests[at].Get(); image != nullptr && tip != nullptr)
        {
            Quillmere::Tool::ILUtil::RegisterTips(image->GetGameObject(), tip->ID);
        }
    }
    return false;
}

std::string ILBattleChestUI::CostItemOnClick()
{
    Quillmere::Core::LogClientEvent::ClickTrack("ILBattleChestUI", "BtnOK", "");
    // Stops here when too few skip items are held, so no request is sent that could not be paid
    // for.
    if (costItemHasNum < ILChestView::COSTITEMNUM)
    {
        Util::ShowAlert(UiTerms::Translate("BATTLECHEST_UI_16"));
        return "BATTLECHEST_UI_16";
    }
    ILBattleChestMsg::SendRemoveCDForGetNextBattleChestRequest(RedrawIfShown());
    return {};
}

ILBattleChestMsg::Done ILBattleChestUI::RedrawIfShown()
{
    // The answer may come after the window object is gone.
    return [this, alive = std::weak_ptr<int>(alive_)]
    {
        if (!alive.expired() && IsOpen())
        {
            Redraw();
        }
    };
}

void ILBattleChestUI::ExtendJump()
{
    isExtend = !isExtend;
    TurnArrow();
}

void ILBattleChestUI::Hiding()
{
    ILHookedWindow::Hiding();
    // A hidden window must not tick, or its slots would go on sending requests when their
    // countdowns end. Enter registers the ticker again.
    if (ticking_)
    {
        ticking_ = false;
        SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&ILBattleChestUI::SecondTick>(this));
    }
}

void ILBattleChestUI::Destroy()
{
    // Covers a window destroyed without being hidden first; a handler left behind would call into
    // a destroyed object.
    if (ticking_)
    {
        ticking_ = false;
        SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&ILBattleChestUI::SecondTick>(this));
    }
    // From here on, callbacks of requests still under way find the pointer expired and do nothing.
    alive_.reset();
    jumpList.clear();
    for (auto it = iLChestViews.rbegin(); it != iLChestViews.rend(); ++it)
    {
        // Done before the base class is destroyed, as Cleanup still needs the buttons to remove
        // its click handlers.
        it->Cleanup();
    }
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
