/*
 * Takes one hero into a PvE battle with no matching phase, by filling the shared battle system and
 * battle entry and then switching the game state.
 */
#include "lobby/match/ILPveRoad.h"

#include "core/log/BDebug.h"

#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/result/ILBattleSystem.h"

namespace Quillmere::UI
{

using Quillmere::Core::ILPlayerStaticDataMgr;

bool ILPveRoad::Enter(std::int32_t matchType,
                      const Com::Quillmere::Drakmoor2::Protocol::Msg::SubMemberBattleInfo& info,
                      const std::string& roomId, std::int32_t pveLogType, const std::function<void()>& done)
{
    // The match type first: skill usability and the PvE treasure entries read it.
    ILBattleSystem& battle = *ILBattleSystem::Instance();
    battle.SetMatchType(matchType);
    PlayerStaticData record;
    ILPlayerStaticDataMgr::GenerateStaticInfo(info, record, true);
    ILBattleEntry& entry = ILBattleEntry::Current();
    // Emptying the entry first drops the participants of an earlier battle, so this hero's record
    // is the only one in it.
    entry.Clear();
    entry.AddMatcher(record.PlayerID, record);
    auto log =
        ILPlayerStaticDataMgr::GenerateSubPros(record.CharacterModeID, record.propertys, &info.PartInfos());
    entry.SetWorldStaticInfo(matchType, roomId, log, {});
    battle.SavePropertyLog(log);
    ILBattleSystem::SendCombatBeginLogRequest(pveLogType, log, 0, 0);
    // The caller's step runs before the check for a state switch, so it has also run when the
    // result is false.
    if (done)
    {
        done();
    }
    if (!ILBattleEntry::changeGameState)
    {
        BDebug::LogError("PvE battle: no game state switch to enter the battle of match type " +
                         std::to_string(matchType));
        entry.Clear();
        return false;
    }
    ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
    return true;
}

}  // namespace Quillmere::UI
