/*
 * Stands between the battle and an optional earlier presenter: four adapters take the battle's
 * calls, open windows for what the HUD draws and pass the rest to next_, which may be null. Some
 * calls do both, such as the count-downs. Dialogs that need an answer take one of two roads,
 * chosen by PlayerAnswers: the window's own buttons, or next_ deciding while the HUD presses
 * buttons or shows the pick. Delayed callbacks that reach back into HudDialogs hold a weak pointer
 * to alive_ and test it first, as they may run after the object has gone.
 */
#include "battle/hud/host/HudPresentation.h"

#include "core/pools/SceneWorld.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/GainPowerupSmallUI.h"
#include "battle/hud/choice/GainPowerupUI.h"
#include "battle/hud/choice/MapEventUIs.h"
#include "battle/hud/choice/SkillDetailUI.h"
#include "battle/hud/choice/TurntableUI.h"
#include "battle/hud/core/HudServices.h"
#include "battle/hud/dialogs/CountDownUI.h"
#include "battle/hud/dialogs/DeathUI.h"
#include "battle/hud/dialogs/DropPartUI.h"
#include "battle/hud/dialogs/HudDialog.h"
#include "battle/hud/dialogs/PauseUI.h"
#include "battle/hud/dialogs/RespawnUI.h"
#include "battle/hud/dialogs/RoundTitlesUI.h"
#include "battle/hud/dialogs/TutorialSafeUI.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/hud/window/BattleBaseUI.h"
#include "battle/world/BattleManager.h"
#include "ui/system/AlertUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/WindowManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Quillmere::UI
{

namespace
{

// The dialog is on screen (a closed one stays in the cache).
bool Shown(std::string_view name)
{
    const BaseWindow* win = WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(name));
    return win != nullptr && win->Active();
}

// Takes a name with or without the prefix, so callers may pass either form and it is never put on
// twice.
std::string Full(std::string_view name)
{
    return name.starts_with(HudNames::kPrefix) ? std::string(name)
                                               : std::string(HudNames::kPrefix) + std::string(name);
}

// An answer given once: by the dialog a player (or the driver) presses, or directly when no press lands.
template <typename... Args>
struct Once
{
    std::function<void(Args...)> answer;
    void operator()(Args... args)
    {
        // The slot is emptied before the call, so a second press, or an answer that leads back
        // here, finds nothing to run. The local copy also keeps the function alive should the call
        // destroy this object.
        if (auto a = std::exchange(answer, {}))
        {
            a(args...);
        }
    }
    // False once answered, and from the start when an empty function was given. The press loops
    // below stop on it.
    bool Pending() const { return static_cast<bool>(answer); }
};

}  // namespace

// ---- HudPresentation ----

std::string HudPresentation::Translate(std::string_view key)
{
    return UiTerms::Translate(key);
}

GamePlay::IBattleBaseUI* HudPresentation::OpenFloorWindow(std::string_view name, int floorLayer)
{
    // The callback writes this local by reference, so it has to run before OpenFloorWin returns.
    // The result stays null when the window's SWin is not an IBattleBaseUI.
    GamePlay::IBattleBaseUI* opened = nullptr;
    WindowManager::OpenFloorWin(
        Full(name),
        [&opened](BaseWindow& win) { opened = dynamic_cast<GamePlay::IBattleBaseUI*>(win.SWin.get()); },
        floorLayer, true);
    return opened;
}

void HudPresentation::DestroyFloorWindow(std::string_view name)
{
    WindowManager::DestroyFloorWin(Full(name));
}

bool HudPresentation::CloseDialog(std::string_view name, bool saveHistory)
{
    return WindowManager::CloseDialog(Full(name), saveHistory);
}

void HudPresentation::OpenRookiePeriodTip(GamePlay::Entity& follow, dm::engine::fixmath::FloatVector2 offset)
{
    // The tip points at the controls of the HUD's own dialogs; an entity is for the views to point at.
    if (next_ != nullptr)
    {
        next_->OpenRookiePeriodTip(follow, offset);
    }
}

