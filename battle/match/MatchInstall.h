#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace dm::engine::scene
{
class World;
}

namespace GamePlay
{
class BattleContext;
class LevelManager;
}  // namespace GamePlay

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

/// What the match's installers are given and what they leave behind.
struct MatchSetUp
{
    BattleContext& context;
    /// The scene the level is built in (null: the engine loop's).
    dm::engine::scene::World* scene = nullptr;
    std::filesystem::path levelFolder;
    /// Made by the level's installer.
    LevelManager* levels = nullptr;
    /// Why an installer refused.
    std::string error;
};

/// One step of a battle's set-up.
struct MatchInstaller
{
    std::string_view name;
    bool (*install)(MatchSetUp& setUp);
};

/// The match's own installers in the order a local match runs them (the table in MatchInstall.cpp says
/// why each stands where it does). After them the host adds the scripted UI policy, the caller's
/// installers (bots, monsters, views, HUD) and last the stand-in monsters.
std::span<const MatchInstaller> MatchInstallers();

/// Runs MatchInstallers() in order; false, with setUp.error, at the first that refuses.
bool InstallMatchBattle(MatchSetUp& setUp);

}  // namespace GamePlay::World
