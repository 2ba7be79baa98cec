/*
 * Draws the room that the matching system gathers: a window picks a solo or a team page, and the
 * page keeps columns of slots that go from waiting to filled. Members reach a slot by two ways, a
 * replay of those already in the room when the window enters and an event for each later one, and
 * both end in the same page call. The window only reads the matching system's state, apart from
 * passing on the cancel click. Its tick drives two timers, one for changing the tip and one for
 * revealing the exit button.
 */
#include "lobby/match/ILMatchingUI.h"

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/TimeUtility.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"

#include "ui/text/ContentGroup.h"
#include "ui/text/UiTerms.h"
#include "ui/widgets/ButtonRe.h"

#include "lobby/match/ILMatchingSystem.h"
#include "lobby/player/ILPlayerSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kBlueBg = "matching_team_blue_bg";
constexpr std::string_view kRedBg = "matching_team_red_bg";

// Accepts null, so a slot whose layout lacks one of its children still works without it.
void Show(dm::engine::scene::GameObject* go, bool shown)
{
    if (go != nullptr)
    {
        go->SetActive(shown);
    }
}

}  // namespace

// ---- ILMatcherView ----

void ILMatcherView::Init(dm::engine::scene::Transform& slot)
{
    root = &slot.GetGameObject();
    waiting = ExtensionUtil::FindGo(slot, "empty");
    img_background = ExtensionUtil::GetComponent<dm::engine::ui::Image>(slot, "background");
    obj_lockPlayer = ExtensionUtil::FindGo(slot, "icon_me");
    txt_player_name = ExtensionUtil::GetComponent<TextRe>(slot, "matcher_name");
    img_icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(slot, "background/Icon");
    _state = IlMatchingCharacterState::None;
    // Called directly because SetPlayer would return at once: the state is already None, and the
    // slot's parts would keep whatever the layout shows.
    SetState(IlMatchingCharacterState::None);
}

void ILMatcherView::SetState(IlMatchingCharacterState value)
{
    Show(waiting.Get(), value == IlMatchingCharacterState::None);
    // Only None blanks the slot. For a filled one this method just hides the waiting sign, and
    // SetPlayer puts in the content afterwards.
    if (value == IlMatchingCharacterState::None)
    {
        if (auto* name = txt_player_name.Get())
        {
            name->SetTextNoLocalization("");
        }
        Show(obj_lockPlayer.Get(), false);
        Show(img_icon.Get() != nullptr ? &img_icon->GetGameObject() : nullptr, false);
    }
    _state = value;
}

void ILMatcherView::SetPlayer(IlMatchingCharacterState value, const ILMatcherInfo* info)
{
    // A filled slot keeps its first member until it is set back to None. This makes it harmless to
    // announce the same member twice, but a changed record for a filled slot is not drawn.
    if (value == _state)
    {
        return;
    }
    SetState(value);
    if (info == nullptr)
    {
        return;
    }
    const bool me = info->RoleID == ILPlayerSystem::RoleID();
    Show(obj_lockPlayer.Get(), me);
    if (auto* name = txt_player_name.Get())
    {
        // A bot's name is its hero's name key, shown translated with its number.
        name->SetTextNoLocalization(ShownPlayerName(info->PlayerName, info->RoleID < 0));
    }
    SetTeamBg(info->Team, info->RoleID);
    if (auto* icon = img_icon.Get())
    {
        // A hero id without a table row, such as the 0 of a member with no hero data, leaves the
        // sprite untouched.
        if (const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(info->ModelID); hero != nullptr)
        {
            KernoExt::SetSprite(*icon, hero->matchIcon);
        }
    }
}

void ILMatcherView::SetTeamBg(std::int32_t team, std::int64_t roleId)
{
    auto* bg = img_background.Get();
    if (bg == nullptr)
    {
        return;
    }
    // Blue here means the player's own side, not the team numbered 1. With LocalTeam 2, a member
    // of team 2 gets blue and one of team 1 gets red. Where there are no teams (0), only the
    // player's own slot is blue.
    const bool blue = team != 0 ? team == ILMatchingSystem::LocalTeam : roleId == ILPlayerSystem::RoleID();
    KernoExt::SetSprite(*bg, blue ? kBlueBg : kRedBg);
}

void ILMatcherView::SetActive(bool shown)
{
    Show(root.Get(), shown);
}