void HudPresentation::ShowMessageBox(std::string title, std::string text, std::function<void(bool)> onButton)
{
    // The box takes the text ahead of the title, the reverse of this method's own order. The
    // callback passes true and nothing else, so a caller hears of the one wired button only.
    Util::MessageBoxTwoBtn(text, title,
                           [onButton = std::move(onButton)]
                           {
                               if (onButton)
                               {
                                   onButton(true);
                               }
                           });
}

void HudPresentation::ShowAlert(std::string text, int alertType)
{
    if (DialogHoldsToasts())
    {
        // A full list loses its oldest toast: with the limit of 4 and A, B, C, D waiting, a new E
        // leaves B, C, D, E.
        if (waiting_.size() >= kMostWaiting)
        {
            waiting_.erase(waiting_.begin());
        }
        waiting_.push_back({std::move(text), alertType});
        return;
    }
    Util::ShowAlert(text, static_cast<Quillmere::Define::AlertType>(alertType));
}

// Both ShowAlert and KeepToastsOffDialogs rest on this list. A dialog that is not named here does
// not hold toasts back, so a new one that waits for taps has to be added.
bool HudPresentation::DialogHoldsToasts()
{
    static constexpr std::string_view kWaitingForTaps[] = {
        PauseUI::UINAME,       RespawnUI::UINAME,          TutorialSafeUI::UINAME,
        GainPowerupUI::UINAME, GainPowerupSmallUI::UINAME, PowerupUpgradeUI::UINAME,
        EncounterUI::UINAME,   AnswerUI::UINAME,           TurntableUI::UINAME,
        SkillDetailUI::UINAME};
    return std::any_of(std::begin(kWaitingForTaps), std::end(kWaitingForTaps),
                       [](std::string_view name) { return Shown(name); });
}

void HudPresentation::KeepToastsOffDialogs()
{
    const bool held = DialogHoldsToasts();
    // Acts only on the change from free to held. held_ carries the last frame's state, so the
    // clearing runs once per hold, not on each of its frames.
    if (held && !held_)
    {
        // The battle's toasts on screen go as the dialog comes (the window with its notices: a closed one
        // would bring them back); what the dialog itself raises (an advert's failure) shows over it.
        const std::string alerts(AlertUI::UINAME);
        if (const BaseWindow* shown = WindowManager::GetWindowCacheByName(WindowType::TopDialog, alerts);
            shown != nullptr && shown->Active())
        {
            WindowManager::DestroyWindowByName(alerts, WindowType::TopDialog);
        }
    }
    // Stored before the return below; otherwise each frame of a hold would look like its first.
    held_ = held;
    if (held)
    {
        return;
    }
    // The list is taken out whole first, so waiting_ is already empty whatever the alerts set off.
    // They go to Util directly, oldest first, and not through ShowAlert above, which could queue
    // them again.
    for (Toast& toast : std::exchange(waiting_, {}))
    {
        Util::ShowAlert(toast.text, static_cast<Quillmere::Define::AlertType>(toast.type));
    }
}

void HudPresentation::SendEvent(std::string_view name)
{
    // Both sides hear the event, the bus of the current battle before the presentation behind.
    GamePlay::BattleBus::Current().Send<>(name);
    if (next_ != nullptr)
    {
        next_->SendEvent(name);
    }
}

void HudPresentation::FollowWithCamera(GamePlay::Entity& entity)
{
    if (next_ != nullptr)
    {
        next_->FollowWithCamera(entity);
    }
}

void HudPresentation::RemoveCameraTarget(GamePlay::Entity& entity, float seconds)
{
    if (next_ != nullptr)
    {
        next_->RemoveCameraTarget(entity, seconds);
    }
}

void HudPresentation::HideAllBars()
{
    if (next_ != nullptr)
    {
        next_->HideAllBars();
    }
}

GamePlay::IEntityHud* HudPresentation::GetHud(GamePlay::Entity& entity)
{
    // Null when nothing is behind, so callers have to cope with an entity that has no HUD.
    return next_ != nullptr ? next_->GetHud(entity) : nullptr;
}

