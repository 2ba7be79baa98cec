#pragma once

#include "core/events/EventsManager.h"
#include "core/pools/Singleton.h"

#include "platform/core/AnalyticsSink.h"
#include "platform/core/IPlatformExtCore.h"

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Protocol
{
class IMessage;
}

namespace dm::engine::platform
{
class Preferences;
}

namespace Quillmere::Platform
{

/// What the facade needs of the host, which knows the channel configuration and the application.
struct PlatformHost
{
    /// The channel configuration's channel id (`pchannelId`).
    std::function<std::int32_t()> channelId;
    /// The configured custom id (the local configuration's, else the device's own id). A secret.
    std::function<std::string()> customId;
    /// Ends the application (used when there is no platform core to do it).
    std::function<void()> quitApplication;
    /// The platform core of this system; a new desktop core when empty.
    std::function<std::unique_ptr<IPlatformExtCore>()> makeCore;
    /// The payment analytics' note of when a purchase of the product began (milliseconds, UTC).
    std::function<void(const std::string& productId, std::int64_t now)> payTime;
    /// The channel configuration's bundle id, payment service root and development-testing flag.
    std::function<std::string()> bundleId;
    std::function<std::string()> paymentUri;
    std::function<bool()> isDevelopTesting;
    /// The logged-in role id and the log-in answer's role token (a secret); 0 and empty before.
    std::function<std::int64_t()> roleId;
    std::function<std::string()> roleToken;
    /// The shop's price of a product in US dollars; -1 when the lobby does not know the product.
    std::function<float(const std::string& productId)> purchaseUsdValue;
    /// The device's model name and the application's package id.
    std::function<std::string()> deviceModel;
    std::function<std::string()> packageName;
    /// The player's preferences (the stored Apple user id); none keeps nothing.
    dm::engine::platform::Preferences* preferences = nullptr;
};

/// What the host answers, with the neutral value for what it does not (none of it is ever null).
struct HostFacts
{
    static std::string BundleId();
    static std::string PaymentUri();
    static bool IsDevelopTesting();
    static std::int64_t RoleId();
    static std::string RoleToken();
    static float PurchaseUsdValue(const std::string& productId);
    static std::string DeviceModel();
    static std::string PackageName();
    static dm::engine::platform::Preferences* Preferences();
    /// The application's quit road.
    static void QuitApplication();
};

/// The one way from the game to the device and to the sales and log-in channel: two exchangeable cores
/// behind it (the platform core, which picks the channel core), and what it owns itself: the payment
/// lock with its wait mask, the flag that an SDK screen is open, the device id, the purchase re-check
/// on regaining focus and entering the lobby, and the HTTP body of receipt posts. Main thread.
class PlatformManager : public Singleton<PlatformManager>
{
public:
    static inline std::int32_t currentPackageChannel =
        static_cast<std::int32_t>(PackageChannelDefinition::Quillmere);
    static inline bool isChannelInitSuccess = false;
    static inline std::string playerId = "QuillmereDefault";
    static constexpr std::int64_t PAYMENT_LOCK_TIME = 300000;
    /// The device UUID the iOS side delivers.
    static inline std::string cacheUUID;

    /// Set by the host before InitPlatform.
    static void SetHost(PlatformHost host);
    /// Forgets the instance, the cores and the class-wide state (tests, a restart).
    static void Reset();

    std::int64_t paylocktime = 0;
    bool openSDK = false;

    /// Chooses the platform core, reads the channel, lets the core pick the channel core and listens
    /// for "OnEnterGame".
    void InitPlatform();
    void InitPublicSDK();
    void RequestAuthority(std::function<void()> complete);
    void InitChannel();
    void JumpToHome();
    void RegLocalNotification(std::int32_t id, const std::string& name, const std::string& title,
                              const std::string& content, std::chrono::system_clock::time_point triggerTime,
                              bool repeat);
    void ClearAllLocalNotification(const std::vector<std::int32_t>& ids);
    void CallLog();
    void RequestPermissions(TextCallback permissionResult, const std::string& per);
    void GetNotchScreenSize(TextCallback deviceNotchScreenInfo);
    void GotoAppNotificationSetting();
    std::int32_t IsNotificationEnabled();
    bool IsClientAvailable(const std::string& pkname);
    void DownLoadNewAPK(const std::string& apkName, const std::string& downUrl);
    void GetDeviceADID(TextCallback deviceADID);
    std::string GetAndroidID();
    /// The platform core's exit; without one the application is ended directly.
    void ExitKillGame();
    void SetOpenSDKStatus(bool isOpen) { openSDK = isOpen; }
    bool GetOpenSDKStatus() const { return openSDK; }

