/*
 * Each step works in three passes over shared state. OnSimulate empties the current finds and
 * marks the remembered plants opaque; each hero, then each disc, looks around its position,
 * marking grass see-through for the local side and adding finds to its side's list; SetVisble then
 * compares this step's finds with the last step's to hide and reveal heroes. Start has to run
 * first, because a look only adds to a list whose key already exists. All physics queries write
 * into the one results buffer, so its hits last only until the next query.
 */
#include "battle/world/TussockyControl.h"

#include "core/log/BDebug.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <span>

namespace GamePlay::World
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

template <typename T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool NoneFound(const SightLists& lists)
{
    return std::all_of(lists.begin(), lists.end(),
                       [](const SightLists::Entry& e) { return e.second.empty(); });
}

// The first entry whose key is not below `key`.
template <typename Entries>
auto Seek(Entries& entries, std::int64_t key)
{
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const SightLists::Entry& e, std::int64_t k) { return e.first < k; });
}

}  // namespace

SightLists::iterator SightLists::find(std::int64_t key)
{
    const auto it = Seek(entries_, key);
    // Seek may stop at a larger key, so equality is checked: with keys 1 and 3, looking for 2
    // stops at 3 and must answer end().
    return it != entries_.end() && it->first == key ? it : entries_.end();
}

SightLists::const_iterator SightLists::find(std::int64_t key) const
{
    const auto it = Seek(entries_, key);
    return it != entries_.end() && it->first == key ? it : entries_.end();
}

SightLists::iterator SightLists::find(std::size_t at, std::int64_t key)
{
    // The position is only a hint: a wrong or too large one costs a search but does not change the
    // answer.
    return at < entries_.size() && entries_[at].first == key
               ? entries_.begin() + static_cast<std::ptrdiff_t>(at)
               : find(key);
}

std::vector<Actor*>& SightLists::Of(std::size_t at, std::int64_t key)
{
    return at < entries_.size() && entries_[at].first == key ? entries_[at].second : (*this)[key];
}

std::vector<Actor*>& SightLists::operator[](std::int64_t key)
{
    const auto it = Seek(entries_, key);
    if (it != entries_.end() && it->first == key)
    {
        return it->second;
    }
    // Inserting where Seek stopped keeps the order the binary search relies on: 3 goes between 1
    // and 4. It also invalidates iterators and references into the lists taken earlier.
    return entries_.emplace(it, key, std::vector<Actor*>{})->second;
}

TussockyControl::TussockyControl()
{
    throwDiscs.reserve(32);
    discoverPlant.reserve(64);
}

void TussockyControl::Init(IGameobject* igo)
{
    WComponent::Init(igo);
    if (m_world_ != nullptr)
    {
        plantLayer = m_world_->Actors().plantLayer;
        playerLayer = m_world_->Actors().actorLayer;
    }
}

void TussockyControl::Start()
{
    WComponent::Start();
    // The level sets the grass layer when it loads, after the world's Init.
    if (m_world_ != nullptr)
    {
        plantLayer = m_world_->Actors().plantLayer;
        playerLayer = m_world_->Actors().actorLayer;
    }
    throwDiscs.clear();
    curFrameDiscovers.clear();
    lastFrameDiscovers.clear();
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    if (players == nullptr)
    {
        return;
    }
    for (const Actor* p : *players)
    {
        const std::int64_t key = PlayerControl::GetRowID(*p);
        // Heroes who share a key share one list, so only the first of them creates it.
        if (curFrameDiscovers.find(key) == curFrameDiscovers.end())
        {
            // Both maps get the same keys in the same pass, which is what lets SetVisble match
            // entries by position. The reserved room fits one entry per hero, as a list holds a
            // target once.
            curFrameDiscovers[key].reserve(players->size());
            lastFrameDiscovers[key].reserve(players->size());
        }
    }
}

void TussockyControl::AddDiscEyesight(ISightDisc* disc)
{
    if (disc != nullptr && !Holds(throwDiscs, disc))
    {
        throwDiscs.push_back(disc);
    }
}

void TussockyControl::RemoveDiscEyesight(ISightDisc* disc)
{
    // The list holds raw pointers, so a disc must be removed before it is destroyed. Removing one
    // that is not listed does nothing.
    std::erase(throwDiscs, disc);
}

bool TussockyControl::Discover(const Actor& eyes, const Actor& target) const
{
    // The lists are refilled during OnSimulate, so an answer is complete only after the step. A
    // step that returns early leaves the previous answer standing.
    const auto it = curFrameDiscovers.find(PlayerControl::GetRowID(eyes));
    return it != curFrameDiscovers.end() && Holds(it->second, &target);
}

void TussockyControl::RoundEnd()
{
    // This drops the keys as well as the finds, so nothing can be discovered again until Start
    // makes new ones.
    curFrameDiscovers.clear();
    lastFrameDiscovers.clear();
    throwDiscs.clear();
    discoverPlant.clear();
}

