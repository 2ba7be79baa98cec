#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Quillmere::UI
{

namespace RaidEvents
{
inline constexpr std::string_view UPDATE_TREASURE_ZONE_FIGHT_NUM = "UPDATE_TREASURE_ZONE_FIGHT_NUM";
inline constexpr std::string_view UPDATE_TREASURE_RAID_DATA = "UPDATE_TREASURE_RAID_DATA";
inline constexpr std::string_view UPDATE_ZONE_REDDOT = "UPDATE_ZONE_REDDOT";
}  // namespace RaidEvents

/// The raid's counters as the last answer gave them.
struct ILTreasureRaidData
{
    std::int32_t fightTimes = 0;
    std::int32_t buyTimes = 0;
    std::int32_t buyDiamonds = 0;
    std::int64_t nextRefreshTime = 0;
    std::int64_t historyMaxDamage = 0;
    std::int64_t lastDamage = 0;
};

/// The daily treasure raid (match type 9): fights left, purchases, the reset time and the damage. Asks
/// for the state again 2 s after each reset. Main thread only.
class ILTreasureRaidSystem : public Quillmere::Core::ILModuleSystem<ILTreasureRaidSystem>,
                             public Quillmere::Core::ILocateTo
{
public:
    using FightStarter =
        std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFightResponse&)>;

    static constexpr std::int32_t kModuleId = 35;
    static constexpr std::int32_t kMatchType = 9;
    static constexpr std::int64_t kResetDelayMs = 2000;

    void Init() override;
    void Destroy() override;
    /// Jump 35 opens the raid window whatever follows it. Always true.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void ReciveRaidData(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneInfoResponse& answer);
    void ReciveRaidTimes(std::int32_t fights, std::int32_t buyTimes, std::int32_t buyDiamonds);
    void ReciveRaidDamage(std::int64_t best, std::int64_t last);
    void ReciveRaidFightTimes(std::int32_t fights);
    /// The reset timer: asks for the raid state.
    void HandlerNextRefrshTime();
    /// Asks again when the reset has passed without a fresh answer (a lost reset answer is otherwise
    /// never retried); the raid window calls it when it opens. Answers whether it asked.
    bool RefreshIfStale();

    std::int32_t GetFightNum() const { return raidData.fightTimes; }
    std::int32_t GetBuyTimes() const { return raidData.buyTimes; }
    std::int32_t GetBuyDiamonds() const { return raidData.buyDiamonds; }
    std::int64_t GetNextRefreshTime() const { return raidData.nextRefreshTime; }
    std::int64_t GetHistoryMaxDamage() const { return raidData.historyMaxDamage; }
    std::int64_t GetLastDamage() const { return raidData.lastDamage; }

    /// The battle road that turns a fight answer into the raid battle (match type, entry, world info,
    /// the battle state). Without one a fight answer is logged and goes nowhere.
    static void SetFightStarter(FightStarter starter) { fightStarter_ = std::move(starter); }
    static void StartFight(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFightResponse& answer);

private:
    ILTreasureRaidData raidData;
    bool received_ = false;
    static inline FightStarter fightStarter_;
};

}  // namespace Quillmere::UI
