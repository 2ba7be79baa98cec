#include "lobby/match/ILHeroTrialRoad.h"

#include "core/log/BDebug.h"

#include "net/connection/ILGameNetwork.h"

#include "battle/entity/MatchDefinition.h"

#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILPlayerStaticDataMgr.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Core::ILPlayerStaticDataMgr;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

namespace
{

// The PvE type of a hero trial's begin log.
constexpr std::int32_t kHeroTrialPve = 2;

}  // namespace

void ILHeroTrialRoad::Bind()
{
    ILBattleSystem::joinTrialBattle = &ILHeroTrialRoad::JoinTrialBattle;
}

void ILHeroTrialRoad::Unbind()
{
    ILBattleSystem::joinTrialBattle = nullptr;
}

void ILHeroTrialRoad::JoinTrialBattle(std::int32_t heroId, std::int32_t level, std::function<void()> done)
{
    ILGameNetwork::SendMsg(
        ILMessageID::GCxCharacterTrialBeginLogRequest, Msg::GCxCharacterTrialBeginLogRequest{},
        [heroId, level, done = std::move(done)](const std::shared_ptr<Quillmere::Protocol::IMessage>& answer)
        {
            // An answer of another class ends the road silently.
            if (const auto* begun = dynamic_cast<const Msg::GCxCharacterTrialBeginLogResponse*>(answer.get()))
            {
                Enter(*begun, heroId, level, done);
            }
        });
}

void ILHeroTrialRoad::Enter(const Msg::GCxCharacterTrialBeginLogResponse& answer, std::int32_t heroId,
                            std::int32_t level, const std::function<void()>& done)
{
    constexpr auto kTrial = static_cast<std::int32_t>(MatchDefinition::HeroTrial);
    ILBattleSystem::Instance()->SetMatchType(kTrial);
    const Msg::SubMemberBattleInfo info = ILPlayerStaticDataMgr::GenerateBattleInfo(heroId, level);
    PlayerStaticData record;
    ILPlayerStaticDataMgr::GenerateStaticInfo(info, record, true);
    ILBattleEntry& entry = ILBattleEntry::Current();
    entry.Clear();
    entry.AddMatcher(record.PlayerID, record);
    auto log =
        ILPlayerStaticDataMgr::GenerateSubPros(record.CharacterModeID, record.propertys, &info.PartInfos());
    entry.SetWorldStaticInfo(kTrial, answer.BattleRoomId(), log, {});
    ILBattleSystem::Instance()->SavePropertyLog(log);
    Msg::GCxCombatBeginLogRequest begin;
    begin.SetPveType(kHeroTrialPve);
    for (const auto& [name, value] : log)
    {
        Msg::SubPropertyList property;
        property.SetPropertyName(name);
        property.SetPropertyValue(value);
        begin.MutablePveStartLog().CombatPowerDetails().push_back(std::move(property));
    }
    ILGameNetwork::SendMsg(ILMessageID::GCxCombatBeginLogRequest, begin);
    if (done)
    {
        done();
    }
    if (!ILBattleEntry::changeGameState)
    {
        BDebug::LogError("hero trial: no game state switch to enter the battle");
        entry.Clear();
        return;
    }
    ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Battle);
}

}  // namespace Quillmere::UI
