#pragma once

#include "battle/entity/BattleUtil.h"
#include "battle/entity/MatchDefinition.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace GamePlay::World
{

/// The mode arguments the lobby stores for a breakthrough chapter (match types 6 and 7):
/// [chapter id, hard, highest chapter already cleared, the server's seed, win total].
struct BreakthroughStaticInfo
{
    std::int32_t chapterID = 0;
    bool isDifficulty = false;
    std::int32_t maxChapterId = 0;
    std::int32_t randomSeed = 0;
    std::int32_t winTotal = 0;

    /// The match type's entry, checked item by item; MatchSetupError names what is missing or wrong.
    static BreakthroughStaticInfo Read(std::int32_t matchType);
    BattleUtil::StaticInfo ToStaticInfo() const;
};

/// The level data the lobby stores for a challenge level (match type 8): [time limit in seconds,
/// monster groups, scene, chapter id, level id, target level index].
struct ChallengeStaticInfo
{
    std::int32_t timeLimit = 0;
    std::vector<std::vector<std::int32_t>> monsterGroup;
    std::string scene;
    std::int32_t chapterId = 0;
    std::int32_t levelId = 0;
    std::int32_t levelIndex = 0;

    static ChallengeStaticInfo Read(std::int32_t matchType);
    BattleUtil::StaticInfo ToStaticInfo() const;
};

/// The treasure zone (9) and the hero trial (10) take no mode arguments.
struct NoStaticInfo
{
};

/// The world static information of a PvE match, by mode.
using PveStaticInfo = std::variant<NoStaticInfo, BreakthroughStaticInfo, ChallengeStaticInfo>;

/// The record of the match type's stored entry: the shape its mode needs, checked (MatchSetupError
/// otherwise). PvP types are read by PvpStaticInfo.
PveStaticInfo ReadPveStaticInfo(MatchDefinition match);

}  // namespace GamePlay::World
