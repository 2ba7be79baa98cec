/*
 * Builds the handlers that decide whether a condition entry is met, each a FactCondition wrapped
 * around a plain test function. A test takes its parameters from the entry and the player's
 * progress from the ConditionFacts slots at the moment it is asked, so the handlers can be made
 * before the slots are filled. Slots are checked before they are called, and an empty one counts
 * as no progress.
 */
#include "lobby/base/unlock/ConditionHandlers.h"

#include "lobby/base/unlock/ConditionFacts.h"

#include <utility>

namespace Quillmere::Core
{

namespace
{

// Element 0 holds the condition id, so parameters start at 1. A missing one reads as 0: a league
// entry with no threshold is met by any value from 0 up.
int Param(std::span<const std::int32_t> entry, std::size_t i)
{
    return i < entry.size() ? entry[i] : 0;
}

bool LevelUnlocked(std::span<const std::int32_t> entry, bool hard)
{
    // The slot is tested first because calling an empty std::function throws.
    return ConditionFacts::breakthroughLevelUnlocked &&
           ConditionFacts::breakthroughLevelUnlocked(Param(entry, 1), Param(entry, 2), hard);
}

bool ChapterPassed(std::span<const std::int32_t> entry, bool hard)
{
    return ConditionFacts::breakthroughChapterPassed &&
           ConditionFacts::breakthroughChapterPassed(Param(entry, 1), hard);
}

// No value covers both an unfilled slot and a chapter that does not exist; the callers take either
// as not passed.
std::optional<int> ChallengeState(std::span<const std::int32_t> entry)
{
    return ConditionFacts::challengeChapterState ? ConditionFacts::challengeChapterState(Param(entry, 1))
                                                 : std::nullopt;
}

bool ChallengeStagePassed(std::span<const std::int32_t> entry)
{
    const auto state = ChallengeState(entry);
    if (!state)
    {
        return false;
    }
    // A passed chapter answers for its stages without asking for the list, so the stage number is
    // not checked on this path.
    if (*state == ConditionFacts::PASS)
    {
        return true;
    }
    const auto stages = ConditionFacts::challengeStageStates
                            ? ConditionFacts::challengeStageStates(Param(entry, 1))
                            : std::nullopt;
    const int stage = Param(entry, 2);
    // The stage counts from 0. With states {2, 1}, stage 0 is passed, stage 1 is not, and stage 2
    // or -1 is out of range and so not passed.
    return stages && stage >= 0 && stage < static_cast<int>(stages->size()) &&
           (*stages)[static_cast<std::size_t>(stage)] == ConditionFacts::PASS;
}

/// A kind whose test reads only the entry; the texts are the base's.
class FactCondition : public ICondition
{
public:
    using Test = bool (*)(std::span<const std::int32_t> entry);

    explicit FactCondition(Test test) : test_(test) {}

    bool IsConditionSuccess(const ILConditionCfg&, const std::any&,
                            std::span<const std::int32_t> entry) override
    {
        return test_(entry);
    }

private:
    Test test_;
};

}  // namespace

std::map<int, std::shared_ptr<ICondition>> MakeConditionHandlers()
{
    using Quillmere::Define::ConditionType;
    // The lambdas capture nothing, which is what lets them convert to the function pointer type.
    // In ChallengePass an empty optional compares unequal to PASS, so an unknown chapter is not
    // met.
    const std::pair<ConditionType, FactCondition::Test> kinds[] = {
        {ConditionType::BreakthroughLevelPass, [](auto entry) { return LevelUnlocked(entry, false); }},
        {ConditionType::BreakthroughAdvLevelPass, [](auto entry) { return LevelUnlocked(entry, true); }},
        {ConditionType::ReachLeagueLevel, [](auto entry)
         { return ConditionFacts::leagueDan && ConditionFacts::leagueDan() >= Param(entry, 1); }},
        {ConditionType::ReachLeagueTropy, [](auto entry)
         { return ConditionFacts::leagueTrophy && ConditionFacts::leagueTrophy() >= Param(entry, 1); }},
        {ConditionType::BreakthroughChapterPass, [](auto entry) { return ChapterPassed(entry, false); }},
        {ConditionType::BreakthroughAdvChapterPass, [](auto entry) { return ChapterPassed(entry, true); }},
        {ConditionType::ChallengePass,
         [](auto entry) { return ChallengeState(entry) == ConditionFacts::PASS; }},
        {ConditionType::ChallengeStagePass, &ChallengeStagePassed},
    };
    std::map<int, std::shared_ptr<ICondition>> handlers;
    for (const auto& [kind, test] : kinds)
    {
        handlers[static_cast<int>(kind)] = std::make_shared<FactCondition>(test);
    }
    return handlers;
}

}  // namespace Quillmere::Core
