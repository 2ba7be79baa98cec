/*
 * Drives the strip at the top of the battle window from device status, the match type and battle
 * events. Init finds the widgets by path and must come first; Enter shows the root and hooks the
 * events, and SetUI fills in the first state. From then on clicks, bus messages and status events
 * call the same setters and RefreshRanking. SwitchRunner keeps at most one mode module bound in
 * cur_match_bind. Hiding and Cleanup both unhook the events and disable that module.
 */
#include "battle/hud/top/MatchTopView.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/pools/ListPool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudServices.h"
#include "battle/world/BattleManager.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

using Handler = Quillmere::Core::EventsManager::EventHandler;

}  // namespace

// A level equal to a threshold falls into the lower band: 0.7 is band 1 and 0.2 is band 2. NaN
// fails both comparisons and also ends in band 2.
int MatchTopView::BatteryBand(float level)
{
    if (level > P_STATUS_THRESHOLD[0])
    {
        return 0;
    }
    return level > P_STATUS_THRESHOLD[1] ? 1 : 2;
}

// Rounds up, so a bar goes out only once its quarter is used up: 0.01 shows 1 bar, 0.5 shows 2 and
// 0.51 shows 3. A non-finite level counts as empty, which also keeps NaN away from the integer
// cast.
int MatchTopView::BatteryBars(float level)
{
    const float clamped = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::ceil(clamped * 4.0f));
}

// Both limits belong to the middle icon: 199 gives 0, 200 and 400 give 1, 401 gives 2.
int MatchTopView::WifiIcon(std::int32_t rtt)
{
    if (rtt < WIFI_SPEEDS[0])
    {
        return 0;
    }
    return rtt > WIFI_SPEEDS[1] ? 2 : 1;
}

// Binds the view to a window's widgets. A widget that is not found leaves its Ref empty, and the
// users of these Refs check for that or pass the null on to a helper.
void MatchTopView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    kingOfHillModule = ExtensionUtil::FindComponent<UIMatchTopKingOfHillModule>(transf, "KingOfTheHillView");
    breakthroughModule =
        ExtensionUtil::FindComponent<UIMatchTopBreakthroughModule>(transf, "BreakthroughView");
    lootExpModule = ExtensionUtil::FindComponent<UIMatchTopDeathLootModule>(transf, "LootExpView");
    challengeModule = ExtensionUtil::FindComponent<UIMatchTopChallengeModule>(transf, "ChallengeView");
    treasureZoneModule = ExtensionUtil::FindComponent<UIMatchTopTreasureZoneView>(transf, "TreasureZoneView");
    killInfoPanel = ExtensionUtil::FindComponent<UIKillInformationPanel>(transf, "KillInformation");
    rankingPanle = ExtensionUtil::FindComponent<UIBattleScoreRankingPanel>(transf, "KillRankingList");
    pause_btn = ExtensionUtil::FindComponent<ButtonRe>(transf, "System/PauseButton");
    quit_btn = ExtensionUtil::FindComponent<ButtonRe>(transf, "System/QuitBtn");
    // The casts to the shared base let one loop initialise the modules of different types; a
    // missing one is skipped.
    for (UIMatchTopModule* module : {static_cast<UIMatchTopModule*>(kingOfHillModule.Get()),
                                     static_cast<UIMatchTopModule*>(breakthroughModule.Get()),
                                     static_cast<UIMatchTopModule*>(lootExpModule.Get()),
                                     static_cast<UIMatchTopModule*>(challengeModule.Get()),
                                     static_cast<UIMatchTopModule*>(treasureZoneModule.Get())})
    {
        if (module != nullptr)
        {
            module->Init();
        }
    }
    if (UIKillInformationPanel* feed = killInfoPanel.Get())
    {
        feed->Init();
    }
    // Emptied first so that a second Init does not append to the old entries. The position in each
    // list is the number in the widget's name, which SetBatteryStatus and SetWifiStatus rely on.
    batterys.clear();
    wifis.clear();
    for (int i = 0; i < 4; ++i)
    {
        batterys.emplace_back(
            ExtensionUtil::FindComponent<ImageRe>(transf, "System/battery/w" + std::to_string(i)));
    }
    for (int i = 0; i < 3; ++i)
    {
        wifis.emplace_back(
            ExtensionUtil::FindComponent<ImageRe>(transf, "System/wifi/w" + std::to_string(i)));
    }
}

// Buttons are hooked here, so Init must already have found them. Battery, network and mode module
// are not filled in until SetUI.
void MatchTopView::Enter()
{
    MonoUtils::SetActive(root.Get(), true);
    AddEvent();
}

