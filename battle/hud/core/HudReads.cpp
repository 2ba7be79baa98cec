/*
 * Answers the HUD's questions about the running battle by walking from the world to its runner,
 * its player control or the config tables. World() is the root of the runner, hero, name and icon
 * lookups, and those check each pointer before going on, so a missing link ends in null, an empty
 * value or a fallback. Match() asks BattleDefine and TotalRecord() asks the match services
 * instead.
 */
#include "battle/hud/core/HudReads.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MatchResult.h"
#include "battle/world/PlayerControl.h"
#include "ui/text/UiTerms.h"

#include "generated/tables/CfgMgr.h"

namespace Quillmere::UI
{

using GamePlay::Actor;

GamePlay::World::GameWorld* HudReads::World()
{
    return BattleManager::world();
}

GamePlay::World::MatchRunner* HudReads::Runner()
{
    GamePlay::World::GameWorld* world = World();
    // The cast also gives null when the world has no runner yet or holds one of another class.
    return world != nullptr ? dynamic_cast<GamePlay::World::MatchRunner*>(world->matchRunner.get()) : nullptr;
}

Actor* HudReads::LocalPlayer()
{
    GamePlay::World::GameWorld* world = World();
    return world != nullptr ? world->mPlayer() : nullptr;
}

GamePlay::Player* HudReads::LocalHero()
{
    return dynamic_cast<GamePlay::Player*>(LocalPlayer());
}

MatchDefinition HudReads::Match()
{
    return GamePlay::BattleDefine::match();
}

const std::vector<Actor*>& HudReads::Players()
{
    // The method returns a reference, so the empty answer must outlive the call; a static vector
    // does.
    static const std::vector<Actor*> none;
    GamePlay::World::GameWorld* world = World();
    return world != nullptr && world->playerControl ? world->playerControl->players : none;
}

std::string HudReads::PlayerName(const Actor& player)
{
    GamePlay::World::GameWorld* world = World();
    const auto* data =
        world != nullptr && world->playerControl ? world->playerControl->StaticData(player) : nullptr;
    // The guid stands in both when the hero has no static data and when its PlayerName is unset.
    return data != nullptr && data->PlayerName
               ? Quillmere::UI::ShownPlayerName(
                     *data->PlayerName,
                     data->PlayerType == static_cast<std::int32_t>(GamePlay::PlayerType::Bot))
               : std::to_string(player.guid);
}

std::string HudReads::MatchIcon(const Actor& player)
{
    GamePlay::World::GameWorld* world = World();
    const auto* data =
        world != nullptr && world->playerControl ? world->playerControl->StaticData(player) : nullptr;
    const CharacterCfg* cfg = data != nullptr ? CfgMgr::GetCharacterCfg(data->CharacterModeID) : nullptr;
    return cfg != nullptr ? std::string(cfg->matchIcon) : std::string();
}

std::shared_ptr<PlayerBattleRecordData> HudReads::TotalRecord(Actor& player)
{
    return GamePlay::World::MatchServices::Current().Heroes().TotalRecord(player);
}

std::shared_ptr<GamePlay::MatchScore> HudReads::FindScore(std::int64_t rowID)
{
    GamePlay::World::MatchRunner* runner = Runner();
    if (runner == nullptr)
    {
        return nullptr;
    }
    // A linear scan that skips null entries; if two rows shared an id, the first would win.
    for (const auto& score : runner->matchScores)
    {
        if (score && score->rowID() == rowID)
        {
            return score;
        }
    }
    return nullptr;
}

}  // namespace Quillmere::UI