void ILMatcherView::Cleanup()
{
    root = nullptr;
    waiting = nullptr;
    img_background = nullptr;
    obj_lockPlayer = nullptr;
    txt_player_name = nullptr;
    Quillmere::Core::ILObject::Cleanup();
}

// ---- pages ----

void ILMatchingBase::ResetColumn(ContentGroup* group, std::vector<std::unique_ptr<ILMatcherView>>& views,
                                 std::size_t n)
{
    // Views made earlier are used again, and new ones are made only past the end of the list. With
    // five views and n = 3, the first three are emptied and shown and the last two are hidden but
    // kept.
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i >= views.size())
        {
            auto* item = group != nullptr ? group->ItemAt(static_cast<int>(i)) : nullptr;
            if (item == nullptr)
            {
                // The column ends at the first item the group cannot give, so it may hold fewer
                // than n views; Place checks against the real count.
                break;
            }
            // Each slot by its own name, so a script or a test can reach it.
            item->SetName("slot" + std::to_string(i + 1));
            auto view = std::make_unique<ILMatcherView>();
            view->Init(item->GetTransform());
            views.push_back(std::move(view));
        }
        views[i]->SetActive(true);
        // Without this return to None, a slot filled in an earlier matching would ignore its new
        // member.
        views[i]->SetPlayer(IlMatchingCharacterState::None, nullptr);
    }
    for (std::size_t i = n; i < views.size(); ++i)
    {
        views[i]->SetActive(false);
    }
}

void ILMatchingBase::Place(std::vector<std::unique_ptr<ILMatcherView>>& views, const ILMatcherInfo& info)
{
    // Places count from 1: Serial 1 goes to index 0. A Serial of 0, the record's default, gives -1
    // and is dropped, as is a place past the last view.
    const int i = info.Serial - 1;
    if (i >= 0 && static_cast<std::size_t>(i) < views.size())
    {
        views[static_cast<std::size_t>(i)]->SetPlayer(IlMatchingCharacterState::Fill, &info);
    }
}

void ILMatchingBase::Release(std::vector<std::unique_ptr<ILMatcherView>>& views)
{
    for (auto& view : views)
    {
        view->Cleanup();
    }
    views.clear();
}

namespace
{

std::size_t RoomPlaces()
{
    const ILMatchCfg* cfg = ILMatchingSystem::Instance()->matchCfg;
    // The clamp comes before the cast, since a negative limit would turn into a huge unsigned
    // count. No match row means no slots.
    return cfg != nullptr ? static_cast<std::size_t>(std::max(0, cfg->matchLimitPlayer)) : 0;
}

}  // namespace

void ILSoloMatchingUI::Init(BaseWindow* /*win*/)
{
    if (auto* panel = root.Get())
    {
        group_palyers = ExtensionUtil::FindComponent<ContentGroup>(panel->GetTransform(), "root/players");
    }
}

void ILSoloMatchingUI::Enter()
{
    BaseFragment::Enter();
    ResetColumn(group_palyers.Get(), players_view, RoomPlaces());
}

void ILSoloMatchingUI::AddMatchPlayer(const ILMatcherInfo& info)
{
    Place(players_view, info);
}

void ILSoloMatchingUI::Destroy()
{
    Release(players_view);
    ILMutexFragment::Destroy();
}

void ILTeamMatchingUI::Init(BaseWindow* /*win*/)
{
    if (auto* panel = root.Get())
    {
        auto& t = panel->GetTransform();
        group_palyers_blue = ExtensionUtil::FindComponent<ContentGroup>(t, "root/team_group_blue");
        group_palyers_red = ExtensionUtil::FindComponent<ContentGroup>(t, "root/team_group_red");
    }
}

void ILTeamMatchingUI::Enter()
{
    BaseFragment::Enter();
    // The room's odd place has no slot.
    const std::size_t half = RoomPlaces() / 2;
    // Both columns get the same count: a limit of 6 gives three slots each, and so does a limit of
    // 7.
    ResetColumn(group_palyers_blue.Get(), players_view_blue, half);
    ResetColumn(group_palyers_red.Get(), players_view_red, half);
}

