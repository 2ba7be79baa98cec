#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"
#include "core/storage/JsonRecord.h"

#include "lobby/base/unlock/ILocateTo.h"

#include "generated/lobby/enums/ILDrawLottoKinds.h"
#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct ILDrawLottoCfg;
struct ILItemCfg;

namespace Quillmere::UI
{

/// One lotto's counters as the server last sent them (times in server ms).
struct ILDrawLottoInfo
{
    std::int32_t lottoId = 0;
    std::int64_t lottoEndTime = 0;
    std::int64_t stageLoopEndTime = 0;
    std::int32_t stageLottoTimes = 0;
    std::int32_t missGuaranteeTimes = 0;
    std::vector<std::int32_t> receivedStageAwardIds;
    std::int64_t nextFreeTime = 0;
    std::int32_t usedFreeTimes = 0;

    static ILDrawLottoInfo From(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleDrawLottoInfo& info);
    bool operator==(const ILDrawLottoInfo&) const = default;
};

/// One lotto: its id, its table row (null when the table lacks it) and its latest counters.
struct ILDrawLottoData
{
    std::int32_t modleId = 0;
    const ILDrawLottoCfg* cfg = nullptr;
    ILDrawLottoInfo subRoleDrawLottoInfo;

    /// Free draws left (the table's free draws less those used); 0 without a row.
    std::int32_t FreeLeft() const;
    /// Draws left until the guaranteed prize; 0 without a row.
    std::int32_t GuaranteeLeft() const;
};

/// The choice to skip the draw animation, kept on the device as "drawlottoLocal".
struct ILDrawLottoLocalData
{
    bool isJumpAnim = false;
};
void from_json(const dm::core::JsonRecord::Json& j, ILDrawLottoLocalData& r);
void to_json(dm::core::JsonRecord::Json& j, const ILDrawLottoLocalData& r);

/// The lottos of the role: the map by lotto id, the moment the whole state is asked again, the draw
/// count and lotto the windows last used, and the skip choice. The state is asked again one second
/// after the earliest announced lotto end, stage end or free-draw return; when the server announces
/// none (an empty list, moments of 0) it asks at most once a minute instead of every second. Lotto
/// jumps 6 (chooser), 7 (common) and 8 (advanced) open their windows. Main thread.
class ILDrawLottoSystem : public Quillmere::Core::ILModuleSystem<ILDrawLottoSystem>,
                          public Quillmere::Core::ILocateTo
{
public:
    static constexpr std::int32_t EXCHANGEITEM = 86;
    static constexpr std::int64_t REFRESH_MARGIN_MS = 1000;
    /// The slowest pace of the state request when the server gives no moment to wait for.
    static constexpr std::int64_t IDLE_REFRESH_MS = 60'000;

    /// What the jumps open; set by the lotto windows (unset: nothing opens).
    static inline std::function<void()> openChooser;
    static inline std::function<void(std::int32_t kind, ILDrawLottoData* data)> openDrawWindow;

    ILDrawLottoSystem();
    ILDrawLottoSystem(const ILDrawLottoSystem&) = delete;
    ILDrawLottoSystem& operator=(const ILDrawLottoSystem&) = delete;

    void Init() override;
    void Destroy() override;
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void SetAllDrawLottoData(const std::vector<ILDrawLottoInfo>& list);
    /// The lotto of that id takes the counters; an id not held changes nothing.
    void SetDrawLottoData(std::int32_t lottoId, const ILDrawLottoInfo& info);
    ILDrawLottoData* GetDrawLottoData(std::int32_t lottoId);
    /// Null while no lotto is held.
    const std::map<std::int32_t, std::unique_ptr<ILDrawLottoData>>* GetAllDrawLottoData() const;
    /// The prize-pool items of a lotto's row, in table order; ids without an item row are left out.
    static std::vector<const ILItemCfg*> GetAwrardItemIds(std::int32_t type);

    const ILDrawLottoLocalData& GetLocalData() const { return localData; }
    void SetLocalData(bool isJump);
    void ReadILDrawlottoData();
    void SaveILDrawlottoData() const;

    std::int32_t LastCardNumber() const { return lastCardNumber; }
    void SetLastCardNumber(std::int32_t count) { lastCardNumber = count; }
    std::int32_t NowDrawLottoType() const { return nowDrawLottoType; }
    void SetNowDrawLottoType(std::int32_t type) { nowDrawLottoType = type; }

    void SecondUpdate();
    /// The server time the state is asked again at; 0 while nothing is armed.
    std::int64_t RefreshAt() const { return isOpen ? static_cast<std::int64_t>(timeMin) : 0; }
    bool IsRefreshArmed() const { return isOpen; }
    /// Records of lottos no longer listed, kept for the windows that may hold them until the log-out.
    std::size_t RetiredRecords() const { return retired_.size(); }

private:
    void Reset();

    std::map<std::int32_t, std::unique_ptr<ILDrawLottoData>> allDrawLottoData;
    // Records of lottos the server stopped listing: an open draw window may still hold one, so they
    // live until the role's lottos are dropped (Reset).
    std::vector<std::unique_ptr<ILDrawLottoData>> retired_;
    double timeMin = 0;
    bool isOpen = false;
    std::int32_t lastCardNumber = 1;
    std::int32_t nowDrawLottoType = 1;
    ILDrawLottoLocalData localData;
    bool registered_ = false;
    Quillmere::Core::Action _tick;
};

}  // namespace Quillmere::UI