void HudPresentation::PlayDamage(std::vector<GamePlay::DamageData> list, GamePlay::Actor& actor)
{
    if (next_ != nullptr)
    {
        next_->PlayDamage(std::move(list), actor);
    }
}

void HudPresentation::PlayEffect(int kind, dm::engine::fixmath::FloatVector3 at)
{
    if (next_ != nullptr)
    {
        next_->PlayEffect(kind, at);
    }
}

void HudPresentation::EmitRicochet(dm::engine::fixmath::FloatVector3 at, float angle, float strength)
{
    if (next_ != nullptr)
    {
        next_->EmitRicochet(at, angle, strength);
    }
}

// ---- HudDialogs ----

void HudDialogs::ShowCountDown(std::string_view title, float remaining, float duration)
{
    // The title is copied into a string because the view may point at text that is gone if the
    // window runs the callback later.
    HudDialog::Open<CountDownUI>(CountDownUI::UINAME,
                                 [t = std::string(title), remaining, duration](CountDownUI& ui)
                                 { ui.CountDown(t, remaining, duration, false, {}); });
    if (next_ != nullptr)
    {
        next_->ShowCountDown(title, remaining, duration);
    }
}

void HudDialogs::ShowRoundTitle(std::string_view key, float seconds)
{
    HudDialog::Open<RoundTitlesUI>(RoundTitlesUI::UINAME, [k = std::string(key), seconds](RoundTitlesUI& ui)
                                   { ui.ShowString(k, seconds); });
    if (next_ != nullptr)
    {
        next_->ShowRoundTitle(key, seconds);
    }
}

void HudDialogs::ShowDeath(std::string_view countDownKey, float seconds)
{
    HudDialog::Open<DeathUI>(DeathUI::UINAME);
    // The respawn count-down follows on the HUD's own clock, so the battle's schedule stays as it is; a
    // death with no respawn (no key) has none.
    auto* tweens = countDownKey.empty() ? nullptr : Quillmere::Core::SceneWorld::Tweens();
    // Null covers two cases, an empty key and a scene without tweens. Both show the death dialog
    // with no count-down after it.
    if (tweens != nullptr)
    {
        // The callback holds copies of the key and the seconds and not this object, so it stays
        // valid even if the dialogs go within the 0.8 s.
        tweens->DelayedCall(
            kCountDownDelay,
            [key = std::string(countDownKey), seconds]
            {
                HudDialog::Open<CountDownUI>(CountDownUI::UINAME, [key, seconds](CountDownUI& ui)
                                             { ui.CountDown(key, seconds, 0.0f, false, {}); });
            },
            true);
    }
    if (next_ != nullptr)
    {
        next_->ShowDeath(countDownKey, seconds);
    }
}

namespace
{

// Null when no such window is cached, or when its SWin is of another type.
GainPowerupSmallUI* OpenSmallDialog()
{
    BaseWindow* win =
        WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(GainPowerupSmallUI::UINAME));
    return win != nullptr ? dynamic_cast<GainPowerupSmallUI*>(win->SWin.get()) : nullptr;
}

}  // namespace

// True whenever nothing is behind, so a false result also proves that next_ is set. The branches
// for false call next_ without a null check and depend on this.
bool HudDialogs::PlayerAnswers() const
{
    return next_ == nullptr || hud_.Def().playerAnswers;
}

void HudDialogs::OpenPowerupChoice(GamePlay::Actor& hero)
{
    if (!PlayerAnswers())
    {
        // The dialogs behind draw and pick; the window opens on each pick and shows that very offer.
        next_->OpenPowerupChoice(hero);
        // Moving the number on disarms a close timer left from an earlier choice: one armed at 3
        // no longer matches at 4 and leaves this window alone.
        ++choiceGeneration_;
        // Comes before the new listening, so that repeated choices do not pile up listeners for
        // the same event.
        choice_.Clear();
        choice_.Bus<>(GamePlay::BattleConst::CHOOSE_POWERUP_SUCCESS_EVENT,
                      [this, alive = std::weak_ptr<int>(alive_)]
                      {
                          // The pick is counted after its event: look once it is.
                          if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
                          {
                              tweens->DelayedCall(
                                  0.0f,
                                  [this, alive]
                                  {
                                      // alive_ is destroyed with this object, so an expired
                                      // pointer means that no member may be touched. The test has
                                      // to come before the call.
                                      if (!alive.expired())
                                      {
                                          RefreshPowerupChoice();
                                      }
                                  },
                                  true);
                          }
                      });
        return;
    }
    OpenPlayersPowerupChoice();
}