void TussockyControl::Dispose()
{
    RoundEnd();
    WComponent::Dispose();
}

Actor* TussockyControl::PlayerAt(dm::engine::physics::ColliderHandle collider) const
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || !actors->behaviourOf)
    {
        return nullptr;
    }
    // As dynamic_cast answers: an actor is an entity that says so.
    CollisionBehaviour* behaviour = actors->behaviourOf(collider);
    // A collider without a behaviour, an entity that is no actor and an actor that is no hero all
    // end as null.
    Actor* actor = behaviour != nullptr ? ToActor(behaviour->AsEntity()) : nullptr;
    return actor != nullptr && actor->Kind() == ActorKind::Hero ? actor : nullptr;
}

bool TussockyControl::InGrass(const Actor& player)
{
    const ActorContext* actors = Actor::Context();
    if (actors == nullptr || actors->physics == nullptr)
    {
        return false;
    }
    // The hero counts as in grass once its body circle overlaps a plant; only the number of hits
    // matters here.
    return actors->physics->OverlapCircle(player.TS_Position(), player.physicsColliderRadius(), plantLayer,
                                          results) > 0;
}

void TussockyControl::OnSimulate(Fixed)
{
    if (!BattleManager::instance()->IsState(BattleState::Playing) || BattleDefine::IsPVE())
    {
        return;
    }
    for (auto& [key, list] : curFrameDiscovers)
    {
        // Only the lists are emptied, not the map: the keys from Start and the reserved room are
        // needed again below.
        list.clear();
    }
    for (ITussockyPlant* plant : discoverPlant)
    {
        // Plants still in sight are set see-through again by the looks below; the others stay
        // opaque and SetVisble drops them.
        plant->isTransparent(false);
    }
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    // Asked once: nothing in the step changes who the local hero is.
    const Actor* local = BattleExtension::LocalPlayer();
    inGrass_ = 0;
    if (players != nullptr)
    {
        inGrass_ = static_cast<std::size_t>(std::count_if(
            players->begin(), players->end(),
            [](const Actor* p) { return p->heroParts != nullptr && p->heroParts->IsInTussocky(); }));
        for (std::size_t i = 0; i < players->size(); ++i)
        {
            // Each hero looks first and updates its own grass flag afterwards, so list order
            // matters: hero 0 judges hero 1 by the flag from the previous step, while hero 1
            // already sees hero 0's new one.
            Actor* player = (*players)[i];
            // The sight is worked out only for what uses it: the local side's grass, and heroes in the
            // grass to discover (DiscoverOpponets looks for nothing else).
            const bool ownSide = !BattleExtension::AreOpponents(local, *player);
            if (ownSide || inGrass_ != 0)
            {
                const Fixed r = player->eyesightRadius();
                const FixedVector2 at = player->TS_Position();
                if (ownSide)
                {
                    TransparentPlant(at, r);
                }
                DiscoverOpponets(player, at, r, players);
            }
            // A dead hero keeps its last flag and goes on counting in inGrass_.
            if (player->isAlive() && player->heroParts != nullptr)
            {
                const bool inGrass = InGrass(*player);
                const bool was = player->heroParts->IsInTussocky();
                if (inGrass != was)
                {
                    player->heroParts->SetIsInTussocky(inGrass);
                    // Counted by what the hero now says: a hero's parts may keep their own answer.
                    const bool now = player->heroParts->IsInTussocky();
                    if (now != was)
                    {
                        // The opening count took a hero once per list entry, so the correction
                        // must too: a hero listed twice added 2, and leaving the grass takes 2
                        // away.
                        const std::size_t entries =
                            static_cast<std::size_t>(std::count(players->begin(), players->end(), player));
                        inGrass_ = now ? inGrass_ + entries : inGrass_ - entries;
                    }
                }
            }
        }
    }
    for (std::size_t i = 0; i < throwDiscs.size(); ++i)
    {
        // Discs look after the heroes and so use the updated grass flags. The position is the
        // disc's, but the radius and the side are its owner's. A dead owner's disc can still clear
        // grass, though DiscoverOpponets finds nothing for it.
        ISightDisc* disc = throwDiscs[i];
        Actor* owner = disc->SightOwner();
        if (owner == nullptr)
        {
            continue;
        }
        const Fixed r = owner->discEyesightRadius();
        if (!BattleExtension::AreOpponents(local, *owner))
        {
            TransparentPlant(disc->SightPosition(), r);
        }
        DiscoverOpponets(owner, disc->SightPosition(), r, players);
    }
    SetVisble();
}