void MatchTopView::SetUI()
{
    SetBatteryStatus();
    SetWifiStatus();
    SwitchRunner();
}

// Hides the root only: the events stay hooked and the module stays bound, so updates still arrive
// while frozen and UnFreeze needs no refresh.
void MatchTopView::Freeze()
{
    MonoUtils::SetActive(root.Get(), false);
}

void MatchTopView::UnFreeze()
{
    MonoUtils::SetActive(root.Get(), true);
}

// Closes the view but keeps the widgets found by Init, so Enter and SetUI can open it again.
void MatchTopView::Hiding()
{
    RemoveEvent();
    if (UIMatchTopModule* module = cur_match_bind.Get())
    {
        module->Disable();
    }
    // Forgetting the disabled module lets the next SwitchRunner bind and enable one afresh.
    cur_match_bind = {};
    if (UIKillInformationPanel* feed = killInfoPanel.Get())
    {
        feed->OnClose();
    }
    Freeze();
}

// Works with or without an earlier Hiding: RemoveEvent returns at once when nothing is hooked, and
// an empty cur_match_bind is skipped.
void MatchTopView::Cleanup()
{
    // Must run before the button Refs are emptied below, since removing the click handlers needs
    // the buttons.
    RemoveEvent();
    if (UIMatchTopModule* module = cur_match_bind.Get())
    {
        module->Disable();
    }
    cur_match_bind = {};
    root = {};
    killInfoPanel = {};
    rankingPanle = {};
    pause_btn = {};
    quit_btn = {};
    batterys.clear();
    wifis.clear();
    IPoolObject::Cleanup();
}

// Colours the whole row by band, hidden bars included, and shows the first few: at level 0.5 the
// four bars turn orange and w0 and w1 are visible.
void MatchTopView::SetBatteryStatus()
{
    const float level = HudServices::Current().BatteryLevel();
    const int band = BatteryBand(level);
    const int bars = BatteryBars(level);
    for (std::size_t i = 0; i < batterys.size(); ++i)
    {
        ImageRe* bar = batterys[i].Get();
        if (bar == nullptr)
        {
            continue;
        }
        bar->color = P_STATUS_COLOR[static_cast<std::size_t>(band)];
        bar->SetVerticesDirty();
        MonoUtils::SetActive(&bar->GetGameObject(), static_cast<int>(i) < bars);
    }
}

void MatchTopView::SetWifiStatus()
{
    // Exactly one icon index matches, so showing one icon hides the other two.
    const int icon = WifiIcon(HudServices::Current().CacheRTT());
    for (std::size_t i = 0; i < wifis.size(); ++i)
    {
        MonoUtils::SetActive(wifis[i].Get(), static_cast<int>(i) == icon);
    }
}

// Fits the bar to the current match type. It may be called again at any time: an unchanged module
// is not disabled first, but its Enable runs again.
void MatchTopView::SwitchRunner()
{
    const MatchDefinition match = HudReads::Match();
    const bool pve = GamePlay::BattleUtil::IsPve(static_cast<int>(match));
    if (pve)
    {
        if (UIBattleScoreRankingPanel* ranking = rankingPanle.Get())
        {
            ranking->OnClose();
        }
    }
    else
    {
        RefreshRanking();
    }
    // Pausing is offered in PvE matches except the breakthrough tutorial, and the quit button only
    // in the hero trial.
    MonoUtils::SetActive(pause_btn.Get(), pve && match != MatchDefinition::BreakthroughTutorial);
    MonoUtils::SetActive(quit_btn.Get(), match == MatchDefinition::HeroTrial);
    UIMatchTopModule* chosen = nullptr;
    switch (match)
    {
        case MatchDefinition::KingOfTheHill:
            chosen = kingOfHillModule.Get();
            break;
        case MatchDefinition::Tutorial:
        case MatchDefinition::LootExp:
            chosen = lootExpModule.Get();
            break;
        case MatchDefinition::Breakthrough:
        case MatchDefinition::BreakthroughTutorial:
            chosen = breakthroughModule.Get();
            break;
        case MatchDefinition::Challenge:
            chosen = challengeModule.Get();
            break;
        case MatchDefinition::TreasureZone:
            chosen = treasureZoneModule.Get();
            break;
        // Other match types have no module, so chosen stays null and a module left from before is
        // switched off below.
        default:
            break;
    }
    // The old module is disabled before the new one is enabled, so two are not active together
    // through this view.
    if (UIMatchTopModule* current = cur_match_bind.Get(); current != nullptr && current != chosen)
    {
        current->Disable();
        cur_match_bind = {};
    }
    if (chosen != nullptr)
    {
        cur_match_bind = chosen;
        chosen->Enable();
    }
}