void HudDialogs::OpenPlayersPowerupChoice()
{
    // The player's own pick: the reels roll, and a tap on a stopped reel's button takes its series.
    GamePlay::BattleContext* battle = &GamePlay::BattleContext::Current();
    HudDialog::Open<GainPowerupSmallUI>(
        GainPowerupSmallUI::UINAME,
        [battle](GainPowerupSmallUI& ui)
        {
            // The result tells whether picks are still waiting: with 2 due, the first tap leaves 1
            // and gives true, the second leaves 0 and gives false. With no local player nothing is
            // gained and it is false at once. The battle is the one that was current when the
            // window opened, so it has to outlive these handlers.
            ui.onChoose = [battle](const SkillSeriesCfg& series)
            {
                GamePlay::Actor* player = BattleManager::mPlayer();
                if (player == nullptr)
                {
                    return false;
                }
                auto& heroes = battle->Slot<GamePlay::World::MatchServices>().Heroes();
                GamePlay::BattleUtil::GainSkill(*player, &series);
                heroes.LogChooseSkill(*player, series.ID);
                // A reference to the stored count, so the subtraction below is the bookkeeping
                // itself and not work on a copy.
                std::int32_t& waiting = heroes.WaitUpgradePowerupCount(*player);
                waiting -= 1;
                return waiting > 0;
            };
            ui.onNothing = [battle]
            {
                // The whole count goes to 0 instead of dropping by one: 3 waiting picks are all
                // given up together.
                if (GamePlay::Actor* player = BattleManager::mPlayer())
                {
                    battle->Slot<GamePlay::World::MatchServices>().Heroes().WaitUpgradePowerupCount(*player) =
                        0;
                }
            };
            // Called last, so both handlers are in place should the draw need one straight away.
            ui.RandomPowerups();
        });
}

void HudDialogs::RefreshPowerupChoice()
{
    const GamePlay::World::PowerupPick* pick = next_ != nullptr ? next_->LastPowerupPick() : nullptr;
    // The number tells a new pick from one already shown. When two picks come before the delayed
    // looks run, the first look shows the latest and the second stops here. shownPick_ starts at
    // 0, so pick numbers have to start above it.
    if (pick == nullptr || pick->number == shownPick_)
    {
        return;
    }
    shownPick_ = pick->number;
    // Captures the two members and not the pointer, since next_ may hold another pick by the time
    // the window runs this.
    auto show = [candidates = pick->candidates, offer = pick->offer](GainPowerupSmallUI& ui)
    {
        // The picks are the dialogs' behind: the reels only show them.
        ui.onChoose = [](const SkillSeriesCfg&) { return true; };
        // Both handlers are replaced because the same window also serves the player's own choice,
        // whose handlers gain a skill and change the waiting count.
        ui.onNothing = [] {};
        ui.ShowDrawn(candidates, offer);
    };
    // A window that is already there is filled again in place; only a missing one is opened.
    if (GainPowerupSmallUI* ui = OpenSmallDialog())
    {
        show(*ui);
    }
    else
    {
        HudDialog::Open<GainPowerupSmallUI>(GainPowerupSmallUI::UINAME, show);
    }
    // The listener that leads here is armed only when the player does not answer, so this asks
    // next_ whether more picks follow, not whether the window is on screen. While they do,
    // listening goes on.
    if (IsPowerupChoiceOpen())
    {
        return;
    }
    // The last pick is made: its offer stays a moment before the window goes.
    choice_.Clear();
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    // With no tweens nothing could close the window later, so it goes at once and the last offer
    // gets no extra time.
    if (tweens == nullptr)
    {
        HudDialog::CloseByName(GainPowerupSmallUI::UINAME);
        return;
    }
    tweens->DelayedCall(
        kLastPickSeconds,
        [generation = choiceGeneration_, this, alive = std::weak_ptr<int>(alive_)]
        {
            // The alive test stands first because the others read members. After it, a newer
            // choice has moved the generation on, a choice open again behind still needs the
            // window, and with no window there is nothing to close.
            if (!alive.expired() && generation == choiceGeneration_ && !IsPowerupChoiceOpen() &&
                OpenSmallDialog() != nullptr)
            {
                HudDialog::CloseByName(GainPowerupSmallUI::UINAME);
            }
        },
        true);
}

