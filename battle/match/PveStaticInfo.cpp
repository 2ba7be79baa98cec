/*
 * Turns the loosely typed item list stored for a match type into a typed record for its PvE mode,
 * and back again. A Read call first gets the list through Items, which settles that it exists and
 * is long enough, then takes each position through Item, which settles its type. Both throw
 * MatchSetupError, so a record that comes back has passed every check. ToStaticInfo writes the
 * same positions that Read takes, so the two orders have to change together.
 */
#include "battle/match/PveStaticInfo.h"

#include "battle/entity/GameWorldFactory.h"
#include "battle/match/MatchRunner.h"

namespace GamePlay::World
{

namespace
{

std::string Describe(std::int32_t matchType)
{
    return std::to_string(matchType) + " (" +
           GameWorldFactory::MatchName(static_cast<MatchDefinition>(matchType)) + ")";
}

// The length test is a minimum: a longer list passes and its extra items are ignored. Once it has
// passed, indexes 0 to need - 1 exist, which Item relies on because it indexes without a check of
// its own.
std::vector<BattleUtil::StaticInfoItem> Items(std::int32_t matchType, std::size_t need,
                                              std::string_view layout)
{
    BattleUtil::StaticInfo info = BattleUtil::GetWorldStaticInfo(matchType);
    if (!info)
    {
        throw MatchSetupError("no world static information is stored for match type " + Describe(matchType));
    }
    if (info->size() < need)
    {
        throw MatchSetupError("the world static information of match type " + Describe(matchType) +
                              " needs " + std::string(layout) + "; it has " + std::to_string(info->size()) +
                              " item(s)");
    }
    return std::move(*info);
}

template <typename T>
const T& Item(const std::vector<BattleUtil::StaticInfoItem>& items, std::size_t i, std::int32_t matchType,
              std::string_view name, std::string_view kind)
{
    // get_if matches the held type exactly and converts nothing, so a bool stored where an int is
    // expected gives null and throws instead of being read as 0 or 1. The reference returned
    // points into items and is valid only while that list lives.
    const T* value = std::get_if<T>(&items[i]);
    if (value == nullptr)
    {
        throw MatchSetupError("item " + std::to_string(i) + " (" + std::string(name) +
                              ") of the world static information of match type " + Describe(matchType) +
                              " must be " + std::string(kind));
    }
    return *value;
}

}  // namespace

BreakthroughStaticInfo BreakthroughStaticInfo::Read(std::int32_t matchType)
{
    constexpr std::string_view kLayout = "[chapter id, hard, highest cleared chapter id, seed, win total]";
    const auto items = Items(matchType, 5, kLayout);
    BreakthroughStaticInfo r;
    r.chapterID = Item<int>(items, 0, matchType, "chapter id", "a whole number");
    r.isDifficulty = Item<bool>(items, 1, matchType, "hard", "true or false");
    r.maxChapterId = Item<int>(items, 2, matchType, "highest cleared chapter id", "a whole number");
    r.randomSeed = Item<int>(items, 3, matchType, "seed", "a whole number");
    r.winTotal = Item<int>(items, 4, matchType, "win total", "a whole number");
    return r;
}

BattleUtil::StaticInfo BreakthroughStaticInfo::ToStaticInfo() const
{
    // The C++ type of each field picks the variant alternative, and Read accepts only that same
    // alternative, so changing a field's type affects both directions.
    return std::vector<BattleUtil::StaticInfoItem>{chapterID, isDifficulty, maxChapterId, randomSeed,
                                                   winTotal};
}

ChallengeStaticInfo ChallengeStaticInfo::Read(std::int32_t matchType)
{
    constexpr std::string_view kLayout =
        "[time limit, monster groups, scene, chapter id, level id, target level index]";
    const auto items = Items(matchType, 6, kLayout);
    ChallengeStaticInfo r;
    r.timeLimit = Item<int>(items, 0, matchType, "time limit", "a whole number of seconds");
    // Zero passes; a value such as -1 throws.
    if (r.timeLimit < 0)
    {
        throw MatchSetupError("the time limit of the challenge level is negative (" +
                              std::to_string(r.timeLimit) + " s)");
    }
    r.monsterGroup = Item<std::vector<std::vector<int>>>(items, 1, matchType, "monster groups",
                                                         "lists of monster-map ids");
    r.scene = Item<std::string>(items, 2, matchType, "scene", "a scene name");
    if (r.scene.empty())
    {
        throw MatchSetupError("the challenge level names no scene");
    }
    r.chapterId = Item<int>(items, 3, matchType, "chapter id", "a whole number");
    r.levelId = Item<int>(items, 4, matchType, "level id", "a whole number");
    r.levelIndex = Item<int>(items, 5, matchType, "target level index", "a whole number");
    return r;
}

BattleUtil::StaticInfo ChallengeStaticInfo::ToStaticInfo() const
{
    return std::vector<BattleUtil::StaticInfoItem>{timeLimit, monsterGroup, scene,
                                                   chapterId, levelId,      levelIndex};
}

PveStaticInfo ReadPveStaticInfo(MatchDefinition match)
{
    const auto type = static_cast<std::int32_t>(match);
    // Both breakthrough types share one layout, but the type is passed on so that the lookup and
    // any error message use the right one. Other types get NoStaticInfo without any lookup, so a
    // missing entry is no error for them.
    switch (match)
    {
        case MatchDefinition::Breakthrough:
        case MatchDefinition::BreakthroughTutorial:
            return BreakthroughStaticInfo::Read(type);
        case MatchDefinition::Challenge:
            return ChallengeStaticInfo::Read(type);
        default:
            return NoStaticInfo{};
    }
}

}  // namespace GamePlay::World
