/*
 * Runs the tutorial form of a breakthrough chapter as an exchange with the lobby's guide. The
 * runner subscribes to the guide's requests and publishes triggers back when something the guide
 * waits for has happened. Its respawn rule watches the local hero's hits, opens the safety tip at
 * low health and restores level and experience after a revival. Registrations and the actors they
 * were made on are kept in members, so that teardown removes the same ones.
 */
#include "battle/match/BreakthroughTutorial.h"

#include "core/events/GuideDefine.h"
#include "core/events/GuideTrigger.h"

#include "battle/entity/BattleContext.h"
#include "battle/player/AttackState.h"
#include "battle/player/DashState.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/ConstCfg.h"

#include <charconv>
#include <cmath>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;
using Quillmere::Define::GuideDefine;
using Quillmere::Define::GuideTrigger;

namespace
{

constexpr std::string_view kOnDashEnd = "AbilityTriggerType.OnDashEnd";
constexpr std::string_view kOnBeHit = "AbilityTriggerType.OnBeHit";

Actor* FindMonster(std::int64_t guid)
{
    if (const std::vector<Actor*>* monsters = BattleUtil::GetMonsters())
    {
        for (Actor* m : *monsters)
        {
            if (m != nullptr && m->guid == guid)
            {
                return m;
            }
        }
    }
    return nullptr;
}

}  // namespace

// ---- Runner ----

void BreakthroughTutorialRunner::InitRules()
{
    roundOverRule = AddRule<BreakthroughOverRule>();
    dropRule = AddRule<BreakthroughDropRule>();
    mapRule = AddRule<BreakthroughMapRule>();
    respawnRule = AddRule<BreakthroughTutorialRespawnRule>();
    upgradeRule = AddRule<BreakthroughTuoialUpgreadeRule>();
}

void BreakthroughTutorialRunner::Start()
{
    BreakthroughRunner::Start();
    Events().Publish(GuideTrigger::BT_ROUND_START_TRIGGER);
}

void BreakthroughTutorialRunner::AddEvent()
{
    BreakthroughRunner::AddEvent();
    AddGuideEvent();
}

void BreakthroughTutorialRunner::RemoveEvent()
{
    RemoveGuideEvent();
    BreakthroughRunner::RemoveEvent();
}

void BreakthroughTutorialRunner::AddGuideEvent()
{
    MatchEvents& events = Events();
    // Each token lands in guide_, the list that RemoveGuideEvent walks; the handlers capture this,
    // so none may be left behind.
    const auto on = [&](std::string_view key, std::function<void(Quillmere::Core::EventData&)> fn)
    { guide_.push_back(events.Subscribe(key, std::move(fn))); };
    on(GuideDefine::PAUSE_WORLD_EVENT,
       [](Quillmere::Core::EventData&) { BattleManager::instance()->Pause(false); });
    on(GuideDefine::UNPAUSE_WORLD_EVENT,
       [](Quillmere::Core::EventData&) { BattleManager::instance()->Unpause(); });
    on(GuideDefine::ENTER_IDLE_STATE_EVENT, [this](Quillmere::Core::EventData&) { HandlerEnterIdle(); });
    on(GuideDefine::PLAYER_DASH_EVENT, [this](Quillmere::Core::EventData&) { HandlerPlayerDash(); });
    on(GuideDefine::ASSIGN_ABILITY_EVENT,
       [this](Quillmere::Core::EventData& ev)
       {
           // The pointer form of any_cast gives null for data of another type instead of throwing.
           // The text is then empty and the dialog gets an empty list of series.
           const auto* text = std::any_cast<std::string>(&ev.data);
           HandlerAssignAbility(text != nullptr ? *text : std::string());
       });
    on(GuideDefine::PLAYER_RECOVER_HP_EVENT,
       [this](Quillmere::Core::EventData&)
       {
           if (Actor* me = LocalPlayer())
           {
               me->HP(me->HpLimit());
           }
       });
    on(GuideDefine::PLAYER_RECOVER_USP_EVENT,
       [this](Quillmere::Core::EventData&)
       {
           if (Actor* me = LocalPlayer())
           {
               me->ultimateSP(me->ultimateSpLimit());
           }
       });
    shoot_ = BusSubscription(
        BattleContext::Current(),
        BattleBus::Current().Register<Entity*>(GuideDefine::NozzleRobotShootEvent,
                                               [this](Entity* unit) { HandlerMonsterShoot(unit); }));
    // The watched actor is remembered because the local player may be another one, or none, by the
    // time the handler is removed.
    dashWatched_ = LocalPlayer();
    if (dashWatched_ != nullptr)
    {
        dashWatched_->Register(kOnDashEnd,
                               EventMgr::Handler::Bind<&BreakthroughTutorialRunner::HandlerDashEnd>(this));
    }
}

