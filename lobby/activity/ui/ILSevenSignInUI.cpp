/*
 * Fills the seven sign-in cells from the activity record and the configured rows, and sends a
 * claim when an open day is pressed. Init binds each cell and its click listener once, and
 * ShowData then works out every day's state and stores it in btnstate. GetOnClick acts on that
 * stored state and computes nothing itself, so a press always matches what was last drawn. A claim
 * changes nothing locally: the reward event runs ShowData again.
 */
#include "engine/ui/Image.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "ui/system/UtilWindows.h"

#include "lobby/activity/ILActivityMsg.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ILSevenSignIn.h"
#include "lobby/activity/ui/ILActivityUI.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

using ShopUiParts::Show;

// Colours for the two looks of a claim button. SetGrey sets button and label as a pair, so a day
// that opens gets its normal colours back.
const dm::engine::scene::Color kButton{0.96f, 0.74f, 0.2f, 1.0f};
const dm::engine::scene::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const dm::engine::scene::Color kLabel{0.35f, 0.2f, 0.05f, 1.0f};
const dm::engine::scene::Color kGreyLabel{0.85f, 0.85f, 0.85f, 1.0f};

// Grey while the day waits; the button stays clickable so a press can say why.
void SetGrey(ILSevenSignInUI::DayView& day, bool grey)
{
    if (auto* btn = day.sureBtn.Get())
    {
        if (auto* image = btn->GetGameObject().GetComponent<dm::engine::ui::Image>())
        {
            image->color = grey ? kGrey : kButton;
            image->SetVerticesDirty();
        }
    }
    if (auto* label = day.sureText.Get())
    {
        label->color = grey ? kGreyLabel : kLabel;
        label->SetVerticesDirty();
    }
}

}  // namespace

// Cells are matched to days by child order under awardViewList: child 0 is the first day, child 6
// the seventh. The order in the layout therefore must not change without the rows.
void ILSevenSignInUI::Init(BaseWindow* window)
{
    ILMutexFragment::Init(window);
    win = window;
    if (!root)
    {
        return;
    }
    BindLayout(root.Get());
    auto* list = ExtensionUtil::FindInChild(root->GetTransform(), "awardViewList");
    for (int i = 0; i < VIEWLISTCOUNT; ++i)
    {
        DayView& day = viewList[static_cast<std::size_t>(i)];
        if (list == nullptr || static_cast<std::size_t>(i) >= list->Children().size())
        {
            BDebug::LogError("sign-in page: no cell for day " + std::to_string(i + 1));
            // One absent cell is logged and passed over, so the days that do have a cell are still
            // bound.
            continue;
        }
        auto& cell = list->Children()[static_cast<std::size_t>(i)]->GetGameObject();
        day.view = &cell;
        day.BindLayout(&cell);
        if (auto* item = ExtensionUtil::FindGo(cell.GetTransform(), "item"))
        {
            day.itemView.Init(*item);
        }
        if (auto* btn = day.sureBtn.Get())
        {
            // The listener captures the page and the zero-based index. The returned handle is kept
            // so that Destroy can remove it before the page goes away.
            day.listener = btn->onClick.AddListener([this, i] { GetOnClick(i); });
        }
    }
}

// The same binding serves both directions, with `on` choosing between adding and removing it.
void ILSevenSignInUI::OnSubscribe(bool on)
{
    const auto handler = EventsManager::EventHandler::Bind<&ILSevenSignInUI::OnClaimed>(this);
    HookEvents({ILEventDefine::SEVENSIGNIN_REWARDGET}, handler, on);
}

void ILSevenSignInUI::Enter()
{
    ILHookedPage::Enter();
    ShowData();
    PlayGlow();
}

void ILSevenSignInUI::RefreshUI()
{
    ILMutexFragment::RefreshUI();
    ShowData();
    PlayGlow();
}

// The glow is stopped while its node is still bound, before the base class closes the page.
void ILSevenSignInUI::Close()
{
    ILWindowEffects::Stop(sevenDayEff.Get());
    ILHookedPage::Close();
}

void ILSevenSignInUI::PlayGlow()
{
    // A page without a window passes null for the root instead of reading through win.
    ILWindowEffects::Play(sevenDayEff.Get(), win != nullptr ? win->windowRoot.Get() : nullptr, 1);
}