    void CheckChannelUpdate();
    bool IsAgreePrivacy();
    void Login(LoginType platform);
    void LoginOut(LoginType platform);
    /// `param`: the account token, the log-in type's name and the account id, joined by commas.
    void ReportUserDataAfterLogin(const std::string& param);
    void InitPayment(const std::vector<std::string>& productIds,
                     std::function<void(const std::string&)> complete);
    std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo();
    /// Refused (with the log line "Payment-Is-Lock") while the lock holds, that is while now is earlier
    /// than `paylocktime`.
    void Payment(PayPlatform payType, const std::string& productId, const std::string& orderInfo);
    /// The lock for PAYMENT_LOCK_TIME from now; the wait mask's payment bit shows. Each second checks
    /// it, so a purchase that never hears back does not keep the mask up past the lock's end.
    void LockPayment();
    void UnLockPayment();
    /// Ends the lock (and the mask's payment bit) once its time is over.
    static void CheckPaymentLockExpiry();
    void ConsumptionProduct(const std::string& token);
    /// The channel's purchase re-check, only while the lock is off.
    void CheckPurchasesAsync();
    void UpdateBeginData();
    void UpdateRegisterEvent(const std::string& value) { playerId = value; }
    void UpdateLoginEvent(const std::string& value);
    void UpLoadPayEvent(const std::string& value);
    /// The event and its properties to the analytics service (AnalyticsSink), for that project.
    void UploadEvent(const std::string& eventName, const TrackProperties& properties,
                     const std::string& appId);
    void UploadUserSet(const TrackProperties& properties, const std::string& appId);
    bool IsSwitchAccount();
    void ExitChannel();
    void ShowAD(std::int32_t adtype, AdCallback callback,
                const std::optional<std::map<std::string, std::string>>& rvParams,
                const std::optional<std::string>& placement);
    bool CanShowAD(std::int32_t adtype);

    IPlatformExtCore* PlatformCore() const { return platfromCore.get(); }
    IChannelExtCore* ChannelCore() const { return channelCore; }

    /// Focus regained (false): the purchase re-check, when there is a channel core.
    static void OnApplicationPause(bool isPaused);
    static void OnOnApplicationRealPause(bool isPaused);
    /// The App Store's UUID on channel 5 once it came, else the configured custom id. A secret.
    static std::string GetDeviceID();
    /// None for an empty text, else the text split at every comma.
    static std::optional<std::vector<std::string>> ParseRePermissionsResponse(const std::string& mes);
    static bool IsAbroadEnv() { return false; }
    /// Whether the Sign in with Apple plug-in supports this device (never on Android).
    static bool IsSupportAppleSignIn();
    /// The message id (two bytes, low first) and the message's encoding.
    static std::vector<std::uint8_t> PackProtoMsg(const Quillmere::Protocol::IMessage& msg,
                                                  std::int32_t msgID);
    /// None for fewer than 2 bytes, id 0 or an id no factory makes; a body that does not parse throws.
    static std::unique_ptr<Quillmere::Protocol::IMessage> UnPackProtoMsg(std::span<const std::uint8_t> data);
    static std::chrono::seconds ConnectionTimeOut() { return std::chrono::seconds(10); }
    static std::chrono::seconds TimeOut() { return std::chrono::seconds(30); }

    /// Where the channel hands its results: the platform core's receiver, or none before InitPlatform.
    static IChannelResultReceiver* ChannelResults();

private:
    void OnEnterGameHandler(Quillmere::Core::EventData& evt);
    Quillmere::Core::EventsManager::EventHandler EnterGameHandler();

    std::unique_ptr<IPlatformExtCore> platfromCore;
    IChannelExtCore* channelCore = nullptr;
    bool subscribed_ = false;
};

}  // namespace Quillmere::Platform
