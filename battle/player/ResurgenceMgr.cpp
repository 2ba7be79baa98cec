/*
 * Runs the revive of a downed team-mate from both sides. The rescuer's trigger methods pass
 * canSave and then feed AddReviveTime on the downed hero's component, which adds progress and
 * raises gettingRevivedThisFrame. OnSimulate there consumes that flag: a fed step may finish the
 * revive through Resurgence, a step without it lets the progress decay. OnUpdate draws the clock
 * from the same timer.
 */
#include "battle/player/ResurgenceMgr.h"

#include "core/events/EventManager.h"
#include "core/util/FixedStep.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerRules.h"
#include "battle/player/PlayerWorld.h"
#include "battle/player/StaticDataMgr.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <array>
#include <string>

namespace GamePlay
{

// The hero; inside a hero component "Player" names the component's own lookup.
using Hero = ::GamePlay::Player;

using dm::engine::fixmath::Fixed;

namespace
{

// The battle step as the revive progress adds it: a float sum of fifteen reaches exactly 1.
constexpr float kStep = dm::core::kFixedStepSeconds;
// Ten steps of progress are gone after three idle steps, since the third takes the timer below
// zero.
constexpr int kDecaySteps = 4;

// Gives "0" for a null hero or one without static data, so analytics calls need no check of their
// own.
std::string ModelIdOf(const Hero* player)
{
    return std::to_string(player != nullptr && player->staticMgr ? player->staticMgr->ModelID() : 0);
}

}  // namespace

ResurgenceMgr::ResurgenceMgr()
{
    saveFriends.reserve(4);
}

Hero* ResurgenceMgr::hero() const
{
    return static_cast<Hero*>(m_player_);
}

void ResurgenceMgr::AddReviveTime(Hero& rescuer)
{
    Hero* downed = hero();
    if (downed == nullptr)
    {
        return;
    }
    // The exact comparison with zero marks the first feed of an attempt; it works because
    // OnSimulate assigns a literal zero after a revive and when idle. The clock, the analytics
    // event and the rescuer's entry belong to this first feed.
    if (reviveTimer == 0.0f && !downed->isAlive())
    {
        if (IPlayerAppear* view = downed->appearance())
        {
            view->ReviveClockVisible(true);
        }
        if (BattleExtension::IsMe(&rescuer))
        {
            downed->TrackReviveAction("revive", std::to_string(downed->guid));
        }
        else if (BattleExtension::IsMe(downed))
        {
            downed->TrackReviveAction("berevive", std::to_string(rescuer.guid));
        }
        if (std::find(saveFriends.begin(), saveFriends.end(), &rescuer) == saveFriends.end())
        {
            saveFriends.push_back(&rescuer);
        }
    }
    // Runs once per rescuer, so two rescuers in one step add two steps of progress.
    reviveTimer += kStep;
    gettingRevivedThisFrame = true;
}

void ResurgenceMgr::RemoveSaver(Hero& rescuer)
{
    const auto it = std::find(saveFriends.begin(), saveFriends.end(), &rescuer);
    if (it != saveFriends.end())
    {
        saveFriends.erase(it);
    }
}

void ResurgenceMgr::OnSimulate(Fixed dt)
{
    PlayerComponent::OnSimulate(dt);
    Hero* downed = hero();
    // Progress fed since the last step is judged here and the flag cleared, so that the next step
    // decays unless someone feeds it again.
    if (gettingRevivedThisFrame)
    {
        gettingRevivedThisFrame = false;
        if (reviveTimer >= ConstCfg::reviveDuration())
        {
            Resurgence();
            reviveTimer = 0.0f;
        }
        return;
    }
    if (reviveTimer > 0.0f)
    {
        IPlayerAppear* view = downed != nullptr ? downed->appearance() : nullptr;
        if (view != nullptr)
        {
            view->ReviveClockStopEffect();
        }
        reviveTimer -= kDecaySteps * kStep;
        // Reached once per failed attempt: the next idle step finds the timer no longer positive
        // and skips this branch.
        if (reviveTimer <= 0.0f && downed != nullptr)
        {
            if (view != nullptr)
            {
                view->ReviveClockVisible(false);
            }
            const bool helped = std::any_of(saveFriends.begin(), saveFriends.end(),
                                            [](const Hero* p) { return BattleExtension::IsMe(p); });
            if (BattleExtension::IsMe(downed))
            {
                downed->TrackReviveAction("berevive_failed", {});
            }
            else if (helped)
            {
                downed->TrackReviveAction("revive_failed", ModelIdOf(downed));
            }
        }
        return;
    }
    // Replaces the negative remainder of the decay with an exact zero, which AddReviveTime
    // compares against.
    reviveTimer = 0.0f;
}

void ResurgenceMgr::OnUpdate(Fixed dt)
{
    PlayerComponent::OnUpdate(dt);
    Hero* downed = hero();
    if (reviveTimer > 0.0f && downed != nullptr)
    {
        if (IPlayerAppear* view = downed->appearance())
        {
            const float duration = ConstCfg::reviveDuration();
            // The fill is the share of the duration reached, so half the time gives 0.5. A
            // duration of zero shows a full clock instead of dividing by zero.
            view->ReviveClockFill(duration > 0.0f ? reviveTimer / duration : 1.0f);
        }
    }
}

void ResurgenceMgr::Resurgence()
{
    Hero* downed = hero();
    if (downed == nullptr)
    {
        return;
    }
    const auto at = downed->DeathPosition();
    BattleUtil::RespawnPlayer(*downed, false, false, {at.x.ToFloat(), at.y.ToFloat(), 0.0f});
    // Set after the respawn so that this HP is the one that stands. The share is rounded up: a
    // limit of 101 at a ratio of 0.5 gives 51.
    downed->HP(Ceiling(downed->HpLimit() * Fixed::FromFloat(ConstCfg::revivedHpRatio())));
    if (IPlayerAppear* view = downed->appearance())
    {
        view->ReviveClockVisible(false);
        view->ReviveClockBurst(15, 30.0f);
    }
    const bool helped = std::any_of(saveFriends.begin(), saveFriends.end(),
                                    [](const Hero* p) { return BattleExtension::IsMe(p); });
    if (BattleExtension::IsMe(downed))
    {
        downed->TrackReviveAction("berevive_success",
                                  ModelIdOf(saveFriends.empty() ? nullptr : saveFriends.front()));
    }
    else if (helped)
    {
        downed->TrackReviveAction("revive_success", ModelIdOf(downed));
    }
    // Cleared only after the analytics above have read the first rescuer and looked for IsMe among
    // them.
    saveFriends.clear();
    EventManager<Actor*>::Send(BattleConst::PLAYER_RESURGENCE, downed);
}

void ResurgenceMgr::Dispose()
{
    PlayerComponent::Dispose();
    saveFriends.clear();
}

Hero* SaveFriendMgr::hero() const
{
    return static_cast<Hero*>(m_player_);
}

// Clears target first and sets it only on success, so a caller never sees a hero that failed a
// check. A true result also proves that hero() is not null, which both trigger methods rely on.
bool SaveFriendMgr::canSave(dm::engine::physics::ColliderHandle collider, Hero*& target) const
{
    target = nullptr;
    Hero* rescuer = hero();
    IPlayerRules* rules = PlayerWorld::Rules();
    if (rescuer == nullptr || rules == nullptr || !rules->teamRevives())
    {
        return false;
    }
    if (!rescuer->isAlive() || !rescuer->canWalk() || rescuer->HasBuff(BuffType::Freeze) ||
        rescuer->HasBuff(BuffType::Stun))
    {
        return false;
    }
    if (!PlayerWorld::CompareTag(collider, TagNumber<"DeadCollider">()))
    {
        return false;
    }
    // The cast gives null for a collider without an actor and for an actor that is no hero; both
    // are refused below.
    auto* downed = dynamic_cast<Hero*>(PlayerWorld::ActorOf(collider));
    if (downed == nullptr || downed == rescuer || downed->isAlive() ||
        BattleExtension::AreOpponents(rescuer, downed))
    {
        return false;
    }
    target = downed;
    return true;
}

void SaveFriendMgr::TriggerStaySaveFriend(dm::engine::physics::ColliderHandle collider)
{
    Hero* target = nullptr;
    if (!canSave(collider, target) || breakTimer > Fixed::Zero())
    {
        return;
    }
    if (target->resurgenceMgr)
    {
        target->resurgenceMgr->AddReviveTime(*hero());
    }
}

// Does not look at breakTimer, so a rescuer who leaves during the break is still taken off the
// list.
void SaveFriendMgr::TriggerExitSaveFriend(dm::engine::physics::ColliderHandle collider)
{
    Hero* target = nullptr;
    if (canSave(collider, target) && target->resurgenceMgr)
    {
        target->resurgenceMgr->RemoveSaver(*hero());
    }
}

void SaveFriendMgr::BreakSave()
{
    // Sets the full duration rather than adding to it: a second hit 0.4 seconds after the first
    // ends the break one second after the second hit.
    breakTimer = Fixed::FromFloat(breakDuration);
}

void SaveFriendMgr::OnSimulate(Fixed dt)
{
    PlayerComponent::OnSimulate(dt);
    if (breakTimer > Fixed::Zero())
    {
        breakTimer -= dt;
    }
}

}  // namespace GamePlay