void HudDialogs::ClosePowerupChoice()
{
    if (next_ != nullptr)
    {
        next_->ClosePowerupChoice();
    }
    // Disarms the close timer of a last pick, which would otherwise fire after this choice was
    // closed and could shut the window of a later one.
    ++choiceGeneration_;
    choice_.Clear();
    if (OpenSmallDialog() != nullptr)
    {
        HudDialog::CloseByName(GainPowerupSmallUI::UINAME);
    }
}

// Each road has its own source: the window on screen when the player answers, the state of next_
// when not. On the second road the window may still be up for the 1.5 s of the last offer while
// this already says false.
bool HudDialogs::IsPowerupChoiceOpen() const
{
    if (PlayerAnswers())
    {
        return Shown(GainPowerupSmallUI::UINAME);
    }
    return next_->IsPowerupChoiceOpen();
}

void HudDialogs::ShowLevelTitle(bool boss, std::int32_t level, float seconds)
{
    std::string text;
    if (!boss)
    {
        // A term with no translation falls back to its key, so the title is never blank.
        std::string term = UiTerms::Translate("BreakThrough_UI_01");
        if (term.empty())
        {
            term = "BreakThrough_UI_01";
        }
        // The callback ignores the placeholder's name, so each one gets the level: at level 7 they
        // all read 7. For a boss the text stays empty and is not used.
        text = UiTerms::FillPlaceholders(term, [level](std::string_view) { return std::to_string(level); });
    }
    HudDialog::Open<RoundTitlesUI>(RoundTitlesUI::UINAME,
                                   [boss, text, seconds](RoundTitlesUI& ui)
                                   {
                                       if (boss)
                                       {
                                           ui.ShowWarning("BOSS", seconds);
                                       }
                                       else
                                       {
                                           ui.ShowString(text, seconds);
                                       }
                                   });
    if (next_ != nullptr)
    {
        next_->ShowLevelTitle(boss, level, seconds);
    }
}

void HudDialogs::OpenRespawn(float countdown, std::function<void(bool)> answer)
{
    // Shared by the dialog and by the callback given to next_, so whichever comes first answers
    // and the other finds the slot empty.
    auto once = std::make_shared<Once<bool>>();
    once->answer = std::move(answer);
    // Rounds up to whole seconds: 4.2 gives 5 and -1 gives 0. NaN and infinity are turned into 0
    // before the cast, as converting them to int is undefined.
    const int seconds = std::isfinite(countdown) ? static_cast<int>(std::ceil(std::max(countdown, 0.0f))) : 0;
    HudDialog::Open<RespawnUI>(RespawnUI::UINAME, [once, seconds](RespawnUI& ui)
                               { ui.SetUI(seconds, [once](bool r) { (*once)(r); }); });
    if (PlayerAnswers())
    {
        // A player answers through the dialog; without one nobody can.
        if (!WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(RespawnUI::UINAME)))
        {
            (*once)(false);
        }
        return;
    }
    next_->OpenRespawn(countdown,
                       [this, once, seconds](bool accept)
                       {
                           // The dialog's buttons work on this road too, so an answer given there
                           // first stands and the later decision is dropped.
                           if (!once->Pending())
                           {
                               return;
                           }
                           bool landed = true;
                           if (accept)
                           {
                               // Goes through the button a player would tap, so the dialog gives
                               // the answer itself, as in a played battle.
                               landed = hud_.Press(RespawnUI::UINAME, "root/btn_ad");
                           }
                           else
                           {
                               // Each tap on the backdrop takes a second off, until the dialog answers.
                               for (int i = 0; i <= seconds && landed && once->Pending(); ++i)
                               {
                                   // With 5 seconds i runs from 0 to 5, which allows six taps, one
                                   // more than the seconds. A tap that does not land or an answer
                                   // ends the loop sooner.
                                   landed = hud_.Press(RespawnUI::UINAME, "bg");
                               }
                           }
                           // A press that found no target cannot make the dialog answer, so the
                           // decision is handed over directly and the battle is not left waiting.
                           // If an earlier tap did answer, this call does nothing.
                           if (!landed)
                           {
                               (*once)(accept);
                           }
                       });
}

