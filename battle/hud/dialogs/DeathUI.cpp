/*
 * Moves the camera among the other players after the local one has died. Enter gathers the
 * candidates and, after a short delay, RandomWatch picks the first; the switch button calls it
 * again for the next. watchPlayerIndex and watchlPlayer carry the current choice between those
 * calls. Hiding has to undo what Enter set up: the camera target, pending calls, click handlers
 * and event listener. The candidates are plain pointers collected once per Enter, so a player who
 * joins later isn't among them.
 */
#include "battle/hud/dialogs/DeathUI.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/hud/core/HudReads.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"

namespace Quillmere::UI
{

namespace
{

GamePlay::World::IMatchPresentation& Camera()
{
    return GamePlay::World::MatchServices::Current().View();
}

}  // namespace

void DeathUI::Init(BaseWindow& win)
{
    showAnimation = false;
    HudDialog::Init(win);
    tran_abilitys_parent = PartObject("skill_parent");
    btn_switchWatcher = Part<ButtonRe>("btn_switchWatcher");
    btn_quit = Part<ButtonRe>("btn_quit");
    // Borrowed from a pool for as long as the dialog exists; Destroy gives it back.
    gotskillview = Quillmere::Resource::ObjectPool<GotSkillView>::GetObj();
    if (auto* strip = PartObject("GotSkillGroupView"))
    {
        gotskillview->Init(strip->GetTransform(), root.Get(), true);
    }
}

void DeathUI::Enter()
{
    HudDialog::Enter();
    ExtensionUtil::AddClickEvent(btn_switchWatcher.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&DeathUI::OnClickSwitchWatchBtn>(this));
    ExtensionUtil::AddClickEvent(btn_quit.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&DeathUI::OnClickQuit>(this));
    // Cleared first, so entering again can't leave two listeners for the same event.
    listens_.Clear();
    listens_.Bus<>(GamePlay::BattleConst::CHOOSE_POWERUP_SUCCESS_EVENT,
                   [this] { HandlerRefreshPowerupsEvent(); });
    Cancel(delayedTween);
    watchPlayerIndex = 0;
    members.clear();
    GamePlay::Actor* local = HudReads::LocalPlayer();
    const bool team = GamePlay::BattleDefine::IsTeam();
    for (GamePlay::Actor* player : HudReads::Players())
    {
        if (player == nullptr || player == local)
        {
            continue;
        }
        // Without teams everyone but the local player can be watched; with teams, opponents are
        // left out.
        if (!team || !GamePlay::BattleExtension::AreOpponents(*player))
        {
            members.push_back(player);
        }
    }
    // Hidden until the delayed call has started the watching; with no candidates it stays hidden.
    MonoUtils::SetActive(btn_switchWatcher.Get(), false);
    if (!members.empty())
    {
        delayedTween = Later(kWatchDelay,
                             [this]
                             {
                                 // The call has fired, so its id is dropped and a later Cancel has
                                 // nothing old to act on.
                                 delayedTween = {};
                                 Camera().RemoveAllCameraTargets(1.5f);
                                 RandomWatch();
                                 MonoUtils::SetActive(btn_switchWatcher.Get(), true);
                             });
    }
    MonoUtils::SetActive(btn_quit.Get(), !team);
    HandlerRefreshPowerupsEvent();
}

void DeathUI::HandlerRefreshPowerupsEvent()
{
    if (HudReads::LocalPlayer() != nullptr && gotskillview)
    {
        gotskillview->SetContent();
    }
}

void DeathUI::RandomWatch()
{
    const int n = static_cast<int>(members.size());
    for (int i = 0; i < n; ++i)
    {
        // Starts after the current index and wraps round, ending on the current one. With three
        // members and index 0 the order is 1, 2, 0, so the first pick after Enter tries member 1,
        // and a sole survivor is found again. With no members the loop doesn't run, so there is no
        // modulo by zero.
        const int at = (i + watchPlayerIndex + 1) % n;
        GamePlay::Actor* candidate = members[static_cast<std::size_t>(at)];
        if (candidate == nullptr || !candidate->isAlive())
        {
            continue;
        }
        watchPlayerIndex = at;
        // Nothing is removed when the same player is picked again.
        if (watchlPlayer != nullptr && watchlPlayer != candidate)
        {
            Camera().RemoveCameraTarget(*watchlPlayer, 0.0f);
        }
        Camera().AddCameraTarget(*candidate, 1.0f, 0.25f);
        watchlPlayer = candidate;
        return;
    }
}

void DeathUI::OnClickSwitchWatchBtn()
{
    RandomWatch();
    if (ButtonRe* button = btn_switchWatcher.Get())
    {
        button->interactable = false;
        // A Ref rather than the raw pointer, because the button may be gone when the delayed call
        // runs.
        dm::engine::scene::Ref<ButtonRe> ref(button);
        Later(kSwitchRest,
              [ref]
              {
                  if (ButtonRe* b = ref.Get())
                  {
                      b->interactable = true;
                  }
              });
    }
}

void DeathUI::OnClickQuit()
{
    if (GamePlay::World::MatchRunner* runner = HudReads::Runner())
    {
        runner->TransitionRoundEnd(true);
    }
}

void DeathUI::Hiding()
{
    if (watchlPlayer != nullptr)
    {
        Camera().RemoveCameraTarget(*watchlPlayer, 1.5f);
    }
    watchlPlayer = nullptr;
    Cancel(delayedTween);
    DropCalls();
    members.clear();
    ExtensionUtil::RemoveClickEvent(
        btn_switchWatcher.Get(), ExtensionUtil::ClickCallback::Bind<&DeathUI::OnClickSwitchWatchBtn>(this));
    ExtensionUtil::RemoveClickEvent(btn_quit.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&DeathUI::OnClickQuit>(this));
    listens_.Clear();
    if (gotskillview)
    {
        gotskillview->CloseDetail();
    }
    HudDialog::Hiding();
}

void DeathUI::Destroy()
{
    Quillmere::Resource::ObjectPool<GotSkillView>::Recycle(std::move(gotskillview));
    gotskillview.reset();
    HudDialog::Destroy();
}

}  // namespace Quillmere::UI
