/*
 * Starts a hero trial in two steps joined by a server answer: the request goes out first, and the
 * battle is prepared in its callback, under the room id that the answer carries. The battle
 * service reaches this code through a static function pointer, which is set and cleared here.
 */
#include "lobby/match/ILHeroTrialRoad.h"

#include "core/log/BDebug.h"

#include "net/connection/ILGameNetwork.h"

#include "battle/entity/MatchDefinition.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/figures/ILPlayerStaticDataMgr.h"
#include "lobby/match/ILPveRoad.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::ILPlayerStaticDataMgr;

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
    // The callback holds the hero, the level and done, as the class keeps nothing between request
    // and answer. Done is not called here but handed on with the answer.
    Send(Msg::GCxCharacterTrialBeginLogRequest{},
         [heroId, level, done = std::move(done)](const Msg::GCxCharacterTrialBeginLogResponse& begun)
         { Enter(begun, heroId, level, done); });
}

void ILHeroTrialRoad::Enter(const Msg::GCxCharacterTrialBeginLogResponse& answer, std::int32_t heroId,
                            std::int32_t level, const std::function<void()>& done)
{
    constexpr auto kTrial = static_cast<std::int32_t>(MatchDefinition::HeroTrial);
    ILPveRoad::Enter(kTrial, ILPlayerStaticDataMgr::GenerateBattleInfo(heroId, level), answer.BattleRoomId(),
                     kHeroTrialPve, done);
}

}  // namespace Quillmere::UI
