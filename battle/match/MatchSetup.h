#pragma once

#include <string>

namespace GamePlay
{
class BattleContext;
}

namespace GamePlay::World
{

/// Registers the match runners of this target with the world's runner factory (BattleFactories::runner):
/// king of the hill, loot exp, the loot-exp tutorial and the PvE modes (breakthrough and its tutorial,
/// challenge, treasure-zone raid, hero trial), and the PvE elements' behaviour with the level builder;
/// the other match types make no runner, so their world is refused. Call at battle set-up.
void InstallMatch(BattleContext& context);

/// Why the last runner of the battle could not be set up (empty when it was). A context slot the
/// runner writes when its Init fails, so a host can say which row was missing.
struct MatchSetupReport
{
    std::string error;
};

}  // namespace GamePlay::World
