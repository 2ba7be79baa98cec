#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/treasures/ILTreasureRaidMsg.h"
#include "lobby/treasures/ILTreasureRaidSystem.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

constexpr std::string_view kResultEvent = "BATTLE_TREASURE_ZONE_RESULT_EVENT";
constexpr std::string_view kResultDialog = "BattleResult/ILTreasureRaidResultUI";

}  // namespace

void ILTreasureRaidBattle::Install()
{
    if (installed_)
    {
        return;
    }
    installed_ = true;
    ILTreasureRaidSystem::SetFightStarter(&ILTreasureRaidBattle::Start);
    EventsManager::Subscrib(kResultEvent, &ILTreasureRaidBattle::OnResultEvent);
}

void ILTreasureRaidBattle::Uninstall()
{
    if (!installed_)
    {
        return;
    }
    installed_ = false;
    EventsManager::UnSubscrib(kResultEvent, &ILTreasureRaidBattle::OnResultEvent);
    ILTreasureRaidSystem::SetFightStarter({});
    matchType_ = 0;
}

void ILTreasureRaidBattle::Start(const Msg::GCxTreasureZoneFightResponse& answer)
{
    // Every battle road sets the match type before the entries are built.
    matchType_ = ILTreasureRaidSystem::kMatchType;
    ILRaidBattleStart start;
    start.matchType = matchType_;
    start.answer = &answer;
    if (const auto* info = answer.RoleBattleInfo())
    {
        start.battleRoomId = info->BattleRoomId();
    }
    if (!starter_ || !starter_(start))
    {
        BDebug::LogError("treasure raid: no battle state took the fight of room " + start.battleRoomId);
    }
}

bool ILTreasureRaidBattle::ReportResult(std::int64_t damage, const std::vector<std::int32_t>& record)
{
    if (damage < 0)
    {
        BDebug::LogError("treasure raid: a negative damage is not reported");
        return false;
    }
    Msg::GCxTreasureZoneFinishRequest request;
    request.SetDamage(damage);
    request.SetPveEndLog(ILBattleSystem::MakePveEndLog(record, ILBattleSystem::Instance()->propertylog));
    ILTreasureRaidMsg::SendTreasureZoneFinishRequest(
        request, [damage](const Msg::GCxTreasureZoneFinishResponse& answer) { ShowResult(answer, damage); });
    return true;
}

void ILTreasureRaidBattle::OnResultEvent(Quillmere::Core::EventData& data)
{
    ReportResult(DamageOf(data.longdata), data.intdatas);
}

void ILTreasureRaidBattle::ShowResult(const Msg::GCxTreasureZoneFinishResponse& answer, std::int64_t damage)
{
    std::vector<ILDropData> drops = ILBattleSystem::Instance()->GetDropList(answer.Rewards(), true);
    ILBattleSystem::SortDropList(drops);
    BDebug::Log("treasure raid: the fight dealt " + std::to_string(damage));
    if (showResult_)
    {
        showResult_(drops, damage);
        return;
    }
    WindowManager::OpenDialog(std::string(kResultDialog));
}

void ILTreasureRaidBattle::Leave()
{
    matchType_ = 0;
    if (leaver_)
    {
        leaver_();
    }
}

}  // namespace Quillmere::UI
