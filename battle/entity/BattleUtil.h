#pragma once

#include "battle/entity/Actor.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace GamePlay
{

/// Shared battle helpers of the entity layer.
class BattleUtil
{
public:
    using Fixed = dm::engine::fixmath::Fixed;
    /// An easing curve over [0, 1]; empty for no easing.
    using Easing = std::function<Fixed(Fixed)>;

    /// One item of a mode's start-up data.
    using StaticInfoItem = std::variant<int, bool, std::string, std::vector<std::vector<int>>>;
    /// A mode's start-up data, or none.
    using StaticInfo = std::optional<std::vector<StaticInfoItem>>;

    BattleUtil() = delete;

    /// Match type, room id and combat-power log into BattleDefine; the mode's data kept per match type
    /// (replacing an earlier value of that type).
    static void SetWorldStaticInfo(int matchType, std::string roomid,
                                   std::optional<std::map<std::string, float>> prolog, StaticInfo data);
    /// None when the match type has no entry.
    static StaticInfo GetWorldStaticInfo(int matchType);
    /// Breakthrough to HeroTrial.
    static bool IsPve(int matchtype) { return matchtype >= 6 && matchtype <= 10; }
    static TeamType GetOpponentTeam(TeamType team);

    /// Start speed of a move over `distance` whose speed falls off with 1 − ease over `duration`. A
    /// duration shorter than one step counts as one step; a duration of 0 or less covers the distance in
    /// one step instead of dividing by zero.
    static Fixed InitialVelocity(Fixed distance, Fixed duration, const Easing& ease, Fixed fixedTime);

    /// BeHit once per entry, the count taken first; nothing while the battle waits for its end or the
    /// victim is missing or dead.
    static void ApplyDamege(Actor* beAttacker, const std::vector<DamageData>& damege, DamegeSource sourceType,
                            std::int64_t attackerID);

private:
    static inline std::map<int, StaticInfo> worldStaticInfo;
};

}  // namespace GamePlay
