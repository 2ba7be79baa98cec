#pragma once

#include "battle/entity/MatchDefinition.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace GamePlay
{

/// The match runner classes the battle world can make.
enum class RunnerKind
{
    KingOfTheHillRunner,
    LootExpTutorialRunner,
    LootExpRunner,
    BreakthroughRunner,
    BreakthroughTutorialRunner,
    ChallengeRunner,
    TreasureRaidRunner,
    HeroTrialRunner,
};

/// Thrown when a world is asked for a match type that has no runner.
class NoMatchRunner : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Makes the runner objects; the battle world supplies it.
template <typename Runner>
class IRunnerMaker
{
public:
    virtual ~IRunnerMaker() = default;
    virtual std::shared_ptr<Runner> Make(RunnerKind kind) = 0;
};

class GameWorldFactory
{
public:
    GameWorldFactory() = delete;

    /// The runner class of a match type; none for DeathMatch, LootGoldenDisc, LootPoint and unknown values.
    static std::optional<RunnerKind> RunnerFor(MatchDefinition match);

    /// The runner of the current match type. A type without a runner cannot make a world: NoMatchRunner
    /// names the type instead of handing the world a null runner.
    template <typename Runner>
    static std::shared_ptr<Runner> CreatRunner(IRunnerMaker<Runner>& maker);

    static const char* MatchName(MatchDefinition match);
};

}  // namespace GamePlay

#include "battle/entity/BattleDefine.h"

#include <string>

namespace GamePlay
{

template <typename Runner>
std::shared_ptr<Runner> GameWorldFactory::CreatRunner(IRunnerMaker<Runner>& maker)
{
    const MatchDefinition match = BattleDefine::match();
    const std::optional<RunnerKind> kind = RunnerFor(match);
    if (!kind)
    {
        throw NoMatchRunner("GameWorldFactory::CreatRunner: match type " +
                            std::to_string(static_cast<int>(match)) + " (" + MatchName(match) +
                            ") has no match runner; the battle world cannot be created");
    }
    auto runner = maker.Make(*kind);
    if (!runner)
    {
        throw NoMatchRunner(std::string("GameWorldFactory::CreatRunner: no runner was made for ") +
                            MatchName(match));
    }
    return runner;
}

}  // namespace GamePlay
