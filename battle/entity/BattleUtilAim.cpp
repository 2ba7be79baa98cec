/*
 * Picks the target of automatic aiming and hands hit feedback to whatever displays it. Both
 * searches gather the living actors in range into one shared scratch list, sort it, and return the
 * first entry. Players are ranked by line of sight and cover before distance, monsters by distance
 * alone, with the guid breaking ties. The hit methods return early when the object that would show
 * the effect is absent.
 */
#include "engine/fixmath/FixedMath.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleUtil.h"

#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using dm::engine::fixmath::FloatVector3;

namespace
{

// The list lives in the battle data and is cleared on each call, so a second call wipes the
// candidates of the first. Finish one search before starting another.
std::vector<AimCandidate>& AimScratch()
{
    std::vector<AimCandidate>& scratch = BattleUtil::Data().aimScratch;
    scratch.clear();
    return scratch;
}

float EngineDistance(const Entity& a, const Entity& b)
{
    const FloatVector3 p = a.position();
    const FloatVector3 q = b.position();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool SightBlocked(FixedVector2 from, FixedVector2 to)
{
    const ActorContext* context = Actor::Context();
    const FixedVector2 along = to - from;
    const Fixed length = along.Magnitude();
    // Two equal points give the ray no direction, so they count as clear. Without a context or
    // physics nothing can be tested, and sight counts as clear too.
    if (context == nullptr || context->physics == nullptr || length == Fixed::Zero())
    {
        return false;
    }
    return context->physics->Raycast(from, along.Normalized(), length, context->obstacleLayer).has_value();
}

// The order of the aim candidates is total (equal candidates fall back to the guid), so every run and
// every peer picks the same target, and the plain sort needs no buffer of its own.
void SortCandidates(std::vector<AimCandidate>& candidates)
{
    std::sort(candidates.begin(), candidates.end(),
              [](const AimCandidate& a, const AimCandidate& b)
              {
                  // False sorts before true, so a clear target at distance 9 beats a blocked one
                  // at 2, and among equally blocked ones a visible target beats a hidden one. The
                  // actors are dereferenced here, so null must be filtered out beforehand.
                  return std::tie(a.blocked, a.hidden, a.distance, a.actor->guid) <
                         std::tie(b.blocked, b.hidden, b.distance, b.actor->guid);
              });
}

FloatVector2 Unit(FixedVector2 direction)
{
    const FixedVector2 d = direction.Normalized();
    return {d.x.ToFloat(), d.y.ToFloat()};
}

}  // namespace

bool BattleUtil::AutoAimPlayer(const Actor& center, float targetDistance, Actor*& target, bool force,
                               const Actor* skip)
{
    target = nullptr;
    // Passing force skips both gates, the config switch and the PvE check.
    if (!force && (!ConstCfg::EnableAutoThrowAim() || BattleDefine::IsPVE()))
    {
        return false;
    }
    std::vector<AimCandidate>& candidates = AimScratch();
    const FixedVector2 from = center.TS_Position();
    const std::vector<Actor*>* players = GetPlayers();
    const std::size_t count = players != nullptr ? players->size() : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        Actor* player = (*players)[i];
        if (player == nullptr || player == skip || BattleExtension::IsMe(player) ||
            !BattleExtension::AreOpponents(player, &center) || !player->isAlive() || player == &center)
        {
            continue;
        }
        const IHeroParts* parts = player->heroParts;
        const FixedVector2 seen = parts != nullptr ? parts->visbleposition() : player->TS_Position();
        // Either measure is enough: the 3D engine distance to the actor, or the flat fixed-point
        // distance to where it is seen.
        const bool inRange = EngineDistance(center, *player) <= targetDistance ||
                             FixedVector2::Distance(from, seen) <= Fixed::FromFloat(targetDistance);
        if (!inRange)
        {
            continue;
        }
        const bool hidden = parts != nullptr && parts->IsInTussocky();
        // For a player in the grass both the sight test and the ranking distance use the seen
        // position instead of the actual one.
        const FixedVector2 aim = hidden ? seen : player->TS_Position();
        candidates.push_back({player, SightBlocked(from, aim), hidden, FixedVector2::Distance(aim, from)});
    }
    SortCandidates(candidates);
    if (!candidates.empty())
    {
        target = candidates.front().actor;
    }
    return target != nullptr;
}

bool BattleUtil::AutoAimMonster(const Actor& center, float targetDistance, Actor*& target, bool /*force*/)
{
    target = nullptr;
    const std::vector<Actor*>* monsters = GetMonsters();
    if (!ConstCfg::EnableAutoThrowAim() || monsters == nullptr)
    {
        return false;
    }
    std::vector<AimCandidate>& candidates = AimScratch();
    for (std::size_t i = 0; i < monsters->size(); ++i)
    {
        Actor* monster = (*monsters)[i];
        if (monster == nullptr || !monster->isAlive() || monster == &center)
        {
            continue;
        }
        const float distance = EngineDistance(center, *monster);
        if (distance <= targetDistance)
        {
            // Sight and cover are not tested for monsters. With both flags false the sort falls
            // through to distance, then guid.
            candidates.push_back({monster, false, false, Fixed::FromFloat(distance)});
        }
    }
    SortCandidates(candidates);
    if (!candidates.empty())
    {
        target = candidates.front().actor;
    }
    return target != nullptr;
}

void BattleUtil::PlayHUD(Actor& actor, std::vector<DamageData> data)
{
    // An enemy hidden in tall grass gives itself away by no number.
    if (presentation() == nullptr || (BattleExtension::AreOpponents(actor) && !actor.IsVisble()))
    {
        return;
    }
    presentation()->PlayDamage(std::move(data), actor);
}

void BattleUtil::ActorBeHitEffect(Actor* actor, FloatVector2 direction)
{
    if (actor == nullptr || actor->mAppear() == nullptr)
    {
        return;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero direction skips the division and still plays the hit, with a default vector.
    const FloatVector2 unit =
        length > 0.0f ? FloatVector2{direction.x / length, direction.y / length} : FloatVector2{};
    actor->mAppear()->BeHit(unit);
}

void BattleUtil::PlayVFXHit(Actor::Vec2 direction, FloatVector3 position, float /*strength*/)
{
    if (presentation() == nullptr)
    {
        return;
    }
    const FloatVector2 d = Unit(direction);
    // Pushed 1.5 along the direction and lowered 1.7 in z: position (2, 3, 0) with direction (1,
    // 0) gives (3.5, 3, -1.7).
    presentation()->PlayEffect(kEffectHitPoint,
                               {position.x + 1.5f * d.x, position.y + 1.5f * d.y, position.z - 1.7f});
}

float BattleUtil::RicoAngle(Actor::Vec2 direction)
{
    // 57.29578 turns radians into degrees, and subtracting 90 makes +y the zero angle: (0, 1)
    // gives about 0, (1, 0) about -90, (-1, 0) about 90.
    return dm::engine::fixmath::Atan2(direction.y, direction.x).ToFloat() * 57.29578f - 90.0f;
}

void BattleUtil::PlayVFXRico(Actor::Vec2 direction, FloatVector3 position, float higth, float strength)
{
    if (presentation() == nullptr)
    {
        return;
    }
    const FloatVector2 d = Unit(direction);
    // The ricochet starts 1.5 back against the direction, where the hit effect goes forward.
    presentation()->EmitRicochet({position.x - 1.5f * d.x, position.y - 1.5f * d.y, position.z + higth},
                                 RicoAngle(direction), strength);
}

}  // namespace GamePlay
