/*
 * Holds the steps both store channels share, between the store plug-ins and the platform core.
 * Results of log-ins and failed purchases go to the core's receiver, looked up afresh for each
 * report; account data goes to the analytics services. StoreChannelTool forwards its calls to
 * these helpers, the Facebook API or the advert service. The games sign-in plug-in sits in one
 * process-wide pointer, with a fallback that refuses every sign-in.
 */
#include "platform/channels/StoreChannels.h"

#include "core/log/BDebug.h"

#include "platform/analytics/AdjustMgr.h"
#include "platform/analytics/FirebaseMgr.h"
#include "platform/analytics/LogPayMentEvent.h"
#include "platform/analytics/TrackMgr.h"
#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"
#include "platform/social/FacebookSdkAPI.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

// Answers at once with failure and empty names, so a caller waiting on the callback is not left
// hanging when no plug-in is set.
class NoGamesSignIn final : public GamesSignIn
{
public:
    void Activate(bool) override {}
    void Authenticate(std::function<void(bool, const std::string&, const std::string&)> done) override
    {
        if (done)
        {
            done(false, {}, {});
        }
    }
};

std::atomic<GamesSignIn*>& InUse()
{
    static std::atomic<GamesSignIn*> plugin{nullptr};
    return plugin;
}

}  // namespace

GamesSignIn& GamesSignIn::Current()
{
    static NoGamesSignIn none;
    // Loaded once, so the null test and the dereference see the same pointer even if Use runs in
    // between.
    GamesSignIn* plugin = InUse().load();
    return plugin != nullptr ? *plugin : none;
}

void GamesSignIn::Use(GamesSignIn* plugin)
{
    // The plug-in is not owned and must outlive its use; null brings the fallback back.
    InUse() = plugin;
}

IChannelResultReceiver* StoreChannels::Results()
{
    IChannelResultReceiver* receiver = PlatformManager::ChannelResults();
    if (receiver == nullptr)
    {
        BDebug::LogError("store channel: no platform core takes the channel's results");
    }
    return receiver;
}

void StoreChannels::ReportPayFailure(std::string_view code, std::int32_t payType,
                                     const std::string& productId, const std::string& orderInfo,
                                     std::int32_t step)
{
    if (IChannelResultReceiver* receiver = Results())
    {
        receiver->ReciveChannelPayResult(PaymentResultMsg(std::string(code), payType, productId, orderInfo));
    }
    else
    {
        // Nobody publishes the result, but the lock must not outlive the purchase.
        PlatformManager::instance()->UnLockPayment();
    }
    // Recorded whether or not a receiver took the result. The step is cast unchecked, so callers
    // must pass a LogOrderProcessEnum value.
    Quillmere::Core::LogPayMentEvent::TrackClientPayment(
        productId, static_cast<Quillmere::Core::LogOrderProcessEnum>(step));
}

void StoreChannels::InitFacebook(std::function<void(const std::string& status)> callback)
{
    // Already initialised: the callback runs before this function returns, and ActivateApp is not
    // called again.
    if (FacebookSdk::Current().IsInitialized())
    {
        callback(std::string(PlatformMSG::SUCCESS_MSG));
        return;
    }
    // The callback is copied into the lambda because Init may finish after this function has
    // returned. Success is read from the SDK's state at that time.
    FacebookSdkAPI::Init(
        [callback]
        {
            FacebookSdk& sdk = FacebookSdk::Current();
            if (sdk.IsInitialized())
            {
                sdk.ActivateApp();
                callback(std::string(PlatformMSG::SUCCESS_MSG));
            }
            else
            {
                callback(std::string(PlatformMSG::FAIL_MSG));
            }
        });
}

void StoreChannels::ReportUserDataAfterLogin(const std::string& param)
{
    const std::vector<std::string> parts = SplitAtCommas(param);
    // "abc,2,77" sends abc and 2 to Firebase and uses 77 as the account id in the calls below.
    // Parts after the third are ignored.
    if (parts.size() < 3)
    {
        return;
    }
    FirebaseMgr::SetUserProperty(parts[0], parts[1]);
    Quillmere::Core::TrackMgr::Login(parts[2]);
    AdjustMgr::Init(PlatformManager::GetDeviceID(), parts[2]);
    // A reference to the shared parameters: player_id is added or overwritten, the other entries
    // stay, and the whole set is then sent.
    auto& p = Quillmere::Core::TrackMgr::UseParams();
    p["player_id"] = parts[2];
    Quillmere::Core::TrackMgr::SetSuperProperties(p);
}

void StoreChannels::ReportLogin(bool success, const std::string& userId, LoginType type,
                                const std::string& nickName)
{
    LoginResultMsg result = success ? LoginResultMsg(std::string(PlatformMSG::SUCCESS_MSG), userId)
                                    : LoginResultMsg(std::string(PlatformMSG::FAIL_MSG), "0");
    // Type and nickname are filled in only on success; a failed result keeps its defaults whatever
    // the caller passed.
    if (success)
    {
        result.loginType = static_cast<std::int32_t>(type);
        result.nickName = nickName;
    }
    if (IChannelResultReceiver* receiver = Results())
    {
        receiver->ReciveChannelLoginResult(result);
    }
}

float StoreChannels::PriceOfMicros(std::int64_t micros)
{
    // The division is done in double and narrowed once at the end. The first cast to float is
    // exact up to 16777216 micros; larger amounts may be rounded there.
    return static_cast<float>(static_cast<double>(static_cast<float>(micros)) / 1000000.0);
}

std::string StoreChannels::PriceText(float price)
{
    char buffer[32];
    // Seven digits hide float noise: 0.99 is stored as about 0.99000001 and prints as "0.99".
    // to_chars ignores the locale, so the separator is always a point.
    const auto [end, failed] =
        std::to_chars(buffer, buffer + sizeof buffer, price, std::chars_format::general, 7);
    if (failed != std::errc{})
    {
        return "0";
    }
    std::string text(buffer, end);
    // From ten million up the general form turns to an exponent: 10000000 gives "1e+07", returned
    // as "1E+07".
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return text;
}

std::string StoreChannels::LoggedId(std::string_view id)
{
    return Quillmere::Core::TrackMgr::AnonymousId(id);
}

void StoreChannelTool::LoginOut(LoginType platform)
{
    // Other log-in types have nothing to end here.
    if (platform == LoginType::Facebook)
    {
        FacebookSdkAPI::FBLoginOut();
    }
}

void StoreChannelTool::ReportUserDataAfterLogin(const std::string& param)
{
    StoreChannels::ReportUserDataAfterLogin(param);
}

void StoreChannelTool::ShowAD(std::int32_t adtype, AdCallback callback,
                              const std::optional<std::map<std::string, std::string>>& rvParams,
                              const std::optional<std::string>& placement)
{
    // The service is looked up on each call, so one set later through AdSdk::Use takes effect at
    // the next advert.
    AdSdk::Current().Show(adtype, std::move(callback), rvParams, placement);
}

bool StoreChannelTool::HasAD(std::int32_t adtype)
{
    return AdSdk::Current().HasAd(adtype);
}

void StoreChannelTool::OnApplicationRealPause(bool isPaused)
{
    AdSdk::Current().OnApplicationPause(isPaused);
}

}  // namespace Quillmere::Platform