void TussockyControl::TransparentPlant(FixedVector2 position, Fixed radius)
{
    const ActorContext* actors = Actor::Context();
    BattleFactories* factories = BattleContext::Current().FindSlot<BattleFactories>();
    if (actors == nullptr || actors->physics == nullptr || factories == nullptr || !factories->plantOf)
    {
        return;
    }
    const int n = actors->physics->OverlapCircle(position, radius, plantLayer, results);
    for (int i = 0; i < n; ++i)
    {
        if (ITussockyPlant* plant = factories->plantOf(results[static_cast<std::size_t>(i)]))
        {
            plant->isTransparent(true);
            // Several looks can reach the same plant; one entry is enough for the next step to
            // reset it.
            if (!Holds(discoverPlant, plant))
            {
                discoverPlant.push_back(plant);
            }
        }
    }
}

void TussockyControl::DiscoverOpponets(Actor* eyes, FixedVector2 position, Fixed radius,
                                       const std::vector<Actor*>* players)
{
    // Only heroes in the grass can be discovered: with none there, the wide overlap is skipped.
    if (players != nullptr && inGrass_ == 0)
    {
        return;
    }
    const ActorContext* actors = Actor::Context();
    if (eyes == nullptr || !eyes->isAlive() || actors == nullptr || actors->physics == nullptr)
    {
        return;
    }
    // The looker may be the only hero in grass: inGrass_ is then 1, yet there is nobody else to
    // find.
    if (players != nullptr &&
        std::none_of(players->begin(), players->end(),
                     [eyes](const Actor* p)
                     { return p != eyes && p->heroParts != nullptr && p->heroParts->IsInTussocky(); }))
    {
        return;
    }
    const std::int64_t key = PlayerControl::GetRowID(*eyes);
    const int n = actors->physics->OverlapCircle(position, radius, playerLayer, results);
    for (int i = 0; i < n; ++i)
    {
        const dm::engine::physics::ColliderHandle hit = results[static_cast<std::size_t>(i)];
        if (hit == eyes->physicsCollider)
        {
            continue;
        }
        Actor* target = PlayerAt(hit);
        // Comparing with eyes again covers a second collider of the looker, which the handle test
        // above lets through.
        if (target == nullptr || target == eyes || target->heroParts == nullptr ||
            !target->heroParts->IsInTussocky())
        {
            continue;
        }
        const auto list = curFrameDiscovers.find(key);
        if (list == curFrameDiscovers.end())
        {
            BDebug::Log("视野信息错误");
            continue;
        }
        // The list belongs to the whole side, so a target an ally or a disc has already found is
        // not added twice.
        if (!Holds(list->second, target) && BattleExtension::AreOpponents(eyes, target))
        {
            list->second.push_back(target);
        }
    }
}

void TussockyControl::SetVisble()
{
    // Going backwards makes erasing safe: removing entry 1 of 3 moves entry 2 down, and that one
    // was already handled.
    for (std::size_t i = discoverPlant.size(); i > 0; --i)
    {
        ITussockyPlant* plant = discoverPlant[i - 1];
        // This runs before the entry is dropped, so a plant that just turned opaque still gets
        // that state applied to its rendering.
        plant->CheckTransparent();
        if (!plant->isTransparent())
        {
            discoverPlant.erase(discoverPlant.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    // Nobody found this step or the last: every list below is empty, and the passes over them change
    // nothing.
    if (NoneFound(curFrameDiscovers) && NoneFound(lastFrameDiscovers))
    {
        return;
    }
    std::size_t at = 0;
    for (auto& [key, last] : lastFrameDiscovers)
    {
        const auto cur = curFrameDiscovers.find(at++, key);
        if (cur == curFrameDiscovers.end())
        {
            continue;
        }
        // These pointers were stored in the previous step, so a hero must not be destroyed while a
        // list still names it.
        for (Actor* p : last)
        {
            const bool inGrass = p->heroParts != nullptr && p->heroParts->IsInTussocky();
            // Losing sight hides a hero only if grass or a stealth buff still covers it; one
            // standing in the open is left alone.
            if (!Holds(cur->second, p) && (inGrass || p->HasBuff(BuffType::Stealth)))
            {
                p->IsStealth(true);
            }
        }
    }
    // Every list is emptied, since the next loop refills only keys present in the current map.
    for (auto& [key, last] : lastFrameDiscovers)
    {
        last.clear();
    }
    at = 0;
    for (auto& [key, cur] : curFrameDiscovers)
    {
        std::vector<Actor*>& last = lastFrameDiscovers.Of(at++, key);
        // Copied rather than swapped, because Discover goes on reading the current list until the
        // next step.
        last.assign(cur.begin(), cur.end());
        for (Actor* p : cur)
        {
            // A hero found early in the step may have left the grass at its own turn; it stays
            // listed but its stealth is not changed here.
            if (p->heroParts != nullptr && p->heroParts->IsInTussocky())
            {
                p->IsStealth(false);
            }
        }
    }
}

}  // namespace GamePlay::World