// Gathers the total record of each non-null player in the order HudReads gives them; no sorting
// happens here. The list is rebuilt on each call, so no earlier scores linger.
void MatchTopView::RefreshRanking()
{
    std::vector<std::shared_ptr<PlayerBattleRecordData>> list;
    for (GamePlay::Actor* player : HudReads::Players())
    {
        if (player != nullptr)
        {
            list.push_back(HudReads::TotalRecord(*player));
        }
    }
    if (UIBattleScoreRankingPanel* ranking = rankingPanle.Get())
    {
        ranking->ShowRanking(list);
    }
}

void MatchTopView::OnClickPauseBtn()
{
    if (auto* manager = BattleManager::instance())
    {
        manager->Pause(true);
    }
}

void MatchTopView::OnClickQuitBtn()
{
    GamePlay::BattleUtil::QuitBattleBox("MAP_EVENT_18", "EXIT_GAME_TXT", {});
}

// An entry needs both sides, so a death without a killer adds nothing to the feed.
void MatchTopView::ReceiveKillerInfomation(GamePlay::Actor* killer, GamePlay::Actor* dead)
{
    UIKillInformationPanel* feed = killInfoPanel.Get();
    if (feed != nullptr && killer != nullptr && dead != nullptr)
    {
        feed->ReceiveKillerInfomation(*killer, *dead);
    }
}

void MatchTopView::OnBatteryInfoChange(Quillmere::Core::EventData&)
{
    SetBatteryStatus();
}

void MatchTopView::OnWifiSpeedInfoChange(Quillmere::Core::EventData&)
{
    SetWifiStatus();
}

// Unhooks first, so entering twice without Hiding does not leave handlers registered twice.
// Anything added here outside listens_ needs its counterpart in RemoveEvent.
void MatchTopView::AddEvent()
{
    RemoveEvent();
    hooked_ = true;
    ExtensionUtil::AddClickEvent(pause_btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&MatchTopView::OnClickPauseBtn>(this));
    ExtensionUtil::AddClickEvent(quit_btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&MatchTopView::OnClickQuitBtn>(this));
    listens_.Bus<GamePlay::Actor*, GamePlay::Actor*>(GamePlay::BattleConst::PLAYER_EVENT_KILL_INFOMANTION,
                                                     [this](GamePlay::Actor* killer, GamePlay::Actor* dead)
                                                     { ReceiveKillerInfomation(killer, dead); });
    listens_.Bus<>(GamePlay::BattleConst::REFRESH_MATCH_RANGING, [this] { RefreshRanking(); });
    // Only loot exp asks for a refresh; every PvP score moves at a kill, which a death follows, so the
    // ranking follows the scores in every mode that shows it.
    listens_.Bus<GamePlay::Actor*>(GamePlay::BattleConst::PLAYER_DEATH,
                                   [this](GamePlay::Actor*)
                                   {
                                       // The match type is read at each death rather than at
                                       // hooking time, so the check follows the match then being
                                       // played.
                                       if (!GamePlay::BattleUtil::IsPve(static_cast<int>(HudReads::Match())))
                                       {
                                           RefreshRanking();
                                       }
                                   });
    Quillmere::Core::EventsManager::Subscrib(HudNames::BatteryInfoChange,
                                             Handler::Bind<&MatchTopView::OnBatteryInfoChange>(this));
    Quillmere::Core::EventsManager::Subscrib(HudNames::WifiSpeedInfoChange,
                                             Handler::Bind<&MatchTopView::OnWifiSpeedInfoChange>(this));
}

// The removals name the same method and object pairs as AddEvent. The handlers hold a plain this,
// so they must be gone before the view is destroyed.
void MatchTopView::RemoveEvent()
{
    if (!hooked_)
    {
        return;
    }
    hooked_ = false;
    ExtensionUtil::RemoveClickEvent(pause_btn.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&MatchTopView::OnClickPauseBtn>(this));
    ExtensionUtil::RemoveClickEvent(quit_btn.Get(),
                                    ExtensionUtil::ClickCallback::Bind<&MatchTopView::OnClickQuitBtn>(this));
    // Drops the bus listeners together; the click and status handlers around it are removed one by
    // one.
    listens_.Clear();
    Quillmere::Core::EventsManager::UnSubscrib(HudNames::BatteryInfoChange,
                                               Handler::Bind<&MatchTopView::OnBatteryInfoChange>(this));
    Quillmere::Core::EventsManager::UnSubscrib(HudNames::WifiSpeedInfoChange,
                                               Handler::Bind<&MatchTopView::OnWifiSpeedInfoChange>(this));
}

}  // namespace Quillmere::UI
