/*
 * Carries the game's calls to the device and to the log-in and sales channel by way of two cores:
 * platfromCore, which the manager owns, and channelCore, a plain pointer obtained from it. SetHost
 * supplies the application's callbacks first, then InitPlatform fills both core pointers; most
 * forwards use them untested and so need that order. The payment lock ties several methods
 * together: LockPayment sets paylocktime and starts a check on the second ticker, Payment and
 * CheckPurchasesAsync read it, and UnLockPayment or the expiry check clears it. Analytics events
 * bypass the cores and go to the sink in use.
 */
#include "platform/core/PlatformManager.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeTool.h"

#include "net/frame/ProtobufMsgSerializer.h"

#include "platform/core/AppleSignIn.h"
#include "platform/core/WinExtTool.h"

#include <atomic>

namespace Quillmere::Platform
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;

namespace
{

// Built on the first call, so code that runs during static initialisation can already use it.
// Until SetHost runs, its callbacks are empty and the HostFacts getters give their fallback
// values.
PlatformHost& Host()
{
    static PlatformHost host;
    return host;
}

// LockPayment and UnLockPayment must publish the same value, otherwise the hide event would not
// match the show event.
constexpr std::int32_t kPaymentMaskBit = 2;

// AddHandler and RemoveHandler both take their Action from here, so adding and removing name the
// same static function.
Quillmere::Core::Action ExpiryCheck()
{
    return Quillmere::Core::Action(&PlatformManager::CheckPaymentLockExpiry);
}

// Atomic, so that a swap of the sink and a read of it cannot tear. It holds a bare pointer:
// whoever sets a sink has to keep it alive while it is in use.
std::atomic<AnalyticsSink*>& InUseAnalytics()
{
    static std::atomic<AnalyticsSink*> sink{nullptr};
    return sink;
}

}  // namespace

// Replaces the whole host rather than merging it: a callback left empty in the new one is gone,
// even if the previous host had it.
void PlatformManager::SetHost(PlatformHost host)
{
    Host() = std::move(host);
}

std::string HostFacts::BundleId()
{
    // Calling an empty std::function throws std::bad_function_call, so these getters test the
    // callback first and answer with a neutral value instead.
    return Host().bundleId ? Host().bundleId() : std::string();
}

std::string HostFacts::PaymentUri()
{
    return Host().paymentUri ? Host().paymentUri() : std::string();
}

bool HostFacts::IsDevelopTesting()
{
    return Host().isDevelopTesting && Host().isDevelopTesting();
}

std::int64_t HostFacts::RoleId()
{
    return Host().roleId ? Host().roleId() : 0;
}

std::string HostFacts::RoleToken()
{
    return Host().roleToken ? Host().roleToken() : std::string();
}

float HostFacts::PurchaseUsdValue(const std::string& productId)
{
    // Without a callback the answer equals the one for an unknown product, so callers have a
    // single negative value to test for.
    return Host().purchaseUsdValue ? Host().purchaseUsdValue(productId) : -1.0f;
}

std::string HostFacts::DeviceModel()
{
    return Host().deviceModel ? Host().deviceModel() : std::string();
}

std::string HostFacts::PackageName()
{
    return Host().packageName ? Host().packageName() : std::string();
}

dm::engine::platform::Preferences* HostFacts::Preferences()
{
    // Passed on as the host set it, which means null when no preferences were given.
    return Host().preferences;
}

void HostFacts::QuitApplication()
{
    if (Host().quitApplication)
    {
        Host().quitApplication();
    }
}

AnalyticsSink* AnalyticsSink::Current()
{
    return InUseAnalytics().load();
}

// The sink is borrowed, not owned. Null switches analytics off: UploadEvent and UploadUserSet then
// drop what they are given.
void AnalyticsSink::Use(AnalyticsSink* sink)
{
    InUseAnalytics() = sink;
}

// Detaches the ticker and the event handler before letting the instance go, because the event
// handler is bound to that very instance. The host and the analytics sink are left in place, so
// InitPlatform can follow without another SetHost.
void PlatformManager::Reset()
{
    SecondTicker::RemoveHandler(ExpiryCheck());
    if (auto inst = instance(); inst->subscribed_)
    {
        EventsManager::UnSubscrib(EventDefine::ON_ENTER_GAME, inst->EnterGameHandler());
    }
    setInstance(nullptr);
    currentPackageChannel = static_cast<std::int32_t>(PackageChannelDefinition::Quillmere);
    isChannelInitSuccess = false;
    playerId = "QuillmereDefault";
    cacheUUID.clear();
}

