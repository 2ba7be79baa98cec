#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"
#include "core/time/TimeTrigger.h"

#include "lobby/base/window/ILSubscriber.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// The lobby's battle service, between the battle and the game server: it holds the match type and the
/// hero's property log the entry roads leave with it, reports a PvP result (392) and waits, under a
/// time-out, for the award push (160), which it applies before the result window opens; closing the
/// result window (or the time-out box) quits the match. Main thread.
class ILBattleSystem : public Quillmere::Core::ILModuleSystem<ILBattleSystem>,
                       public ::Quillmere::UI::ILSubscriber
{
public:
    using PropertyLog = std::vector<std::pair<std::string, float>>;
    using GCxGameAwardEvent = Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGameAwardEvent;

    static constexpr std::string_view kMultiResultUI = "BattleResult/ILBattleMultiResultUI";
    static constexpr std::string_view kRewardUI = "BattleResult/ILBattleRewardUI";

    void Init() override;
    void Destroy() override;

    void SetMatchType(std::int32_t matchType) { battleMatchType = matchType; }
    void SavePropertyLog(PropertyLog log) { propertylog = std::move(log); }
    /// A PvE battle's begin log (635, no answer): its PvE type, the hero's summary numbers and, for a
    /// chapter battle, the checkpoint type and chapter number.
    static void SendCombatBeginLogRequest(std::int32_t pveType, const PropertyLog& log,
                                          std::int32_t checkPointType, std::int32_t chapterNum);
    void ClearGameAward();

    /// The record block of a PvP end or quit: request 392 (then the wait) or 629 (no wait).
    void HandlerPvpBattleEndEvent(Quillmere::Core::EventData& ev);
    void HandlerPvpQuitEvent(Quillmere::Core::EventData& ev);
    /// Request 392 from a PvP record block; the property log goes into it and is then gone.
    static Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGameResultRequest MakeGameResultRequest(
        const std::vector<std::int32_t>& block, std::int64_t mvp, std::optional<PropertyLog>& log);
    /// Both PvP result events: the window now when the award is held, else once it comes.
    void HandlerResultEvent(Quillmere::Core::EventData& ev);
    void HandleGameAwardMsg(const Drakmoor2::Network::NetworkMessage& message);
    void HandlerReconnectEvent(Quillmere::Core::EventData& ev);
    void ShowBattleMultiResultUI();
    /// "BATTLE_CHALLENGE_RESULT_EVENT" (`booldata`: a victory): request 439 under the result wait; its
    /// answer moves the tower (through `applyChallengeChapter`), applies the rewards and opens the
    /// victory window (filled through its "ShowResult") or the defeat window.
    void HandlerChalengeBattleEnd(Quillmere::Core::EventData& ev);
    static constexpr std::string_view kChallengeResultUI = "BattleResult/ILChallengeResultUI";
    static constexpr std::string_view kChallengeDefeatUI = "BattleResult/ILChallengeResultDefeatUI";
    /// The tower's update from the finish answer; the challenge system fills it.
    static inline std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubChallengeCapter&)>
        applyChallengeChapter;

    // The PvE roads, one handler each: the breakthrough's verification (318, push 323), the hero trial's
    // end (622) and a PvE battle quit (627). The challenge's (439/440) joins here as its own pair.
    void HandlerBreakthroughResultEvent(Quillmere::Core::EventData& ev);
    void HandleVerifyResultsMsg(const Drakmoor2::Network::NetworkMessage& message);
    void HandlerHeroTrialResultEvent(Quillmere::Core::EventData& ev);
    void HandlerPveQuitEvent(Quillmere::Core::EventData& ev);
    /// A PvE end log from the record block; the property log goes into the first log only.
    static std::unique_ptr<Com::Quillmere::Drakmoor2::Protocol::Msg::SubPveEndLog> MakePveEndLog(
        const std::vector<std::int32_t>& block, std::optional<PropertyLog>& log);
    /// The breakthrough's request 318 from its result event.
    static Com::Quillmere::Drakmoor2::Protocol::Msg::GCxVerifyResultsOfCheckPointRequest MakeVerifyRequest(
        const Quillmere::Core::EventData& ev, std::optional<PropertyLog>& log);
    /// The breakthrough's result window, set by the breakthrough: it gets the verified push. Without it
    /// the match ends at once (back to the hall).
    static inline std::function<void(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxVerifyResultsOfCheckPointEvent&)>
        showBreakthroughResult;
    /// Where the chapter checkpoint a verification push carries goes (the breakthrough service, ranked
    /// above this one), set by the start; it gets the push's change info, verified or not.
    static inline std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleCheckPointInfo*)>
        checkPointChanged;
    static constexpr std::string_view kVerifyFailed = "战斗结果验证失败";
    /// The hero trial's entry (the hero window's trial button): the begin log, then the battle.
    void JoinTrialBattle(std::int32_t heroId, std::int32_t level, std::function<void()> done = {})
    {
        if (joinTrialBattle)
        {
            joinTrialBattle(heroId, level, std::move(done));
        }
    }
    /// Bound by the battle entry (ILHeroTrialRoad), which builds the trial's participant.
    static inline std::function<void(std::int32_t, std::int32_t, std::function<void()>)> joinTrialBattle;

    /// The reward rows of a result record, in the shared list (valid until the next call; none gives it
    /// empty). A key's signed changes net into one row when `stack` is asked, and rows that end below 1
    /// go; heroes are rows; the battle-chest points make no row and add to `changeBattleChest`.
    const std::vector<ILDropData>& GetDropList(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards, bool stack);
    /// Higher tier first (rows of one tier keep their order; rows without an item config go last).
    static void SortDropList(std::vector<ILDropData>& rows) { ILItemSystem::SortRows(rows); }

    void StartTimeOut();
    void ClearTimeOut();
    void WaitResultMsgTimeOut();
    /// The result window's (or the box's) way out: the match ends and the lobby goes back to the hall.
    void QuitMatch();

    std::int32_t battleMatchType = 0;
    std::optional<PropertyLog> propertylog;
    bool watServerBattleResult = false;
    std::shared_ptr<GCxGameAwardEvent> gameAwared;
    std::function<void()> waiGameAwaredCall;
    std::int32_t changeTrophy = 0;
    std::int32_t changeBattleChest = 0;
    /// The levels the last chapter battle passed, as its result event said.
    std::int32_t breakthroughLevels = 0;
    /// A breakthrough verification arrived since the hall last looked; the trial it offers (0 none).
    bool breakthroughResult = false;
    std::int32_t bt_heroTrial_id = 0;
    /// One hero's line of the match just ended, as the result window shows it.
    struct ResultRow
    {
        std::int64_t guid = 0;
        std::string name;
        std::int32_t team = 0;
        std::int32_t kills = 0;
        std::int32_t deaths = 0;
        std::int32_t score = 0;
        bool mvp = false;
        /// Its hero's "Character" row and its trophies, as the match was set up (0 when unknown).
        std::int32_t modelId = 0;
        std::int32_t trophy = 0;
    };
    /// What the battle leaves before it publishes its result: every hero's line, the local result
    /// (-1 Defeated, 0 Draw, 1 Victory), whether the match row is a league match, and the MVP.
    std::vector<ResultRow> lastRows;
    std::int32_t localResultType = 0;
    bool leagueMatch = false;
    std::int64_t mvpGuid = 0;
    /// The battle's way out, set by whoever runs the battle: it ends the match and returns to the hall.
    static inline std::function<void()> quitMatch;
    /// The message the player reads in the hall after a battle that ended without its result; empty
    /// when the result came. Set by the time-out and by a refused report.
    std::string returnMessage;

private:
    void OnSubscribe(bool on) override;
    void ResultRefused(std::int32_t resultCode);
    void ShowTimeOutTip();
    void RegisterAward();
    std::vector<ILDropData> _tmpdroplist;
    Quillmere::Core::TimerHandle timeout;
    Quillmere::Core::TimerHandle timeouttip;
    bool boxOpen_ = false;
};

}  // namespace Quillmere::UI
