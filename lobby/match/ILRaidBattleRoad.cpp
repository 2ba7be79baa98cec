#include "lobby/match/ILRaidBattleRoad.h"

#include "core/log/BDebug.h"

#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILPlayerStaticDataMgr.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::ILPlayerStaticDataMgr;

void ILRaidBattleRoad::Bind()
{
    ILTreasureRaidBattle::SetStarter(&ILRaidBattleRoad::Start);
    ILTreasureRaidBattle::SetLeaver(
        []
        {
            if (ILBattleSystem::quitMatch)
            {
                ILBattleSystem::quitMatch();
            }
        });
}

void ILRaidBattleRoad::Unbind()
{
    ILTreasureRaidBattle::SetStarter({});
    ILTreasureRaidBattle::SetLeaver({});
}

bool ILRaidBattleRoad::Start(const ILRaidBattleStart& start)
{
    const auto* info = start.answer != nullptr ? start.answer->RoleBattleInfo() : nullptr;
    if (info == nullptr)
    {
        BDebug::LogError("treasure raid: the fight answer holds no battle record");
        return false;
    }
    // The match type first: skill usability and the PvE treasure entries read it.
    ILBattleSystem::Instance()->SetMatchType(start.matchType);
    PlayerStaticData record;
    ILPlayerStaticDataMgr::GenerateStaticInfo(*info, record, true);
    ILBattleEntry& entry = ILBattleEntry::Current();
    entry.Clear();
    entry.AddMatcher(record.PlayerID, record);
    auto log =
        ILPlayerStaticDataMgr::GenerateSubPros(record.CharacterModeID, record.propertys, &info->PartInfos());
    entry.SetWorldStaticInfo(start.matchType, start.battleRoomId, log, {});
    ILBattleSystem::Instance()->SavePropertyLog(std::move(log));
    if (!ILBattleEntry::changeGameState)
    {
        BDebug::LogError("treasure raid: no game state switch to enter the battle");
        entry.Clear();
        return false;
    }
    ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
    return true;
}

}  // namespace Quillmere::UI
