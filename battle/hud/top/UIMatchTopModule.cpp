/*
 * Drives the match-specific parts of the top bar: round, clock, score, survivors and damage. The
 * base module turns its node on and off and hooks the one-second ticker and event listens; the
 * derived modules add their own events on top and refresh their texts on Enable, so nothing waits
 * for the first event. Values are read afresh from the current runner, players or records at each
 * refresh. Every hook made in AddEvent must be undone in RemoveEvent, because handlers are bound
 * to the module's address.
 */
#include "battle/hud/top/UIMatchTopModule.h"

#include "engine/scene/GameObject.h"

#include "core/time/SecondTicker.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/hud/core/HudReads.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PvpMatch.h"
#include "battle/player/PlayerActionType.h"
#include "battle/world/BattleManager.h"
#include "battle/world/MatchResult.h"
#include "battle/world/PlayerControl.h"

#include <cmath>
#include <cstdio>

using GamePlay::Actor;
using Quillmere::UI::HudReads;

namespace
{

// Pads both parts to two digits: 5 and 7 give "05:07". Larger numbers would simply grow wider, so
// callers cap the time first.
std::string MinutesSeconds(std::int64_t minutes, std::int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
    return text;
}

// Whole seconds of a remaining time that may be out of range or not a number (then 0).
std::int64_t WholeSeconds(double seconds)
{
    // 5999 seconds, the largest time that still fits as "99:59".
    constexpr double kMaxSeconds = 99.0 * 60.0 + 59.0;
    // Tested before the cast, as converting NaN or an infinity to an integer is undefined. A
    // finite time is cut, not rounded: 12.9 gives 12.
    if (!std::isfinite(seconds) || seconds <= 0.0)
    {
        return 0;
    }
    return static_cast<std::int64_t>(std::min(seconds, kMaxSeconds));
}

void Replay(FadeGroup* fades)
{
    if (fades != nullptr)
    {
        // Hiding first makes the fade start from the beginning even when the previous one is still
        // running.
        fades->FadeOutImmediately();
        fades->FadeIn();
    }
}

}  // namespace

// ---- The base ----

UIMatchTopModule::~UIMatchTopModule()
{
    // The ticker holds a handler bound to this object, so it must be gone before the memory is.
    // The call is made directly because a destructor no longer reaches a derived RemoveEvent.
    SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&UIMatchTopModule::Tick>(this));
}

GamePlay::World::GameWorld* UIMatchTopModule::world()
{
    return BattleManager::world();
}

void UIMatchTopModule::Init()
{
    // A module starts hidden and unhooked until Enable is called.
    Disable();
}

void UIMatchTopModule::AddEvent()
{
    // Clearing first means that enabling twice doesn't leave two ticks or two sets of listens.
    RemoveEvent();
    SecondTicker::AddHandler(Quillmere::Core::Action::Bind<&UIMatchTopModule::Tick>(this));
}

void UIMatchTopModule::RemoveEvent()
{
    DropListens();
    // Bind with the same method and object yields the handler given to AddHandler, which is how
    // the ticker finds the one to remove.
    SecondTicker::RemoveHandler(Quillmere::Core::Action::Bind<&UIMatchTopModule::Tick>(this));
}

void UIMatchTopModule::Enable()
{
    MonoUtils::SetActive(&GetGameObject(), true);
    enabled_ = true;
    AddEvent();
}

void UIMatchTopModule::Disable()
{
    // Unhooks before hiding the node, so a hidden module gets no more ticks or events.
    RemoveEvent();
    enabled_ = false;
    MonoUtils::SetActive(&GetGameObject(), false);
}

void UIMatchTopModule::OnDestroy()
{
    RemoveEvent();
}

void UIMatchTopModule::ListenMatch(std::string_view key, std::function<void()> handler)
{
    // Wraps a handler without arguments into one that takes the event data and ignores it. The
    // listen is kept in listens_, so DropListens ends it.
    listens_.Match(key, [handler = std::move(handler)](Quillmere::Core::EventData&) { handler(); });
}

