#pragma once

#include "platform/core/PlatformTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Core
{
class EventData;
}

namespace Quillmere::Platform
{

/// An advert's result: an ADResult and an ADError.
using AdCallback = std::function<void(std::int32_t result, std::int32_t error)>;

/// The sales and log-in channel the platform core chose. Results come back through the platform core's
/// channel-result receiver (IChannelResultReceiver), never as return values. Main thread.
class IChannelExtCore
{
public:
    virtual ~IChannelExtCore() = default;

    virtual void InitChannel() = 0;
    virtual void CheckChannelUpdate() = 0;
    virtual bool IsAgreePrivacy() = 0;
    virtual void Login(LoginType platform) = 0;
    virtual void LoginOut(LoginType platform) = 0;
    virtual void OnEnterGameHandler(Quillmere::Core::EventData& evt) = 0;
    /// The account token, the log-in type's name and the account id, joined by commas.
    virtual void ReportUserDataAfterLogin(const std::string& param) = 0;
    /// `complete` hears "0" or a failure code of PlatformMSG.
    virtual void InitPayment(const std::vector<std::string>& productIds,
                             std::function<void(const std::string&)> complete) = 0;
    /// None while billing is not ready.
    virtual std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo() = 0;
    virtual void CheckPurchasesAsync() = 0;
    virtual void Payment(PayPlatform payType, const std::string& orderInfo, const std::string& productId) = 0;
    virtual void ConsumProduct(const std::string& token) = 0;
    virtual void UploadBeginData() = 0;
    virtual void UploadLoginEvent(const std::string& value) = 0;
    virtual void UploadRegisterEvent(const std::string& value) = 0;
    virtual void UpLoadPayEvent(const std::string& value) = 0;
    virtual void UploadEvent(const std::string& eventName, const std::string& id,
                             const std::string& extra) = 0;
    virtual bool IsSwitchAccount() = 0;
    virtual void ExitChannel() = 0;
    /// `adtype` 0 rewarded, 1 interstitial; `rvParams` and `placement` may be none.
    virtual void ShowAD(std::int32_t adtype, AdCallback callback,
                        const std::optional<std::map<std::string, std::string>>& rvParams,
                        const std::optional<std::string>& placement) = 0;
    virtual bool HasAD(std::int32_t adtype) = 0;
    virtual void OnApplicationRealPause(bool isPaused) = 0;
};

/// Where a channel hands its results: each platform core is one, and publishes them on the core bus
/// ("ReciveChannelInitResult", "ReciveChannelCheckUpdateResult", "ReciveChannelLoginToken",
/// "ReciveChannelPayResult"). Channels reach it through PlatformManager::ChannelResults, so a channel
/// serves under any platform core.
class IChannelResultReceiver
{
public:
    virtual ~IChannelResultReceiver() = default;
    virtual void ReciveChannelInitResult(const std::string& result) = 0;
    virtual void ReciveChannelCheckUpdateResult(const std::string& result) = 0;
    virtual void ReciveChannelLoginResult(const LoginResultMsg& result) = 0;
    /// Ends the payment lock, whatever the code, then publishes.
    virtual void ReciveChannelPayResult(const PaymentResultMsg& result) = 0;
};

}  // namespace Quillmere::Platform