void HudDialogs::OpenDropParts(const std::vector<std::shared_ptr<GamePlay::VerifyInfo>>& records)
{
    // The copy of the list shares ownership of its records, so they live at least as long as the
    // callback.
    HudDialog::Open<DropPartUI>(DropPartUI::UINAME, [records](DropPartUI& ui) { ui.SetUI(records); });
    if (next_ != nullptr)
    {
        next_->OpenDropParts(records);
    }
}

void HudDialogs::OpenTutorialSafe(const std::vector<std::string>& pages, std::function<void()> done)
{
    auto once = std::make_shared<Once<>>();
    once->answer = std::move(done);
    HudDialog::Open<TutorialSafeUI>(TutorialSafeUI::UINAME, [once, pages](TutorialSafeUI& ui)
                                    { ui.ShowTip(pages, [once] { (*once)(); }); });
    if (PlayerAnswers())
    {
        // With no dialog in the cache there is nothing to tap through, so done runs straight away
        // and the caller can go on.
        if (!WindowManager::GetWindowCacheByName(WindowType::Dialog, std::string(TutorialSafeUI::UINAME)))
        {
            (*once)();
        }
        return;
    }
    // Keeps the number of pages and not the list, which is the caller's and may be gone when next_
    // calls back.
    next_->OpenTutorialSafe(pages,
                            [this, once, count = pages.size()]
                            {
                                // One tap a page; the tap on the last goes on.
                                bool landed = true;
                                // Allows one tap more than there are pages: 3 pages give i from 0
                                // to 3, and an empty list still gets one tap.
                                for (std::size_t i = 0; i <= count && landed && once->Pending(); ++i)
                                {
                                    landed = hud_.Press(TutorialSafeUI::UINAME, "root/background");
                                }
                                if (!landed)
                                {
                                    (*once)();
                                }
                            });
}

void HudDialogs::OpenAssignedPowerups(GamePlay::Actor& hero, const std::vector<std::int32_t>& series)
{
    // Unlike the revive offer and the safety tip, this road opens no window: next_ takes over the
    // whole task.
    if (!PlayerAnswers())
    {
        next_->OpenAssignedPowerups(hero, series);
        return;
    }
    // The player takes one of the guide's series on the cards (the dialog gains it for the local hero).
    HudDialog::Open<GainPowerupUI>(GainPowerupUI::UINAME,
                                   [series](GainPowerupUI& ui)
                                   {
                                       // A map event's answers from an earlier opening do not serve here.
                                       ui.onChosen = {};
                                       ui.onWantAll = {};
                                       ui.onNothing = {};
                                       ui.AssignPowerups(series);
                                   });
}

// ---- HudLevelPresentation ----

void HudLevelPresentation::OutOfBound(GamePlay::Actor& hero, dm::engine::fixmath::Fixed timer, float left)
{
    // With nothing behind the call is dropped, as the HUD draws no such warning itself. The other
    // plain forwards of this class do the same.
    if (next_ != nullptr)
    {
        next_->OutOfBound(hero, timer, left);
    }
}

void HudLevelPresentation::StopOutOfBound(GamePlay::Actor& hero)
{
    if (next_ != nullptr)
    {
        next_->StopOutOfBound(hero);
    }
}

void HudLevelPresentation::EnableOutOfBoundsArrow(GamePlay::Actor& hero)
{
    if (next_ != nullptr)
    {
        next_->EnableOutOfBoundsArrow(hero);
    }
}

