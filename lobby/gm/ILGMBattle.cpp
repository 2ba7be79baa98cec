/*
 * Fills the console's cheat hooks with calls into the battle's own tools, and copies the
 * configured debug switches into a battle's context. The local configuration is the link between
 * the two: the bot count is bound to it by address, while the switches are read from it at each
 * ApplySwitches call.
 */
#include "lobby/gm/ILGMBattle.h"

#include "core/util/AppConfig.h"

#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleContext.h"
#include "battle/hud/cheats/GMTools.h"
#include "battle/hud/cheats/UIBattleTestBar.h"
#include "battle/player/PlayerRules.h"

#include "app/config/Configuration.h"
#include "lobby/gm/GMCommand.h"

namespace Quillmere::Tool
{

void ILGMBattle::InstallCheats()
{
    // Binding by address means the configuration object must outlive this pointer.
    GMTools::botCountField = &Configuration::localConfig().MatchBotCount;
    UIBattleTestBar::Install();
    // The console's 0 is a loss; the battle's is a draw.
    GMBattleCheats::matchEnd = [](int result) { GMTools::MatchEnd(result == 1 ? 1 : -1); };
    GMBattleCheats::killAllEnemy = [] { GMTools::KillAllEnemy(); };
    GMBattleCheats::addSkill = [](int skillId, int player) { GMTools::AddSkill(skillId, player); };
    GMBattleCheats::addExp = [](int amount, int player) { GMTools::AddExp(amount, player); };
    GMBattleCheats::aiCount = [](int count) { GMTools::AICount(count); };
}

void ILGMBattle::ApplySwitches(GamePlay::BattleContext& context)
{
    if (!Quillmere::Config::AppConfig::isDevelopTesting)
    {
        return;
    }
    const auto& config = Configuration::localConfig();
    auto& switches = context.Slot<GamePlay::AiSwitches>();
    // These are copies: a switch flipped afterwards does not alter a context already filled.
    switches.aiMovement = config.AiMovement;
    switches.aiAttack = config.AiAttack;
    context.Slot<GamePlay::HeroCheats>().Invincible = config.Invincible;
}

}  // namespace Quillmere::Tool