void UIMatchTopModule::DropListens()
{
    listens_.Clear();
}

// ---- Breakthrough ----

void UIMatchTopBreakthroughModule::AddEvent()
{
    // The base goes first because it begins by dropping all listens; a ListenMatch placed before
    // it would be lost.
    UIMatchTopModule::AddEvent();
    Listen<std::int32_t>(GamePlay::BattleConst::EVENT_MONSTER_LEFT_COUNT_REFRESH,
                         [this](std::int32_t n) { OnMonsterLeftCountChange(n); });
    Listen<std::int32_t>(GamePlay::BattleConst::EVENT_PICKUP_GOLD_REFRESH,
                         [this](std::int32_t n) { OnPickupGoldCountChange(n); });
    ListenMatch(GamePlay::BattleConst::MATCH_ROUND_START, [this] { RefreshRoundText(); });
}

void UIMatchTopBreakthroughModule::RemoveEvent()
{
    UIMatchTopModule::RemoveEvent();
}

void UIMatchTopBreakthroughModule::Enable()
{
    UIMatchTopModule::Enable();
    // Shows the round at once instead of waiting for the next round start. Monster and gold counts
    // have no such first read and change only with their events.
    RefreshRoundText();
    if (ImageRe* gold = pickup_gold.Get())
    {
        KernoExt::SetSprite(*gold, "goldCurrency");
    }
}

void UIMatchTopBreakthroughModule::Disable()
{
    // The runner is a raw pointer owned elsewhere, so it isn't kept while the module is off.
    matchRunner = nullptr;
    UIMatchTopModule::Disable();
}

void UIMatchTopBreakthroughModule::OnMonsterLeftCountChange(std::int32_t count)
{
    if (TextRe* text = monster_left_txt.Get())
    {
        text->SetTextNoLocalization("x" + std::to_string(count));
    }
}

void UIMatchTopBreakthroughModule::OnPickupGoldCountChange(std::int32_t count)
{
    if (TextRe* text = pickup_gold_txt.Get())
    {
        text->SetText(count);
    }
}

void UIMatchTopBreakthroughModule::RefreshRoundText()
{
    // The cast gives null for any other kind of match, and the text stays untouched if no
    // Breakthrough runner has been found since the last Disable.
    if (auto* runner = dynamic_cast<GamePlay::World::BreakthroughRunner*>(HudReads::Runner()))
    {
        matchRunner = runner;
    }
    if (matchRunner == nullptr || !match_round_txt)
    {
        return;
    }
    match_round_txt->SetTextNoLocalization(std::to_string(matchRunner->roundNumber) + "/" +
                                           std::to_string(matchRunner->LevelCount()));
}

// ---- Challenge ----

void UIMatchTopChallengeModule::Enable()
{
    UIMatchTopModule::Enable();
    RefreshTime();
}

void UIMatchTopChallengeModule::OnUpdate()
{
    RefreshTime();
}

std::string UIMatchTopChallengeModule::Clock(float remaining)
{
    // Whole seconds rounded up, carried into the minutes (59.5 s left reads 01:00, not 00:60).
    const double up = std::isfinite(remaining) ? std::ceil(static_cast<double>(remaining)) : 0.0;
    // The cap applies after rounding up: 5999.2 becomes 6000 and is then held at 5999, which reads
    // "99:59".
    const std::int64_t s = WholeSeconds(up);
    return MinutesSeconds(s / 60, s % 60);
}

void UIMatchTopChallengeModule::RefreshTime()
{
    GamePlay::World::MatchRunner* runner = HudReads::Runner();
    // Called on Enable and from OnUpdate, so a runner that appears later is picked up by itself.
    if (runner != nullptr && txt_time)
    {
        txt_time->SetText(Clock(runner->RoundRemainTimer()));
    }
}

// ---- Loot experience ----