void HudLevelPresentation::EmitCellParticle(std::string_view system, dm::engine::fixmath::FloatVector3 at,
                                            int count)
{
    if (next_ != nullptr)
    {
        next_->EmitCellParticle(system, at, count);
    }
}

bool HudLevelPresentation::HasCellParticles(std::string_view system)
{
    // Without a presentation behind this is false even after EmitCellParticle, whose call was
    // dropped in the same way.
    return next_ != nullptr && next_->HasCellParticles(system);
}

void HudLevelPresentation::ClearCellParticles()
{
    if (next_ != nullptr)
    {
        next_->ClearCellParticles();
    }
}

void HudLevelPresentation::SpawnIceDecal(GamePlay::MovingFloor* floor, dm::engine::fixmath::FloatVector3 at,
                                         float angle)
{
    if (next_ != nullptr)
    {
        next_->SpawnIceDecal(floor, at, angle);
    }
}

void HudLevelPresentation::SpawnToxiDecal(GamePlay::MovingFloor* floor, dm::engine::fixmath::FloatVector3 at,
                                          float angle)
{
    if (next_ != nullptr)
    {
        next_->SpawnToxiDecal(floor, at, angle);
    }
}

void HudLevelPresentation::CountDown(std::string_view titleKey, int count, float duration)
{
    // Opens the same window as the match's count-downs and the respawn one. It takes the count as
    // a float, while next_ gets the integer as it came.
    HudDialog::Open<CountDownUI>(CountDownUI::UINAME,
                                 [t = std::string(titleKey), count, duration](CountDownUI& ui)
                                 { ui.CountDown(t, static_cast<float>(count), duration, false, {}); });
    if (next_ != nullptr)
    {
        next_->CountDown(titleKey, count, duration);
    }
}

void HudLevelPresentation::BoundaryLine(const std::vector<dm::engine::fixmath::FloatVector2>& corners)
{
    if (next_ != nullptr)
    {
        next_->BoundaryLine(corners);
    }
}

void HudLevelPresentation::BoundaryMarker(bool shown, dm::engine::fixmath::FloatVector2 at)
{
    if (next_ != nullptr)
    {
        next_->BoundaryMarker(shown, at);
    }
}

// ---- HudSessionHost ----

void HudSessionHost::StartLoading()
{
    // Does nothing without a host behind, unlike MessageBoxOneBtn and DestroyPooledObjects below,
    // which then fall back to the base class.
    if (next_ != nullptr)
    {
        next_->StartLoading();
    }
}

void HudSessionHost::EndLoading()
{
    if (next_ != nullptr)
    {
        next_->EndLoading();
    }
}

void HudSessionHost::OnExitBattleState()
{
    if (next_ != nullptr)
    {
        next_->OnExitBattleState();
    }
}

void HudSessionHost::SetUICameraRenderTypeValue(int value)
{
    if (next_ != nullptr)
    {
        next_->SetUICameraRenderTypeValue(value);
    }
}

void HudSessionHost::WindowBack()
{
    if (next_ != nullptr)
    {
        next_->WindowBack();
    }
}

void HudSessionHost::OpenPauseDialog()
{
    // Not passed on to next_, since a host with a pause dialog of its own could then open a second
    // one.
    HudDialog::Open<PauseUI>(PauseUI::UINAME);
}

void HudSessionHost::MessageBoxOneBtn(std::string_view key, std::function<void()> onClick)
{
    // One receiver only: onClick is moved into the call, so the return keeps an emptied callback
    // from reaching the base class below.
    if (next_ != nullptr)
    {
        next_->MessageBoxOneBtn(key, std::move(onClick));
        return;
    }
    IBattleSessionHost::MessageBoxOneBtn(key, std::move(onClick));
}

void HudSessionHost::DestroyPooledObjects()
{
    // The base version runs only when no host is behind, so the work is done by one of the two and
    // not by both.
    if (next_ != nullptr)
    {
        next_->DestroyPooledObjects();
        return;
    }
    IBattleSessionHost::DestroyPooledObjects();
}

}  // namespace Quillmere::UI
