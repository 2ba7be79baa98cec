#include "battle/match/MatchInstall.h"

#include "core/log/BDebug.h"

#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/level/LevelInstall.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/MapElementLogicInstall.h"
#include "battle/match/MatchMapObjects.h"
#include "battle/match/MatchMapObjectsInstall.h"
#include "battle/match/MatchMonsters.h"
#include "battle/match/MatchMonstersInstall.h"
#include "battle/match/MatchServices.h"
#include "battle/match/MatchSkillWorld.h"
#include "battle/match/MatchSkillWorldInstall.h"
#include "battle/match/PveModes.h"
#include "battle/match/PvpModes.h"
#include "battle/player/HeroFactory.h"
#include "battle/world/BattleFactories.h"

#include <array>

namespace GamePlay::World
{

void InstallMatch(BattleContext& context)
{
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
            case RunnerKind::BreakthroughRunner:
            case RunnerKind::BreakthroughTutorialRunner:
            case RunnerKind::ChallengeRunner:
            case RunnerKind::TreasureRaidRunner:
            case RunnerKind::HeroTrialRunner:
                return MakePveRunner(kind);
            default:
                BDebug::LogError("InstallMatch: the runner of match type " +
                                 std::to_string(static_cast<int>(kind)) + " is not built into this client");
                return nullptr;
        }
    };
    // A level played again is made behind the match's own interlude, as a round's end closes on one.
    context.Slot<BattleFactories>().replayInterlude = []
    { return MatchServices::Current().View().InterludeIn(); };
    // The PvE elements of the arenas get their behaviour.
    MapConfig::InstallMapElementLogic(context);
}

namespace
{

// The set-up order. An installer registers its own service slots before anything reads them, and comes
// after the installers of what it reads (strict test runs throw on a slot read before it was made).
const std::array<MatchInstaller, 7> kMatchInstallers = {{
    // The level first: its manager and hooks exist before any object of the arena is described.
    {"level",
     [](MatchSetUp& s)
     {
         s.levels = InstallLevel(s.context, s.scene);
         if (s.levels == nullptr)
         {
             s.error = "the level could not be installed";
             return false;
         }
         s.levels->levelFolder = s.levelFolder;
         return true;
     }},
    // The map objects' factories and their match seams (collectables, heroes, dialogs), before the level
    // file that names them is read at the world's start.
    {"map objects",
     [](MatchSetUp& s)
     {
         InstallMatchMapObjects(s.context, s.levelFolder);
         return true;
     }},
    // The PvE seams of the monsters (loot, map events, places); the stand-ins of the last step keep
    // their own answer in front.
    {"pve services",
     [](MatchSetUp& s)
     {
         InstallPveServices(s.context);
         return true;
     }},
    // The match's skill world before the powerups, so theirs is never the map objects' plain one.
    {"skill world",
     [](MatchSetUp& s)
     {
         InstallMatchSkillWorld(s.context);
         return true;
     }},
    // Combat and the powerups (the damage road, buff and skill managers of every hero made later).
    {"powerups",
     [](MatchSetUp& s)
     {
         InstallPowerups(s.context);
         return true;
     }},
    // The hero factory, after combat: a hero is made with its buff and skill managers.
    {"heroes",
     [](MatchSetUp& s)
     {
         RegisterPlayerFactories(s.context);
         return true;
     }},
    // The runners and the PvE elements last of the match's own: the world asks for its runner when it
    // is made, after every installer.
    {"runners",
     [](MatchSetUp& s)
     {
         InstallMatch(s.context);
         return true;
     }},
}};

}  // namespace

std::span<const MatchInstaller> MatchInstallers()
{
    return kMatchInstallers;
}

bool InstallMatchBattle(MatchSetUp& setUp)
{
    for (const MatchInstaller& installer : kMatchInstallers)
    {
        if (!installer.install(setUp))
        {
            return false;
        }
    }
    return true;
}

}  // namespace GamePlay::World
