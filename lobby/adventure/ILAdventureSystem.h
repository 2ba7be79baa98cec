#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/lobby/enums/ILAdventureKinds.h"
#include "generated/protocol/progression.dm.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// One finish-now bracket, both in milliseconds: at or above `minute` of time left, one diamond per
/// `second` begun.
struct TimeCost
{
    std::int64_t minute = 0;
    std::int64_t second = 0;
};

/// The adventure: the server's account record and one event record per map, the adventure constants,
/// the finish-now brackets, the current hero selection and the daily re-read. Every change of state is
/// a server record; this only stores them and derives prices, counts and states. Main thread only.
class ILAdventureSystem : public Quillmere::Core::ILModuleSystem<ILAdventureSystem>,
                          public Quillmere::Core::ILocateTo
{
public:
    using AccountRecord = Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleAdventureInfo;
    using EventRecord = Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleAdventureEventInfo;
    using HeroList = std::shared_ptr<std::vector<std::int64_t>>;

    static constexpr std::int32_t kJumpId = 3;
    static constexpr std::int32_t kModuleId = 3;
    static constexpr std::string_view UINAME = "Adventure/ILAdventureUI";
    /// The daily re-read never goes sooner than this after the last one, and backs off (doubling up
    /// to kMaxResendMs) while the server keeps answering with a refresh time already past.
    static constexpr std::int64_t kMinResendMs = 5000;
    static constexpr std::int64_t kMaxResendMs = 60000;

    ILAdventureSystem();

    void Init() override;
    void Destroy() override;
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void InitAllInfo(const AccountRecord* res, const std::vector<EventRecord>& dataList);
    void InitAdventure(const AccountRecord* res);
    void InitSingleAdventureEvent(const EventRecord* data);
    void InitAdventureEvent(const std::vector<EventRecord>& dataList);

    const AccountRecord* GetAdventureInfo() const { return adventureInfo ? &*adventureInfo : nullptr; }
    const EventRecord* GetRoleAdventureEventInfoByMapId(std::int32_t mapId) const;
    /// The map's own hero list (shared with the selection while the map is selected), none for a map
    /// without a record.
    HeroList GetCharacterIdsInMap(std::int32_t mapId) const;
    void SetCharacterIdsInMap(std::int32_t mapId, std::vector<std::int64_t> ids);
    HeroList GetNowCharacterIds() const { return nowCharacterIds; }
    void SetNowCharacterIds(HeroList ids)
    {
        nowCharacterIds = ids ? std::move(ids) : std::make_shared<std::vector<std::int64_t>>();
    }
    /// Heroes away or waiting for collection, on every map.
    const std::vector<std::int64_t>& GetAllCharacterIds();
    std::int32_t GetMapUnlockCharacterNum(std::int32_t mapId) const;
    HeroList RemoveOneNowCharacterId(std::int64_t characterId);
    std::int32_t GetBuyAdventureCountCost() const;
    bool IsCanBuyCount() const;
    std::int32_t GetNeedDiamondForTime(std::int64_t eventFinishTime) const;
    bool IsHaveRedPoint() const;
    static AdventureState StateOf(const EventRecord& record, std::int64_t now);
    /// Bonus percent of heroes whose levels sum to `levelSum`.
    std::int32_t DispatchBonus(std::int32_t levelSum) const { return levelSum * singleCharacterBuf / 100; }
    std::int32_t FreeLeft() const { return useMaxFreeCount - useFreeCount; }

    void SecondUpdate();

    std::string costImage;
    std::int32_t dailyMaxCount = 0;
    std::int32_t useMaxFreeCount = 0;
    std::int32_t useBuyCount = 0;
    std::int32_t useFreeCount = 0;
    std::int32_t singleCharacterBuf = 0;
    std::int32_t updateEventCost = 0;
    std::vector<std::int32_t> buyAdventureCountCost;
    std::int64_t nextRefreshTime = 0;
    std::int64_t nowSelectMapTime = 0;
    bool isOpen = false;
    HeroList nowCharacterIds;
    std::vector<TimeCost> timeCosts;
    std::int64_t refreshTime = 0;
    std::int64_t selectMapTime = 0;

private:
    struct MapEvent
    {
        EventRecord record;
        HeroList heroes;
    };
    void InitTimeCost();

    std::optional<AccountRecord> adventureInfo;
    std::map<std::int32_t, MapEvent> adventureEventInfoDic;
    /// Map ids in the order each first arrived.
    std::vector<std::int32_t> adventureEventInfoList;
    std::vector<std::int64_t> characterIdsInMapDList;
    Quillmere::Core::Action tick_;
    std::int64_t lastFullRequest_ = 0;
    std::int64_t resendMs_ = kMinResendMs;
    bool requested_ = false;
};

}  // namespace Quillmere::UI
