#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct ILLeagueLevelCfg;
struct ILTrophyRewardCfg;
struct ILCharacterLeagueLevelCfg;

namespace Quillmere::UI
{

/// The player's league standing: the trophies (a copy of the trophy currency), the dan they reach, the
/// trophy road with its claimed rewards, and the league level of a hero by its own trophies. The
/// trophies follow every resource change; the claimed list comes from the server. Jump 18 opens the
/// league window. Main thread.
class ILLeagueSystem : public Quillmere::Core::ILModuleSystem<ILLeagueSystem>,
                       public Quillmere::Core::ILocateTo,
                       public ILSubscriber
{
public:
    static constexpr int BATTLE_MATCH_ID = 7;
    static constexpr int BATTLE_TUTORIAL_MATCH_ID = 9;
    static constexpr int LEAGUE_JUMP = 18;

    /// Opens the league window and scrolls its road to a trophy value; set by the league windows.
    static inline std::function<void(int trophyValue)> openWindow;

    ILLeagueSystem() = default;
    ILLeagueSystem(const ILLeagueSystem&) = delete;
    ILLeagueSystem& operator=(const ILLeagueSystem&) = delete;

    void Init() override;
    void Destroy() override;
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void GetTrophyRewardInfoResponse(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetTrophyRewardInfoResponse& r);
    void GetTrophyRewardResponse(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetTrophyRewardResponse& r);
    void SetCurrentDan();
    void FirstCanGetTrophyReward();

    bool CanGetTrophyReward(const ILTrophyRewardCfg& row) const;
    bool IsGotTrophyReward(std::int32_t rewardId) const;
    bool GotAllRewards() const;
    int GetTrophyRewardIndex(std::int32_t rewardId) const;
    const ILTrophyRewardCfg* GetPreTrophyRewardCfg(std::int32_t rewardId) const;
    const ILTrophyRewardCfg* GetSufTrophyRewardCfg(std::int32_t rewardId) const;
    const ILLeagueLevelCfg* GetLevelCfgByBeginMedal(std::int32_t trophyValue) const;
    const ILLeagueLevelCfg* GetCurrentLevelCfg() const;
    int GetCurLevelIndex() const;
    /// The ids of every claimable reward in road order.
    std::vector<std::int32_t> ClaimableIds() const;

    static std::int32_t GetCharacterTrophy(std::int64_t heroId);
    static const ILCharacterLeagueLevelCfg* GetCharacterLevelCfgByTrophy(std::int32_t trophies);
    static std::int32_t GetCharacterLevelByTrophy(std::int32_t trophies);
    static float GetCharacterLevelProgress(std::int32_t trophies);

    std::int32_t dan = 1;
    std::int32_t trophy = 0;
    std::int32_t roleHistoryMaxTrophy = 0;
    int fires_can_get_reward_id = -1;
    int fires_can_get_reward_index = -1;
    int last_reward_index = -1;
    std::vector<std::int32_t> gotrewards;
    std::vector<const ILLeagueLevelCfg*> llist;
    std::vector<const ILTrophyRewardCfg*> rlist;

private:
    void OnResources(Quillmere::Core::EventData& data);
    void ReadTrophy();
    void OnSubscribe(bool on) override;

    std::map<std::int32_t, const ILLeagueLevelCfg*> beginMedalDic;
    std::map<std::int32_t, int> trophyrewardIndexDic;
    std::map<std::int32_t, int> danIndexDic;
};

}  // namespace Quillmere::UI
