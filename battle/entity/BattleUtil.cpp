#include "battle/entity/BattleUtil.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"

#include <cmath>

namespace GamePlay
{

using dm::engine::fixmath::Fixed;

void BattleUtil::SetWorldStaticInfo(int matchType, std::string roomid,
                                    std::optional<std::map<std::string, float>> prolog, StaticInfo data)
{
    BattleDefine::SetMatch(static_cast<MatchDefinition>(matchType));
    BattleDefine::SetRoomID(std::move(roomid));
    BattleDefine::propertylog = std::move(prolog);
    worldStaticInfo[matchType] = std::move(data);
}

BattleUtil::StaticInfo BattleUtil::GetWorldStaticInfo(int matchType)
{
    auto it = worldStaticInfo.find(matchType);
    return it == worldStaticInfo.end() ? StaticInfo{} : it->second;
}

TeamType BattleUtil::GetOpponentTeam(TeamType team)
{
    return BattleExtension::Opponent(team);
}

Fixed BattleUtil::InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime)
{
    const Fixed dt = fixedTime;
    if (duration <= Fixed::Zero() || dt <= Fixed::Zero())
    {
        return dt > Fixed::Zero() ? distance / dt : Fixed::Zero();
    }
    if (!ease)
    {
        return distance / duration / dt;
    }
    const float steps = std::floor((duration / dt).ToFloat());
    // At least one step, and no unbounded loop for an absurd duration (over two hours of battle).
    constexpr std::int64_t kMaxSteps = 1 << 17;
    const std::int64_t n =
        steps < 1.0f
            ? 1
            : (steps >= static_cast<float>(kMaxSteps) ? kMaxSteps : static_cast<std::int64_t>(steps));
    Fixed sum;
    for (std::int64_t i = 0; i < n; ++i)
    {
        sum += (Fixed::One() - ease(Fixed::FromInt(i) * dt / duration)) * dt;
    }
    if (sum == Fixed::Zero())
    {
        return distance / dt;
    }
    return distance / sum / dt;
}

void BattleUtil::ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege,
                             DamegeSource sourceType, std::int64_t attackerID)
{
    ActorContext* ctx = Actor::Context();
    if ((ctx && ctx->services && ctx->services->IsWaitEnd()) || beAttacker == nullptr ||
        !beAttacker->isAlive())
    {
        return;
    }
    const std::size_t count = damege.size();
    for (std::size_t i = 0; i < count && i < damege.size(); ++i)
    {
        beAttacker->BeHit(sourceType, damege[i], attackerID);
    }
}

}  // namespace GamePlay