void ILTeamMatchingUI::AddMatchPlayer(const ILMatcherInfo& info)
{
    // The column follows the team number while the background follows the player's side, so a
    // player of team 2 sits in the red column on a blue background. Any team other than 1,
    // including 0, lands in the red column.
    Place(info.Team == 1 ? players_view_blue : players_view_red, info);
}

void ILTeamMatchingUI::Destroy()
{
    Release(players_view_blue);
    Release(players_view_red);
    ILMutexFragment::Destroy();
}

// ---- the window ----

void ILMatchingUI::Init(BaseWindowPtr win)
{
    ILActivity::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        _fparent = ExtensionUtil::FindGo(t, "fparent");
        btn_exit = ExtensionUtil::FindComponent<ButtonRe>(t, "ExitBtn");
        btn_matchTips = ExtensionUtil::FindComponent<dm::engine::ui::Button>(t, "MathTipsButton");
        txt_matchTips = ExtensionUtil::FindComponent<TextRe>(t, "MathTipsButton/Title");
    }
}

void ILMatchingUI::OnSubscribe(bool on)
{
    // The handlers are built before the branch so that removing names the same method and object
    // as adding did. A handler added in one branch needs its counterpart in the other.
    const auto tips = ExtensionUtil::ClickCallback::Bind<&ILMatchingUI::OnClickTipsBtn>(this);
    const auto cancel = ExtensionUtil::ClickCallback::Bind<&ILMatchingUI::OnClickCancelMatch>(this);
    const auto enter = EventsManager::EventHandler::Bind<&ILMatchingUI::AddMatchPlayer>(this);
    const auto button = EventsManager::EventHandler::Bind<&ILMatchingUI::HandlerCancelMatchBtn>(this);
    if (on)
    {
        ExtensionUtil::AddClickEvent(btn_matchTips.Get(), tips);
        ExtensionUtil::AddClickEvent(btn_exit.Get(), cancel);
        EventsManager::Subscrib(ILMatchingSystem::ROOM_ENTER_PLAYER, enter);
        EventsManager::Subscrib(ILMatchingSystem::UI_MATCHING_CANCEL_BTN, button);
    }
    else
    {
        ExtensionUtil::RemoveClickEvent(btn_matchTips.Get(), tips);
        ExtensionUtil::RemoveClickEvent(btn_exit.Get(), cancel);
        EventsManager::UnSubscrib(ILMatchingSystem::ROOM_ENTER_PLAYER, enter);
        EventsManager::UnSubscrib(ILMatchingSystem::UI_MATCHING_CANCEL_BTN, button);
    }
}

void ILMatchingUI::Enter()
{
    ILActivity::Enter();
    Subscribe(true);
    if (auto* exit = btn_exit.Get())
    {
        exit->GetGameObject().SetActive(false);
    }
    showCancelBtn = false;
    showCancelBtnTimer = 0.0F;
    const ILMatchCfg* cfg = ILMatchingSystem::Instance()->matchCfg;
    // Without a match row the page is chosen for a team count of 0. The page must be open before
    // the replay below, which needs its slots.
    OpenModule(PageOf(cfg != nullptr ? cfg->teamCount : 0), _fparent ? &_fparent->GetTransform() : nullptr);
    // Members announced before the window opened.
    if (auto* page = dynamic_cast<ILMatchingBase*>(currentModule.get()))
    {
        // The map runs by role id, so bots with their negative ids come first; the order does not
        // matter for placing, as each member's Serial picks the slot.
        for (const auto& [id, info] : ILMatchingSystem::Instance()->matchingRoles)
        {
            if (info)
            {
                page->AddMatchPlayer(*info);
            }
        }
    }
    ResetTipsId();
    // Shows a first tip at once instead of after a whole interval.
    OnClickTipsBtn();
}

ILMutexFragment::Factory ILMatchingUI::GetModuleClassType()
{
    // Built on the first call and then kept. The keys are the same as in GetModuleName, so a new
    // page needs an entry in both tables.
    if (!moduleClassTypes)
    {
        moduleClassTypes = std::map<int, ILMutexFragment::Factory>{
            {TEAM_PAGE, [] { return std::make_shared<ILTeamMatchingUI>(); }},
            {SOLO_PAGE, [] { return std::make_shared<ILSoloMatchingUI>(); }},
        };
    }
    return ILMutexMgrUI::GetModuleClassType();
}

