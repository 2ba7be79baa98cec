/*
 * Plugs match logic into a battle context: a callback stored in the BattleFactories slot turns a
 * runner kind into a runner component, and the same call gives the PvE map elements their
 * behaviour.
 */
#include "battle/match/MatchSetup.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/PveModes.h"
#include "battle/match/PvpModes.h"
#include "battle/world/BattleFactories.h"

namespace GamePlay::World
{

void InstallMatch(BattleContext& context)
{
    // Replaces whatever runner factory this context held before; nothing is captured, so the
    // callback can outlive this call.
    context.Slot<BattleFactories>().runner = [](GameWorld&, RunnerKind kind) -> std::shared_ptr<WComponent>
    {
        switch (kind)
        {
            case RunnerKind::KingOfTheHillRunner:
                return std::make_shared<KingOfTheHillRunner>();
            case RunnerKind::LootExpRunner:
                return std::make_shared<LootExpRunner>();
            case RunnerKind::LootExpTutorialRunner:
                return std::make_shared<LootExpTutorialRunner>();
            // Five kinds share this branch, so the kind is passed on for MakePveRunner to tell
            // them apart.
            case RunnerKind::BreakthroughRunner:
            case RunnerKind::BreakthroughTutorialRunner:
            case RunnerKind::ChallengeRunner:
            case RunnerKind::TreasureRaidRunner:
            case RunnerKind::HeroTrialRunner:
                return MakePveRunner(kind);
            default:
                // Any other kind is logged by its number and yields null, which the caller has to
                // handle.
                BDebug::LogError("InstallMatch: the runner of match type " +
                                 std::to_string(static_cast<int>(kind)) + " is not built into this client");
                return nullptr;
        }
    };
    // The PvE elements of the arenas get their behaviour.
    MapConfig::InstallMapElementLogic(context);
}

}  // namespace GamePlay::World
