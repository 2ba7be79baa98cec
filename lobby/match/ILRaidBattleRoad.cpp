/*
 * Connects the treasure raid to the battle state through two callbacks, one that turns a granted
 * fight into a PvE battle and one that quits it.
 */
#include "lobby/match/ILRaidBattleRoad.h"

#include "core/log/BDebug.h"

#include "lobby/match/ILPveRoad.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace
{

constexpr std::int32_t kRaidPveLog = 4;

}  // namespace

void ILRaidBattleRoad::Bind()
{
    ILTreasureRaidBattle::SetStarter(&ILRaidBattleRoad::Start);
    ILTreasureRaidBattle::SetLeaver(
        []
        {
            // quitMatch is looked up when the raid leaves, not when Bind runs, so it may be bound
            // later; while it is unbound, leaving does nothing.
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
    // No answer and an answer without a record end alike: logged and refused before any battle
    // data changes.
    const auto* info = start.answer != nullptr ? start.answer->RoleBattleInfo() : nullptr;
    if (info == nullptr)
    {
        BDebug::LogError("treasure raid: the fight answer holds no battle record");
        return false;
    }
    // The raid's begin log is PvE type 4.
    return ILPveRoad::Enter(start.matchType, *info, start.battleRoomId, kRaidPveLog);
}

}  // namespace Quillmere::UI
