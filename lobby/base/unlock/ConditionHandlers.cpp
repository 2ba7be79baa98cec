#include "lobby/base/unlock/ConditionHandlers.h"

#include "lobby/base/unlock/ConditionFacts.h"

namespace Quillmere::Core
{

namespace
{

int Param(std::span<const std::int32_t> entry, std::size_t i)
{
    return i < entry.size() ? entry[i] : 0;
}

bool LevelUnlocked(std::span<const std::int32_t> entry, bool hard)
{
    return ConditionFacts::breakthroughLevelUnlocked &&
           ConditionFacts::breakthroughLevelUnlocked(Param(entry, 1), Param(entry, 2), hard);
}

bool ChapterPassed(std::span<const std::int32_t> entry, bool hard)
{
    return ConditionFacts::breakthroughChapterPassed &&
           ConditionFacts::breakthroughChapterPassed(Param(entry, 1), hard);
}

std::optional<int> ChallengeState(std::span<const std::int32_t> entry)
{
    return ConditionFacts::challengeChapterState ? ConditionFacts::challengeChapterState(Param(entry, 1))
                                                 : std::nullopt;
}

}  // namespace

bool ILBreakthroughPassLevelCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                          std::span<const std::int32_t> entry)
{
    return LevelUnlocked(entry, false);
}

bool ILBreakthroughPassAdvLevelCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                             std::span<const std::int32_t> entry)
{
    return LevelUnlocked(entry, true);
}

bool ILReachLeagueLevelCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                     std::span<const std::int32_t> entry)
{
    return ConditionFacts::leagueDan && ConditionFacts::leagueDan() >= Param(entry, 1);
}

bool ILReachLeagueTrophyCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                      std::span<const std::int32_t> entry)
{
    return ConditionFacts::leagueTrophy && ConditionFacts::leagueTrophy() >= Param(entry, 1);
}

bool ILBreakthroughChapterPassCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                            std::span<const std::int32_t> entry)
{
    return ChapterPassed(entry, false);
}

bool ILBreakthroughAdvChapterPassCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                               std::span<const std::int32_t> entry)
{
    return ChapterPassed(entry, true);
}

bool ILChallengePassCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                  std::span<const std::int32_t> entry)
{
    return ChallengeState(entry) == ConditionFacts::PASS;
}

bool ILChallengeStagePassCondition::IsConditionSuccess(const ILConditionCfg&, const std::any&,
                                                       std::span<const std::int32_t> entry)
{
    const auto state = ChallengeState(entry);
    if (!state)
    {
        return false;
    }
    if (*state == ConditionFacts::PASS)
    {
        return true;
    }
    const auto stages = ConditionFacts::challengeStageStates
                            ? ConditionFacts::challengeStageStates(Param(entry, 1))
                            : std::nullopt;
    const int stage = Param(entry, 2);
    return stages && stage >= 0 && stage < static_cast<int>(stages->size()) &&
           (*stages)[static_cast<std::size_t>(stage)] == ConditionFacts::PASS;
}

}  // namespace Quillmere::Core