std::optional<std::string> ILMatchingUI::GetModuleName()
{
    if (!moduleNames)
    {
        moduleNames = std::map<int, std::string>{
            {TEAM_PAGE, std::string(ILTeamMatchingUI::UINAME)},
            {SOLO_PAGE, std::string(ILSoloMatchingUI::UINAME)},
        };
    }
    return ILMutexMgrUI::GetModuleName();
}

void ILMatchingUI::AddMatchPlayer(Quillmere::Core::EventData& ev)
{
    // The pointer form of any_cast gives null for another payload type instead of throwing. The
    // type must match exactly what AddMatcher in the matching system publishes, a shared pointer
    // to a non-const record.
    const auto* info = std::any_cast<std::shared_ptr<ILMatcherInfo>>(&ev.data);
    if (info == nullptr || *info == nullptr)
    {
        return;
    }
    if (auto* page = dynamic_cast<ILMatchingBase*>(currentModule.get()))
    {
        page->AddMatchPlayer(**info);
    }
}

void ILMatchingUI::HandlerCancelMatchBtn(Quillmere::Core::EventData& ev)
{
    if (auto* exit = btn_exit.Get())
    {
        // The hand-over to the battle server sends false here. It clears canCancelMatch first, so
        // Tick does not bring the button back.
        exit->GetGameObject().SetActive(ev.booldata);
    }
}

void ILMatchingUI::OnClickCancelMatch()
{
    // True means the player asks. The window stays open until the server's reply grants the
    // cancel, and a refusal leaves the matching running.
    ILMatchingSystem::Instance()->CancelMatching(true);
}

void ILMatchingUI::ResetTipsId()
{
    // Cleared first because each Enter refills the list, which would otherwise hold every id
    // twice.
    didntShowTipsId.clear();
    for (const auto* row : ILCfgMgr::GetILMatchTipsCfgList())
    {
        if (row != nullptr)
        {
            didntShowTipsId.push_back(row->ID);
        }
    }
}

void ILMatchingUI::OnClickTipsBtn()
{
    // Reset before the early returns, so an empty table or a missing row also waits a full
    // interval before the next try. A click restarts the interval too.
    matchTipsTimer = 0.0F;
    if (didntShowTipsId.empty())
    {
        ResetTipsId();
    }
    if (didntShowTipsId.empty())
    {
        return;
    }
    // Presentation only: the same tip may come again. The engine's seeded source, so a run is repeatable.
    static dm::engine::fixmath::EngineRandom tips{0x54697073u};
    // The index relies on the upper bound being left out: five ids give 0 to 4. The list is not
    // empty here, as the check above has returned otherwise.
    const std::int32_t id = didntShowTipsId[static_cast<std::size_t>(
        tips.Range(0, static_cast<std::int32_t>(didntShowTipsId.size())))];
    const ILMatchTipsCfg* row = ILCfgMgr::GetILMatchTipsCfg(id);
    if (row == nullptr)
    {
        BDebug::Log("random tips is null id = " + std::to_string(id));
        return;
    }
    if (auto* tip = txt_matchTips.Get())
    {
        tip->SetText(row->describeKey);
    }
}

void ILMatchingUI::Tick()
{
    ILActivity::Tick();
    if (matchTipsTimer > matchTipsLoopInterval)
    {
        OnClickTipsBtn();
    }
    matchTipsTimer += TimeUtility::deltaTime();
    // Time counts only while cancelling is allowed. At 0.25 s a frame, four frames bring the timer
    // to 1.0 and the fifth shows the button; showCancelBtn then keeps this from running again.
    if (ILMatchingSystem::Instance()->canCancelMatch && !showCancelBtn)
    {
        if (showCancelBtnTimer < 1.0F)
        {
            showCancelBtnTimer += TimeUtility::deltaTime();
        }
        else
        {
            showCancelBtn = true;
            // Nothing else shows the exit button: cancelling allowed for a second shows it.
            if (auto* exit = btn_exit.Get())
            {
                exit->GetGameObject().SetActive(true);
            }
        }
    }
}

void ILMatchingUI::Hiding()
{
    showCancelBtn = false;
    showCancelBtnTimer = 0.0F;
    // Pairs with the Subscribe(true) in Enter, so a hidden window no longer hears members or
    // clicks.
    Subscribe(false);
    ILMutexMgrUI::Hiding();
}

}  // namespace Quillmere::UI