void BreakthroughTutorialRunner::RemoveGuideEvent()
{
    // If the events slot is already gone at teardown, there is nothing to unsubscribe from and the
    // tokens are just dropped.
    if (MatchEvents* events = BattleContext::Current().FindSlot<MatchEvents>())
    {
        for (const MatchEvents::Token t : guide_)
        {
            events->Unsubscribe(t);
        }
    }
    guide_.clear();
    shoot_.Reset();
    if (dashWatched_ != nullptr)
    {
        dashWatched_->UnRegister(kOnDashEnd,
                                 EventMgr::Handler::Bind<&BreakthroughTutorialRunner::HandlerDashEnd>(this));
        dashWatched_ = nullptr;
    }
}

void BreakthroughTutorialRunner::HandlerDashEnd(EEventData* /*ev*/)
{
    if (LocalPlayer() != nullptr)
    {
        Events().Publish(GuideTrigger::ON_DASH_END_TRIGGER);
    }
}

void BreakthroughTutorialRunner::HandlerMonsterShoot(Entity* unit)
{
    auto* monster = dynamic_cast<Actor*>(unit);
    // Latches on the first monster that fires: later shots, and shots by anything that is not a
    // monster, are ignored until MatchEnd or Dispose clears the flag. The guide gets the dash
    // trigger once until then.
    if (monster == nullptr || monster->Kind() != ActorKind::Monster || hasDashMonster)
    {
        return;
    }
    triggerDashMonster = monster->guid;
    hasDashMonster = true;
    Events().Publish(GuideTrigger::ENTER_DASH_RANGE_TRIGGER);
}

void BreakthroughTutorialRunner::HandlerPlayerDash()
{
    Actor* me = LocalPlayer();
    if (me == nullptr)
    {
        return;
    }
    // The shooter is looked up again by guid at each request. If it is gone, or none has fired,
    // the hero dashes with the move input it already has.
    if (Actor* shooter = hasDashMonster ? FindMonster(triggerDashMonster) : nullptr)
    {
        const FloatVector3 a = me->position();
        const FloatVector3 b = shooter->position();
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float dz = b.z - a.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Two actors at one spot give no direction and would divide by zero, so the input is left
        // alone. With the shooter 3 right and 4 up at equal depth, the length is 5 and the input
        // becomes (0.8, -0.6); its dot product with (3, 4) is 2.4 - 2.4 = 0.
        if (length > 0.0f)
        {
            // A quarter turn from the line of fire, so the dash crosses it.
            me->inputMove = FixedVector2{Fixed::FromFloat(dy / length), Fixed::FromFloat(-dx / length)};
        }
    }
    me->Dash();
}

void BreakthroughTutorialRunner::HandlerEnterIdle()
{
    auto* me = dynamic_cast<Player*>(LocalPlayer());
    if (me == nullptr)
    {
        return;
    }
    me->BreakState<AttackState>();
    me->BreakState<DashState>();
    me->BreakState<DashState>();
}

// Cuts the text at each underscore and keeps the pieces that parse completely, in their order and
// with duplicates. "12_x_7" gives 12 and 7. "4a" is dropped because parsing stops before its end,
// and a number beyond the signed 32-bit range because from_chars reports an error.
std::vector<std::int32_t> BreakthroughTutorialRunner::ParseSeries(const std::string& text)
{
    std::vector<std::int32_t> series;
    std::size_t start = 0;
    // The bound is inclusive, so an empty text or a trailing underscore makes one last empty
    // piece, which is skipped; end + 1 then passes size() and ends the loop.
    while (start <= text.size())
    {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        std::int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, id);
        if (first != last && ec == std::errc{} && ptr == last)
        {
            series.push_back(id);
        }
        start = end + 1;
    }
    return series;
}

void BreakthroughTutorialRunner::HandlerAssignAbility(const std::string& text)
{
    if (Actor* me = LocalPlayer())
    {
        Dialogs().OpenAssignedPowerups(*me, ParseSeries(text));
    }
}

void BreakthroughTutorialRunner::MatchEnd()
{
    hasDashMonster = false;
    triggerDashMonster = 0;
    BreakthroughRunner::MatchEnd();
}

void BreakthroughTutorialRunner::Dispose()
{
    hasDashMonster = false;
    triggerDashMonster = 0;
    BreakthroughRunner::Dispose();
}

