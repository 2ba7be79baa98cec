/*
 * Keeps the battle's monsters in two lists: plain pointers for iteration, and records that hold
 * each one's group and, for those made by the factory, its ownership. Creation and addition fill
 * both lists, removal takes an entry out of both, and a group query walks the first while looking
 * up the second. The ownership of a removed monster waits in a third list until the late step.
 * Round clean-up disposes what is listed and empties all three.
 */
#include "battle/world/MonsterControl.h"

#include "core/log/BDebug.h"
#include "core/pools/ListPool.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/WorldParts.h"

#include <algorithm>
#include <string>

namespace GamePlay::World
{

MonsterControl::MonsterControl()
{
    _monsters.reserve(64);
    held_.reserve(64);
}

std::int64_t MonsterControl::guidCounter()
{
    return BattleContext::Current().Slot<MonsterGuids>().guidCounter;
}

void MonsterControl::guidCounter(std::int64_t value)
{
    BattleContext::Current().Slot<MonsterGuids>().guidCounter = value;
}

// The record gets no owner, so whoever adds a monster this way must keep it alive while it is
// listed. Duplicates are not checked: adding one twice lists it twice.
void MonsterControl::AddMonster(Actor* monster, std::int32_t group)
{
    if (monster == nullptr)
    {
        return;
    }
    _monsters.push_back(monster);
    held_.push_back({monster, group, nullptr});
}

void MonsterControl::RemoveMonster(Actor* monster)
{
    for (std::size_t i = _monsters.size(); i > 0; --i)
    {
        if (_monsters[i - 1] == monster)
        {
            _monsters.erase(_monsters.begin() + static_cast<std::ptrdiff_t>(i - 1));
            break;
        }
    }
    // Its record goes too, or a wave that re-arms without end piles up the gone and every group
    // lookup walks them; the monster itself lives to the end of the step (it is often the caller).
    for (std::size_t i = held_.size(); i > 0; --i)
    {
        if (held_[i - 1].actor == monster)
        {
            if (held_[i - 1].owner)
            {
                // The owner is moved out before the erase, which would otherwise drop this
                // reference while the monster may still be running.
                removed_.push_back(std::move(held_[i - 1].owner));
            }
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            break;
        }
    }
}

void MonsterControl::ReleaseRemoved()
{
    removed_.clear();
}

std::shared_ptr<std::vector<Actor*>> MonsterControl::GetMonster(std::int32_t group) const
{
    auto list = Framework::ListPool<Actor*>::Get();
    for (Actor* m : _monsters)
    {
        if (GroupOf(*m) == group)
        {
            list->push_back(m);
        }
    }
    return list;
}

std::int32_t MonsterControl::GroupOf(const Actor& monster) const
{
    for (const Held& h : held_)
    {
        if (h.actor == &monster)
        {
            return h.group;
        }
    }
    return -1;
}

Actor* MonsterControl::CreateMonster(std::int32_t tableID, std::int32_t group, std::int32_t index,
                                     dm::engine::fixmath::FixedVector2 position, bool go)
{
    GameWorld* world = BattleManager::world();
    if (world == nullptr || !world->monsterControl)
    {
        BDebug::LogError("MonsterControl::CreateMonster: no battle world for monster " +
                         std::to_string(tableID));
        return nullptr;
    }
    BattleFactories& factories = world->Context().Slot<BattleFactories>();
    if (!factories.monster)
    {
        BDebug::LogError("MonsterControl::CreateMonster: no monster factory is registered");
        return nullptr;
    }
    // The guid is only read here and stepped down after success, so a refused monster uses none
    // up: after 0 and −1, a failed try leaves −2 for the next.
    const std::int64_t guid = guidCounter();
    std::shared_ptr<Actor> made = factories.monster(
        *world, tableID, group, index, {position.x.ToFloat(), position.y.ToFloat(), -0.05f}, go, guid);
    if (!made)
    {
        BDebug::LogError("MonsterControl::CreateMonster: the factory refused monster " +
                         std::to_string(tableID));
        return nullptr;
    }
    Actor* raw = made.get();
    MonsterControl& control = *world->monsterControl;
    control._monsters.push_back(raw);
    control.held_.push_back({raw, group, std::move(made)});
    guidCounter(guid - 1);
    return raw;
}

void MonsterControl::Start()
{
    for (std::size_t i = _monsters.size(); i > 0; --i)
    {
        // The list may shrink during the calls: with 5 listed, if the one at i = 5 removes three,
        // i = 4 and i = 3 lie past the new size of 2 and are skipped.
        if (i > _monsters.size())
        {
            continue;
        }
        Actor* m = _monsters[i - 1];
        if (m->isAlive())
        {
            if (auto* parts = dynamic_cast<IMonsterParts*>(m))
            {
                parts->Go();
            }
        }
    }
}

void MonsterControl::CleanUpRound()
{
    IBattlePresentation* screen = BattleUtil::presentation();
    for (std::size_t i = _monsters.size(); i > 0; --i)
    {
        if (i > _monsters.size())
        {
            continue;
        }
        Actor* m = _monsters[i - 1];
        if (screen != nullptr)
        {
            screen->RemoveCameraTarget(*m, 1.5f);
        }
        m->Dispose();
    }
    // Emptied only after every Dispose call, since the loop still reads the pointers. Clearing the
    // records drops the ownership held here, so pointers copied from monsters() must not be used
    // afterwards.
    _monsters.clear();
    held_.clear();
    removed_.clear();
}

void MonsterControl::Dispose()
{
    CleanUpRound();
    WComponent::Dispose();
}

}  // namespace GamePlay::World