// Safe to repeat, as every call sets each cell's visibility anew: a cell hidden for want of a row
// comes back once the row exists.
void ILSevenSignInUI::ShowData()
{
    ILActivitySystem& activities = *ILActivitySystem::Instance();
    const ILActivityRecord* record = activities.GetSingleActivityInfos(ILActivitySystem::SIGNIN_ACTIVITY_ID);
    const auto& rows = activities.GetSigninCfgData(record);
    // The seventh day's reward names its hero (or, for another item, the item itself).
    std::string prize;
    // The prize is read from index 6, so it needs all seven rows; with fewer, no row is read and
    // the prize stays empty.
    if (rows.size() >= VIEWLISTCOUNT)
    {
        if (const ILItemCfg* item = ILCfgMgr::GetILItemCfg(rows[VIEWLISTCOUNT - 1]->itemId))
        {
            const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(item->linkId);
            prize = hero != nullptr ? hero->nameKey : item->name;
        }
    }
    WindowText::SetRaw(tips.Get(),
                       Util::FormatLocalizationWord("SIGN_TIPS_04", Util::FormatLocalizationWord(prize)));
    // A missing record, or one without sign-in data, is replaced by a default one, so the loop can
    // read its fields without testing for either.
    const ILSigninRecord signin =
        record != nullptr ? record->signinInfo.value_or(ILSigninRecord{}) : ILSigninRecord{};
    for (int i = 0; i < VIEWLISTCOUNT; ++i)
    {
        DayView& day = viewList[static_cast<std::size_t>(i)];
        // With five rows, cells 5 and 6 are hidden. Without a record all seven are, whatever rows
        // there are.
        if (static_cast<std::size_t>(i) >= rows.size() || record == nullptr)
        {
            // Missing rows (or no sign-in record) hide their cells.
            Show(day.view, false);
            continue;
        }
        Show(day.view, true);
        const ILSigninCfg& row = *rows[static_cast<std::size_t>(i)];
        WindowText::SetRaw(day.dayText.Get(),
                           Util::FormatLocalizationWord("SIGN_TIPS_02", std::to_string(row.signInProgress)));
        day.itemView.ShowItem(row.itemId, row.itemNum, 2, true);
        // The state compares the row's own day number, not the loop index, with the record's
        // progress and last sign-in time.
        const SevenSibnlnGetState state =
            ILSevenSignIn::DayState(row.signInProgress, signin.curSigninProgress, signin.lastSigninTime);
        day.btnstate = static_cast<std::int32_t>(state);
        // The state decides four things together. A claimed day shows its mark and no button, a
        // claimable day a coloured button with a badge, and a waiting day a grey button without
        // one.
        Show(day.alreadyGet, state == SevenSibnlnGetState::alreadyGet);
        Show(day.sureBtn, state != SevenSibnlnGetState::alreadyGet);
        WindowText::SetKey(day.sureText.Get(), "SIGN_TIPS_03");
        SetGrey(day, state == SevenSibnlnGetState::noGet);
        Show(day.redpoint, state == SevenSibnlnGetState::canGet);
    }
}

// Takes the zero-based cell index, so the seventh day is 6, and ignores anything outside 0 to 6.
// Only a waiting day yields an alert key; a claim and an already claimed day both return empty.
std::string ILSevenSignInUI::GetOnClick(int index)
{
    if (index < 0 || index >= VIEWLISTCOUNT)
    {
        return {};
    }
    const auto state = static_cast<SevenSibnlnGetState>(viewList[static_cast<std::size_t>(index)].btnstate);
    if (state == SevenSibnlnGetState::noGet)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("SIGN_TIPS_01"));
        return "SIGN_TIPS_01";
    }
    if (state == SevenSibnlnGetState::canGet)
    {
        // The stored state is left alone here. It changes when the reward event triggers the next
        // ShowData.
        ILActivityMsg::SendGCxRoleSigninRequestRequest(ILActivitySystem::SIGNIN_ACTIVITY_ID, {});
    }
    return {};
}

std::string ILSevenSignInUI::Tips() const
{
    return tips ? tips->text : std::string();
}

// Undoes Init in reverse cell order. The listener goes first, while the button reference is still
// held, because resetting the DayView clears both. The reset also puts the handle back to -1, so a
// second call has nothing to remove.
void ILSevenSignInUI::Destroy()
{
    for (auto day = viewList.rbegin(); day != viewList.rend(); ++day)
    {
        if (auto* btn = day->sureBtn.Get(); btn != nullptr && day->listener >= 0)
        {
            btn->onClick.RemoveListener(day->listener);
        }
        day->itemView.Cleanup();
        *day = DayView{};
    }
    tips = nullptr;
    sevenDayEff = nullptr;
    win = nullptr;
    ILHookedPage::Destroy();
}

}  // namespace Quillmere::UI
