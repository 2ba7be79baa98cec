#pragma once

#include "core/events/Delegate.h"
#include "core/pools/ILModuleSystem.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// Stamina's timing as the server last settled it. The amount lives in the currencies; this system only
/// works out when the next settlement or the reset of the daily limits is due and then asks the server
/// again (327). A re-read it started itself is given up after `REQUEST_TIMEOUT_MS` and never sent more
/// often than every `MIN_RESEND_MS`, so a refused or lost answer or a server clock behind ours cannot
/// stop the re-reads for good nor flood the server. Main thread.
class ILStrengthSystem : public Quillmere::Core::ILModuleSystem<ILStrengthSystem>
{
public:
    static constexpr std::int64_t refreshLimtTimeConst = 1000;
    static constexpr std::int64_t REQUEST_TIMEOUT_MS = 10000;
    static constexpr std::int64_t MIN_RESEND_MS = 5000;

    ILStrengthSystem();

    void Init() override;
    void Destroy() override;

    /// Takes a timing record (every 328, 309 and 326); none leaves the state as it is.
    void SetStrengthTimes(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleRefreshStrengthInfo* info);
    void ReciveBuyStrength(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxBuyStrengthResponse& answer);
    void HandlerRefreshStrength(const Drakmoor2::Network::NetworkMessage& message);
    void SecondTick();

    std::int64_t lastStlatementStrengthTime() const { return lastStlatementStrengthTime_; }
    std::int32_t purchasedStrengthTimes() const { return purchasedStrengthTimes_; }
    std::int32_t advertisingAddStrengthTimes() const { return advertisingAddStrengthTimes_; }
    std::int64_t nextRefreshStrengthLimitTime() const { return nextRefreshStrengthLimitTime_; }
    std::int64_t nextStlatementStrengthTime() const { return nextStlatementStrengthTime_; }
    bool isRequestStrengthTime() const { return isRequestStrengthTime_; }

private:
    void Reset();

    std::int64_t lastStlatementStrengthTime_ = 0;
    std::int32_t purchasedStrengthTimes_ = 0;
    std::int32_t advertisingAddStrengthTimes_ = 0;
    std::int64_t nextRefreshStrengthLimitTime_ = 0;
    std::int64_t nextStlatementStrengthTime_ = 0;
    bool isRequestStrengthTime_ = false;
    std::int64_t requestSentAt_ = 0;  // server time of the last re-read this system started
    bool hasRequested_ = false;
    bool registered_ = false;
    Quillmere::Core::Action _tick;
};

}  // namespace Quillmere::UI
