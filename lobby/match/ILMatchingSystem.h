#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"
#include "core/time/TimeTrigger.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILMatchCfg;

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// One member of a PvP match room as the matching window shows it.
class ILMatcherInfo
{
public:
    /// Bots of the simulated road have negative ids.
    std::int64_t RoleID = 0;
    /// Its place within its team, from 1.
    std::int32_t Serial = 0;
    /// TeamType: None 0, Blue 1, Red 2.
    std::int32_t Team = 0;
    /// The "Character" row of its hero.
    std::int32_t ModelID = 0;
    /// A bot's is its hero's name key.
    std::string PlayerName;
    /// Its trophies.
    std::int32_t Session = 0;

    void Cleanup() { *this = ILMatcherInfo{}; }
};

/// The lobby's PvP match entry: the hall's match button calls JoinPvpBattle. On the simulated road (the
/// default) the room is filled on the device with bots (ILSimulateMatching), which reports each member
/// here; on the server road (IsSimulate false) the join request 161 asks the match service, whose pushes
/// open the window (149), list the room (151) and hand it over to the battle (144). The matching window
/// hears the members as "MATCHING_ROOM_ENTER_PLAYER". The matching ends in the battle state, or back in
/// the hall with a message when it does not get there in time. Main thread.
class ILMatchingSystem : public Quillmere::Core::ILModuleSystem<ILMatchingSystem>
{
public:
    static constexpr std::string_view kMatchingUI = "Matching/ILMatchingUI";
    static constexpr std::string_view ROOM_ENTER_PLAYER = "MATCHING_ROOM_ENTER_PLAYER";
    static constexpr std::string_view UI_MATCHING_CANCEL_BTN = "MATCHING.UI_MATCHING_CANCEL_BTN";
    /// The hall's match button as an event: its integer is the Match row (what the button would pass).
    static constexpr std::string_view JOIN_PVP_BATTLE = "MATCHING.JOIN_PVP_BATTLE";
    /// Published when a matching ends without a battle (its payload: the message shown).
    static constexpr std::string_view MATCHING_FAILED = "MATCHING.MATCHING_FAILED";
    /// A matching that has not reached the battle after this long goes back to the hall.
    static constexpr float kMatchTimeoutSeconds = 30.0F;
    /// The server road's hand-over (144) enters the battle this long after it, as the simulated road's
    /// game start does: every battle is played on the device, so no battle server's success follows.
    static constexpr float kHandOverSeconds = 0.66F;

    void Init() override;
    void Destroy() override;

    /// The hall's entry; `done` is not used on the simulated road.
    void JoinPvpBattle(std::int32_t matchRowId, std::function<void()> done = {});
    void StartMatching(std::int32_t matchRowId);
    void AddMatcher(std::shared_ptr<ILMatcherInfo> info);
    void CancelMatching(bool initiative);
    void MatchSuccess();
    /// Ends the matching without a battle: the window closes and the player reads `message` in the hall.
    void MatchFailed(const std::string& message);
    void CloseMatchingView();

    bool isMatching() const { return _isMatching; }
    void SetIsMatching(bool value);
    bool canCancelMatch = false;
    const ILMatchCfg* matchCfg = nullptr;
    static inline std::int32_t LocalTeam = 0;
    std::map<std::int64_t, std::shared_ptr<ILMatcherInfo>> matchingRoles;
    /// True from construction: every PvP entry takes the simulated road unless this is cleared.
    bool IsSimulate = true;
    /// The server road's room list in display order (by team, then place; places renumbered from 1).
    std::vector<std::shared_ptr<ILMatcherInfo>> matchersSerial;

    void HandlerMatchInfoEvent(const Drakmoor2::Network::NetworkMessage& message);
    void HandlerEndMatchInfoEvent(const Drakmoor2::Network::NetworkMessage& message);
    void HandlerSyncMatchStateEvent(const Drakmoor2::Network::NetworkMessage& message);
    void HandlerBattleInfoEvent(const Drakmoor2::Network::NetworkMessage& message);
    void ReciveJoinPvpBattle();
    void ReciveCancelMatch(std::int32_t cancelResult);

private:
    void OnMatchingSuccess();
    void HandedOver();
    std::function<void()> _jointBattleSuccessCallback;
    Quillmere::Core::TimerHandle handOver;
    void MatchTimedOut();
    void OnJoinEvent(Quillmere::Core::EventData& ev);
    bool _isMatching = false;
    Quillmere::Core::TimerHandle matchTimeout;
};

}  // namespace Quillmere::UI