void UIMatchTopDeathLootModule::AddEvent()
{
    UIMatchTopModule::AddEvent();
    Listen<Actor*>(GamePlay::BattleConst::PLAYER_DEATH,
                   [this](Actor* dead) { HandlerPlayerDeathEvent(dead); });
}

void UIMatchTopDeathLootModule::Enable()
{
    UIMatchTopModule::Enable();
    auto* runner = dynamic_cast<GamePlay::World::PvpMatchRunner*>(HudReads::Runner());
    // The target is written once per Enable; later refreshes change only the scores.
    if (runner != nullptr && runner->tableMatch != nullptr && txt_target_score)
    {
        txt_target_score->SetText(runner->tableMatch->targetScore);
    }
    // Both warnings are hidden before RefreshScores, which may show them again straight away if a
    // score is already close to the target.
    MonoUtils::SetActive(effect_victory_warning_blue.Get(), false);
    MonoUtils::SetActive(effect_victory_warning_red.Get(), false);
    RefreshScores();
}

void UIMatchTopDeathLootModule::RefreshScores()
{
    auto* runner = dynamic_cast<GamePlay::World::PvpMatchRunner*>(HudReads::Runner());
    Actor* local = HudReads::LocalPlayer();
    if (runner == nullptr || local == nullptr)
    {
        return;
    }
    const std::int32_t target = runner->tableMatch != nullptr ? runner->tableMatch->targetScore : 0;
    const std::int64_t own = GamePlay::World::PlayerControl::GetRowID(*local);
    for (const auto& row : runner->matchScores)
    {
        if (!row)
        {
            continue;
        }
        // Sorts each row to a side by its id: the local player's goes to blue, any other to red.
        const bool ours = row->rowID() == own;
        if (TextRe* text = ours ? txt_blue_score.Get() : txt_red_score.Get())
        {
            text->SetText(row->scoreNumber());
        }
        // Nothing hides a warning again until the module is enabled again.
        if (target - row->scoreNumber() <= kWarningGap)
        {
            // Shown from exactly kWarningGap points short of the target, and also once the score
            // has reached or passed it.
            MonoUtils::SetActive(ours ? effect_victory_warning_blue.Get() : effect_victory_warning_red.Get(),
                                 true);
        }
    }
}

void UIMatchTopDeathLootModule::HandlerPlayerDeathEvent(Actor* dead)
{
    // Scores are refreshed even when the event carries no actor; only the animation needs to know
    // who died.
    RefreshScores();
    if (dead == nullptr)
    {
        return;
    }
    // An opponent's death replays the blue score's animation, and a death on the local side
    // replays the red one.
    Replay(GamePlay::BattleExtension::AreOpponents(*dead) ? blue_score_anim.Get() : red_score_anim.Get());
}

// ---- King of the hill ----

void UIMatchTopKingOfHillModule::AddEvent()
{
    UIMatchTopModule::AddEvent();
    Listen<Actor*>(GamePlay::BattleConst::PLAYER_DEATH, [this](Actor* dead) { RefreshScroe(dead); });
}

void UIMatchTopKingOfHillModule::Enable()
{
    UIMatchTopModule::Enable();
    // The argument is ignored, so null serves for a refresh without a death.
    RefreshScroe(nullptr);
}

void UIMatchTopKingOfHillModule::RefreshScroe(Actor* /*dead*/)
{
    const auto& players = HudReads::Players();
    int alive = 0;
    for (const Actor* p : players)
    {
        // An empty entry doesn't count as alive but still counts in the total: 8 entries with one
        // empty and 5 alive read "5/8".
        alive += p != nullptr && p->isAlive() ? 1 : 0;
    }
    if (TextRe* count = txt_macth_count.Get())
    {
        count->SetText(std::to_string(alive) + "/" + std::to_string(players.size()));
    }
    Actor* local = HudReads::LocalPlayer();
    if (TextRe* score = txt_my_score.Get(); score != nullptr && local != nullptr)
    {
        // Read, not made: a row the runner has not made yet reads 0.
        const auto row = HudReads::FindScore(GamePlay::World::PlayerControl::GetRowID(*local));
        score->SetText(std::to_string(row ? row->scoreNumber() : 0));
    }
}