void PlatformManager::InitPlatform()
{
    // This build runs on the desktop: the phone cores come with their own hosts.
    platfromCore = Host().makeCore ? Host().makeCore() : nullptr;
    // Covers both a host without makeCore and a makeCore that returns nothing, so platfromCore is
    // set from here on.
    if (!platfromCore)
    {
        platfromCore = std::make_unique<WinExtTool>();
    }
    // Set before InitBase, so code running there already sees the chosen channel. Without a
    // channelId callback the earlier value stays.
    currentPackageChannel = Host().channelId ? Host().channelId() : currentPackageChannel;
    BDebug::Log("CurrentPackageChannel:" + ChannelName(currentPackageChannel));
    platfromCore->InitBase();
    channelCore = platfromCore->GetCurChannelCore();
    // The vibration plug-in needs no start here.
    if (!subscribed_)
    {
        // The flag keeps a second InitPlatform on the same instance from subscribing again, and
        // tells Reset whether there is anything to unsubscribe.
        EventsManager::Subscrib(EventDefine::ON_ENTER_GAME, EnterGameHandler());
        subscribed_ = true;
    }
}

bool PlatformManager::IsSupportAppleSignIn()
{
    // The plug-in is the App Store's; an Android device never has it, whatever the channel.
    IPlatformExtCore* core = instance()->platfromCore.get();
    // The core is null before InitPlatform; the question then goes straight to the plug-in.
    if (core != nullptr && core->GetOSType() == "Android")
    {
        return false;
    }
    return AppleSignIn::Current().IsSupported();
}

void PlatformManager::InitPublicSDK()
{
    platfromCore->InitPublic();
}

void PlatformManager::RequestAuthority(std::function<void()> complete)
{
    platfromCore->RequestAuthority(std::move(complete));
}

void PlatformManager::InitChannel()
{
    platfromCore->InitChannel();
}

void PlatformManager::JumpToHome()
{
    platfromCore->JumpToHome();
}

void PlatformManager::RegLocalNotification(std::int32_t id, const std::string& name, const std::string& title,
                                           const std::string& content,
                                           std::chrono::system_clock::time_point triggerTime, bool repeat)
{
    platfromCore->RegisterLocalNotification(id, name, title, content, triggerTime, repeat);
}

void PlatformManager::ClearAllLocalNotification(const std::vector<std::int32_t>& ids)
{
    platfromCore->ClearAllLocalNotification(ids);
}

void PlatformManager::CallLog()
{
    platfromCore->CallLog();
}

void PlatformManager::RequestPermissions(TextCallback permissionResult, const std::string& per)
{
    platfromCore->RequestPermissions(std::move(permissionResult), per);
}

void PlatformManager::GetNotchScreenSize(TextCallback deviceNotchScreenInfo)
{
    platfromCore->GetNotchScreenSize(std::move(deviceNotchScreenInfo));
}

void PlatformManager::GotoAppNotificationSetting()
{
    platfromCore->GotoAppNotificationSetting();
}

std::int32_t PlatformManager::IsNotificationEnabled()
{
    return platfromCore->IsNotificationEnabled();
}

bool PlatformManager::IsClientAvailable(const std::string& pkname)
{
    return platfromCore->IsClientAvailable(pkname);
}

void PlatformManager::DownLoadNewAPK(const std::string& apkName, const std::string& downUrl)
{
    platfromCore->DownLoadNewPackage(apkName, downUrl);
}

void PlatformManager::GetDeviceADID(TextCallback deviceADID)
{
    platfromCore->GetADID(std::move(deviceADID));
}

std::string PlatformManager::GetAndroidID()
{
    return platfromCore->GetAndroidID();
}

void PlatformManager::ExitKillGame()
{
    // platfromCore is null until InitPlatform has run, so an early exit falls to the host's
    // callback; with neither, the call does nothing.
    if (platfromCore)
    {
        platfromCore->ExitGame();
    }
    else if (Host().quitApplication)
    {
        Host().quitApplication();
    }
}

