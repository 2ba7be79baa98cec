#include "battle/match/PveAutopilot.h"

#include "engine/nav/NavWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/PveCommon.h"
#include "battle/player/Player.h"
#include "battle/player/ScriptedInput.h"
#include "battle/world/BattleManager.h"

#include <cmath>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector2;

namespace
{

// Walking the last stretch straight: the graph's nodes are coarser than a strike's reach.
constexpr float kStraightDistance = 2.5f;
constexpr float kStrikeSlack = 0.6f;

FloatVector2 Flat(const dm::engine::fixmath::FloatVector3& p)
{
    return {p.x, p.y};
}

float Distance(FloatVector2 a, FloatVector2 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

FloatVector2 Towards(FloatVector2 from, FloatVector2 to)
{
    const float d = Distance(from, to);
    return d > 0.0f ? FloatVector2{(to.x - from.x) / d, (to.y - from.y) / d} : FloatVector2{};
}

template <class Data, class Logic>
void ElementGoals(Level& level, std::int32_t kind, FloatVector2 from, float& best,
                  dm::engine::fixmath::FloatVector2& at, const void*& id, std::int32_t& chosen)
{
    auto* elements = level.GetMapElements<Data>();
    if (elements == nullptr)
    {
        return;
    }
    for (auto* e : *elements)
    {
        auto* logic = dynamic_cast<Logic*>(e);
        if (logic == nullptr || !logic->isVisible() || !logic->isEnable() || !logic->autoTrigger)
        {
            continue;
        }
        const auto p = logic->GetTransform().Position();
        const float d = Distance(from, {p.x, p.y});
        if (chosen == 0 || d < best)
        {
            best = d;
            at = {p.x, p.y};
            id = logic;
            chosen = kind;
        }
    }
}

}  // namespace

void PveAutopilot::Attach(BattleContext& context, std::int64_t heroGuid)
{
    context.Slot<ScriptedInput>().Attach(
        heroGuid, [this](std::int32_t frame, Player& hero) { return Frame(frame, hero); });
}

PveAutopilot::Goal PveAutopilot::Choose(const Actor& hero) const
{
    Goal goal;
    const FloatVector2 me = Flat(hero.position());
    float best = 0.0f;
    if (const std::vector<Actor*>* monsters = BattleUtil::GetMonsters())
    {
        for (const Actor* m : *monsters)
        {
            if (m == nullptr || !m->isAlive())
            {
                continue;
            }
            const float d = Distance(me, Flat(m->position()));
            if (goal.kind == 0 || d < best)
            {
                best = d;
                goal = Goal{
                    1, Flat(m->position()),
                    (hero.physicsColliderRadius() + m->physicsColliderRadius()).ToFloat() + kStrikeSlack, m};
            }
        }
    }
    if (goal.kind != 0)
    {
        return goal;
    }
    Level* level = CurrentLevel();
    if (level == nullptr)
    {
        return goal;
    }
    // Map events first (they may be what opens the door), then the door.
    for (const std::int32_t kind : {2, 3})
    {
        std::int32_t chosen = 0;
        if (kind == 2)
        {
            ElementGoals<MapConfig::MapEvent, MapConfig::MapEventLogic>(*level, kind, me, best, goal.at,
                                                                        goal.id, chosen);
        }
        else
        {
            ElementGoals<MapConfig::Door, MapConfig::DoorLogic>(*level, kind, me, best, goal.at, goal.id,
                                                                chosen);
        }
        if (chosen != 0)
        {
            goal.kind = chosen;
            goal.reach = 0.0f;
            return goal;
        }
    }
    return goal;
}

FloatVector2 PveAutopilot::Steer(FloatVector2 from, const Goal& goal, std::int32_t frame)
{
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || Distance(from, goal.at) < kStraightDistance)
    {
        return Towards(from, goal.at);
    }
    if (goal.id != pathGoal_ || frame - plannedAt_ >= kReplanFrames || frame < plannedAt_ ||
        next_ >= path_.waypoints.size())
    {
        dm::engine::nav::PathQuery query;
        query.start = from;
        query.end = goal.at;
        levels->pathfinder.Search(query, path_);
        next_ = 0;
        pathGoal_ = goal.id;
        plannedAt_ = frame;
    }
    if (path_.IsError())
    {
        return Towards(from, goal.at);
    }
    while (next_ < path_.waypoints.size() && Distance(from, path_.waypoints[next_]) < kWaypointReach)
    {
        ++next_;
    }
    return next_ < path_.waypoints.size() ? Towards(from, path_.waypoints[next_]) : Towards(from, goal.at);
}

std::optional<InputData> PveAutopilot::Frame(std::int32_t frame, Player& hero)
{
    ScriptedFrame input;
    if (!hero.isAlive() || !BattleManager::instance()->IsState(BattleState::Playing))
    {
        return input.ToInputData();
    }
    const Goal goal = Choose(hero);
    goalKind_ = goal.kind;
    if (goal.kind == 0)
    {
        return input.ToInputData();
    }
    const FloatVector2 me = Flat(hero.position());
    const float distance = Distance(me, goal.at);
    if (goal.kind == 1 && distance <= goal.reach)
    {
        // Face the monster and strike.
        input.move = Towards(me, goal.at);
        input.attack = true;
        return input.ToInputData();
    }
    input.move = Steer(me, goal, frame);
    return input.ToInputData();
}

}  // namespace GamePlay::World