// ---- Treasure zone ----

Actor* UIMatchTopTreasureZoneView::localPlayer()
{
    return HudReads::LocalPlayer();
}

void UIMatchTopTreasureZoneView::AddEvent()
{
    UIMatchTopModule::AddEvent();
    // Without a local player at this moment no hit handler is registered, and the damage text then
    // changes only on Enable.
    if (Actor* local = localPlayer())
    {
        local->Register(
            GamePlay::PlayerActionType::OnHit,
            GamePlay::EventMgr::Handler::Bind<&UIMatchTopTreasureZoneView::HandlerPlayerHitEvent>(this));
        // Remembers which actor has the handler, since the local player may be a different one by
        // the time of RemoveEvent.
        hitHooked_ = local;
    }
    ListenMatch(GamePlay::BattleConst::MATCH_ROUND_START,
                [this]
                {
                    RefreshTime();
                    SetRoundNum();
                    Replay(brush_group_anim.Get());
                });
}

void UIMatchTopTreasureZoneView::RemoveEvent()
{
    // The stored pointer is only compared, and used only if it is still the current local player;
    // an earlier actor may no longer exist, so it is merely forgotten.
    if (hitHooked_ != nullptr && hitHooked_ == localPlayer())
    {
        hitHooked_->UnRegister(
            GamePlay::PlayerActionType::OnHit,
            GamePlay::EventMgr::Handler::Bind<&UIMatchTopTreasureZoneView::HandlerPlayerHitEvent>(this));
    }
    hitHooked_ = nullptr;
    UIMatchTopModule::RemoveEvent();
}

void UIMatchTopTreasureZoneView::Enable()
{
    UIMatchTopModule::Enable();
    // The total is read here because the hit handler only runs on the next hit.
    SetTotalDamgeText();
    RefreshTime();
    SetRoundNum();
}

void UIMatchTopTreasureZoneView::OnUpdate()
{
    RefreshTime();
}

std::string UIMatchTopTreasureZoneView::Clock(float remaining)
{
    // Part seconds are cut off, so 59.5 s left reads "00:59", and the last second already reads
    // "00:00".
    const std::int64_t s = WholeSeconds(static_cast<double>(remaining));
    return MinutesSeconds(s / 60, s % 60);
}

void UIMatchTopTreasureZoneView::RefreshTime()
{
    GamePlay::World::MatchRunner* runner = HudReads::Runner();
    if (runner != nullptr && txt_time)
    {
        txt_time->SetText(Clock(runner->RoundRemainTimer()));
    }
}

void UIMatchTopTreasureZoneView::SetTotalDamgeText()
{
    Actor* local = localPlayer();
    if (local == nullptr || !pickup_gold_txt)
    {
        return;
    }
    const auto total = HudReads::TotalRecord(*local);
    // Rounded up, so 0.2 damage shows as 1. A player without a total record shows 0.
    const double damage = total ? std::ceil(static_cast<double>(total->damage())) : 0.0;
    // The finite test and the clamp keep the cast within the 64-bit range; up to 9.0e15 a double
    // still holds every whole number exactly.
    const auto whole =
        std::isfinite(damage) ? static_cast<std::int64_t>(std::clamp(damage, -9.0e15, 9.0e15)) : 0;
    pickup_gold_txt->SetTextNoLocalization(Util::GetTextNumberLongKMBT(whole));
}

void UIMatchTopTreasureZoneView::SetRoundNum()
{
    GamePlay::World::MatchRunner* runner = HudReads::Runner();
    if (runner != nullptr && txt_brush_goup)
    {
        txt_brush_goup->SetText(runner->roundNumber);
    }
}

void UIMatchTopTreasureZoneView::HandlerPlayerHitEvent(GamePlay::EEventData*)
{
    // The event data isn't used: the total is read again from the record instead of being added up
    // here, so a missed hit can't leave it wrong for good.
    SetTotalDamgeText();
}