// ---- Respawn rule ----

void BreakthroughTutorialRespawnRule::Init(MatchRunner* runner)
{
    AbstractRespawnRule::Init(runner);
    GameWorld* world = runner != nullptr ? runner->m_world() : nullptr;
    watched_ = world != nullptr ? world->mPlayer() : nullptr;
    if (watched_ != nullptr)
    {
        watched_->Register(
            kOnBeHit,
            EventMgr::Handler::Bind<&BreakthroughTutorialRespawnRule::OnLocalPlayerTakeDamage>(this));
    }
    delay = kRespawnDelay;
}

void BreakthroughTutorialRespawnRule::OnLocalPlayerTakeDamage(EEventData* /*ev*/)
{
    Actor* me = watched_;
    // A hit that killed is left to the respawn path, which opens the tip itself; hits while the
    // tip is open are ignored.
    if (me == nullptr || safeOpen_ || !me->isAlive())
    {
        return;
    }
    // Strictly below the share: with a limit of 1000 and a ratio of 0.3, 299 would open the tip
    // and 300 would not.
    if (me->HP() < me->HpLimit() * Fixed::FromFloat(ConstCfg::rookieProtectRatio()))
    {
        OpenSafeUI(*me);
    }
}

void BreakthroughTutorialRespawnRule::OpenSafeUI(Actor& hero)
{
    if (safeOpen_)
    {
        return;
    }
    safeOpen_ = true;
    // Level and experience share one list, so the level is stored as a Fixed: index 0 is the
    // level, index 1 the experience, as OnPlayerRespawn reads them.
    oldPropertys[hero.guid] = {Fixed::FromInt(HeroLevel(hero)), HeroExp(hero)};
    BattleManager::instance()->Pause(false);
    const auto& pages = ConstCfg::rookieProtectText();
    // The callback may run after the rule is gone, so it carries the alive flag and tests it
    // before touching this. It holds the hero's guid rather than a reference, heals only if the
    // local player is still that hero, and resumes only if a world is still there.
    MatchServices::Current().Dialogs().OpenTutorialSafe(pages ? *pages : std::vector<std::string>{},
                                                        [this, alive = Alive(), guid = hero.guid]
                                                        {
                                                            if (!*alive)
                                                            {
                                                                return;
                                                            }
                                                            safeOpen_ = false;
                                                            Actor* me = BattleManager::mPlayer();
                                                            if (me != nullptr && me->guid == guid)
                                                            {
                                                                me->HP(me->HpLimit());
                                                            }
                                                            if (BattleManager::world() != nullptr)
                                                            {
                                                                BattleManager::instance()->Unpause();
                                                            }
                                                        });
}

bool BreakthroughTutorialRespawnRule::CanAutoRespawn(Actor& dead)
{
    return &dead == BattleManager::mPlayer();
}

dm::engine::fixmath::FloatVector3 BreakthroughTutorialRespawnRule::GetPlayerSpawnPoint(const Actor& dead)
{
    return dead.position();
}

void BreakthroughTutorialRespawnRule::OnPlayerRespawn(Actor& player)
{
    AbstractRespawnRule::OnPlayerRespawn(player);
    // Must come before OpenSafeUI below, which saves the hero's current level and experience over
    // the stored ones. A hero for whom the tip was not opened before has no entry and keeps what
    // it has.
    if (const auto it = oldPropertys.find(player.guid); it != oldPropertys.end() && it->second.size() >= 2)
    {
        HeroLevel(player, it->second[0].ToInt());
        HeroFinalExp(player, it->second[1]);
    }
    MatchServices::Current().Heroes().ShowHeadBar(player, true);
    OpenSafeUI(player);
}

void BreakthroughTutorialRespawnRule::Dispose()
{
    if (watched_ != nullptr)
    {
        watched_->UnRegister(
            kOnBeHit,
            EventMgr::Handler::Bind<&BreakthroughTutorialRespawnRule::OnLocalPlayerTakeDamage>(this));
        watched_ = nullptr;
    }
    AbstractRespawnRule::Dispose();
}

// ---- Upgrade rule ----

void BreakthroughTuoialUpgreadeRule::OfferAt(std::int32_t index)
{
    // The base offer is skipped for this index, so the flag is set here and the guide is told
    // through its trigger; other indexes take the normal path.
    if (index == 1)
    {
        roundComplete = true;
        MatchEvents::Current().Publish(GuideTrigger::TUTORIAL_UPGREADE_TRIGGER);
        return;
    }
    BreakthroughUpgradeRule::OfferAt(index);
}

}  // namespace GamePlay::World