void PlatformManager::CheckChannelUpdate()
{
    channelCore->CheckChannelUpdate();
}

bool PlatformManager::IsAgreePrivacy()
{
    return channelCore->IsAgreePrivacy();
}

void PlatformManager::Login(LoginType platform)
{
    channelCore->Login(platform);
}

void PlatformManager::LoginOut(LoginType platform)
{
    channelCore->LoginOut(platform);
}

void PlatformManager::ReportUserDataAfterLogin(const std::string& param)
{
    // The account token is the first item: only the type and the id reach the log.
    const auto first = param.find(',');
    // "tok,Facebook,42" logs "Facebook,42". Without a comma the whole text could be the token, so
    // nothing of it is logged. The channel still gets the full text.
    BDebug::Log("ReportUserDataAfterLogin:" +
                (first == std::string::npos ? std::string() : param.substr(first + 1)));
    channelCore->ReportUserDataAfterLogin(param);
}

void PlatformManager::InitPayment(const std::vector<std::string>& productIds,
                                  std::function<void(const std::string&)> complete)
{
    channelCore->InitPayment(productIds, std::move(complete));
}

std::optional<std::vector<PurchaseGoodsInfo>> PlatformManager::QueryPurchaseGoodsInfo()
{
    return channelCore->QueryPurchaseGoodsInfo();
}

void PlatformManager::Payment(PayPlatform payType, const std::string& productId, const std::string& orderInfo)
{
    // Read once, so the lock test and the payTime note use the same moment.
    const std::int64_t now = Drakmoor2::Tools::TimeTool::UtcNowStampMillisec();
    // An unlocked paylocktime is 0 and lets the call through. A lock taken at 1,000,000 ends at
    // 1,300,000: a payment at 1,299,999 is refused, one at 1,300,000 passes. This method only
    // reads the lock; taking it is LockPayment's job.
    if (now < paylocktime)
    {
        BDebug::Log("Payment-Is-Lock");
        return;
    }
    // Noted after the lock test, so a refused attempt does not overwrite the start time of the
    // purchase under way.
    if (Host().payTime)
    {
        Host().payTime(productId, now);
    }
    // The channel takes the order text before the product id, the reverse of this method. Both are
    // strings, so the compiler would not notice a mix-up.
    channelCore->Payment(payType, orderInfo, productId);
}

void PlatformManager::LockPayment()
{
    // 300000 milliseconds are five minutes. Calling this again while locked restarts the full time
    // from now.
    paylocktime = Drakmoor2::Tools::TimeTool::UtcNowStampMillisec() + PAYMENT_LOCK_TIME;
    SecondTicker::AddHandler(ExpiryCheck());
    EventsManager::Publish(kPaymentMaskBit, EventDefine::MASK_LOADING_SHOW);
}

void PlatformManager::UnLockPayment()
{
    // Zero is the "no lock" mark that CheckPurchasesAsync and CheckPaymentLockExpiry test for, so
    // it has to be written here even when the time has already run out.
    paylocktime = 0;
    SecondTicker::RemoveHandler(ExpiryCheck());
    EventsManager::Publish(kPaymentMaskBit, EventDefine::MASK_LOADING_HIDE);
}

void PlatformManager::CheckPaymentLockExpiry()
{
    const auto inst = instance();
    // The zero test is needed because any current time is later than 0, and an unlocked manager
    // would count as expired. The >= complements the < in Payment, so both agree on the exact end
    // of the lock.
    if (inst->paylocktime != 0 && Drakmoor2::Tools::TimeTool::UtcNowStampMillisec() >= inst->paylocktime)
    {
        BDebug::LogWarning("Payment lock expired without an answer");
        inst->UnLockPayment();
    }
}

void PlatformManager::ConsumptionProduct(const std::string& token)
{
    channelCore->ConsumProduct(token);
}

void PlatformManager::CheckPurchasesAsync()
{
    // Tests for the mark, not the clock: after the time is over, the re-check stays off until the
    // ticker's check or UnLockPayment has cleared the lock.
    if (paylocktime != 0)
    {
        return;
    }
    channelCore->CheckPurchasesAsync();
}

void PlatformManager::UpdateBeginData()
{
    channelCore->UploadBeginData();
}

void PlatformManager::UpdateLoginEvent(const std::string& value)
{
    // Stored before the upload, so channel code that reads playerId during the call finds the new
    // id.
    playerId = value;
    channelCore->UploadLoginEvent(value);
}

void PlatformManager::UpLoadPayEvent(const std::string& value)
{
    channelCore->UpLoadPayEvent(value);
}

void PlatformManager::UploadEvent(const std::string& eventName, const TrackProperties& properties,
                                  const std::string& appId)
{
    // The pointer is loaded once into a local, so the test and the call concern the same sink even
    // if Use swaps it in between.
    if (AnalyticsSink* sink = AnalyticsSink::Current())
    {
        sink->Track(appId, eventName, properties);
    }
}

void PlatformManager::UploadUserSet(const TrackProperties& properties, const std::string& appId)
{
    if (AnalyticsSink* sink = AnalyticsSink::Current())
    {
        sink->UserSet(appId, properties);
    }
}

bool PlatformManager::IsSwitchAccount()
{
    return channelCore->IsSwitchAccount();
}

void PlatformManager::ExitChannel()
{
    channelCore->ExitChannel();
}

void PlatformManager::ShowAD(std::int32_t adtype, AdCallback callback,
                             const std::optional<std::map<std::string, std::string>>& rvParams,
                             const std::optional<std::string>& placement)
{
    channelCore->ShowAD(adtype, std::move(callback), rvParams, placement);
}

bool PlatformManager::CanShowAD(std::int32_t adtype)
{
    return channelCore->HasAD(adtype);
}

// Subscribing and unsubscribing both build their handler here, so they name the same method on the
// same object.
Quillmere::Core::EventsManager::EventHandler PlatformManager::EnterGameHandler()
{
    return EventsManager::EventHandler::Bind<&PlatformManager::OnEnterGameHandler>(this);
}

void PlatformManager::OnEnterGameHandler(Quillmere::Core::EventData& evt)
{
    BDebug::Log("接收到进入游戏事件");
    CheckPurchasesAsync();
    channelCore->OnEnterGameHandler(evt);
}

void PlatformManager::OnApplicationPause(bool isPaused)
{
    const auto inst = instance();
    // Focus can return before InitPlatform has run, and CheckPurchasesAsync uses channelCore
    // without a test of its own, so the test belongs here.
    if (!isPaused && inst->channelCore != nullptr)
    {
        inst->CheckPurchasesAsync();
    }
}

void PlatformManager::OnOnApplicationRealPause(bool isPaused)
{
    if (IChannelExtCore* channel = instance()->channelCore)
    {
        channel->OnApplicationRealPause(isPaused);
    }
}

std::string PlatformManager::GetDeviceID()
{
    // On the App Store channel the answer can change during a run: it is the custom id until
    // cacheUUID is filled. Other channels ignore cacheUUID even when it is set.
    if (currentPackageChannel == static_cast<std::int32_t>(PackageChannelDefinition::AppleStore) &&
        !cacheUUID.empty())
    {
        return cacheUUID;
    }
    return Host().customId ? Host().customId() : std::string();
}

std::optional<std::vector<std::string>> PlatformManager::ParseRePermissionsResponse(const std::string& mes)
{
    // SplitAtCommas returns one empty item for an empty text, so without this test no response
    // would look like a response with one blank entry.
    if (mes.empty())
    {
        return std::nullopt;
    }
    return SplitAtCommas(mes);
}

std::vector<std::uint8_t> PlatformManager::PackProtoMsg(const Quillmere::Protocol::IMessage& msg,
                                                        std::int32_t msgID)
{
    return Drakmoor2::Network::ProtobufMsgSerializer::SerializeSimpleMsg(&msg, msgID);
}

std::unique_ptr<Quillmere::Protocol::IMessage> PlatformManager::UnPackProtoMsg(
    std::span<const std::uint8_t> data)
{
    return Drakmoor2::Network::ProtobufMsgSerializer::DeserializeSimpleMsg(data);
}

IChannelResultReceiver* PlatformManager::ChannelResults()
{
    // A dynamic_cast of a null pointer gives null, and so does a core that does not implement the
    // receiver. Callers must therefore test the result even after InitPlatform.
    return dynamic_cast<IChannelResultReceiver*>(instance()->platfromCore.get());
}

}  // namespace Quillmere::Platform
