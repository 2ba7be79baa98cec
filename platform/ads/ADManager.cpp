/*
 * Puts the game's advert requests to the platform and turns the numeric results that come back
 * into success, failure and tracking calls. A show raises the SDK-screen flag, wraps the caller's
 * callbacks with Answer and passes the wrapper to Show, which goes to the platform facade or fails
 * on the spot. The alert and the last reward parameters are static state shared by all calls.
 */
#include "platform/ads/ADManager.h"

#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "platform/analytics/LogClientEvent.h"
#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"

#include <utility>

namespace Quillmere::Core
{

namespace
{

using Quillmere::Platform::ADError;
using Quillmere::Platform::ADResult;
using Quillmere::Platform::HostFacts;
using Quillmere::Platform::PlatformManager;

// The function-local static is built on first use, so SetAlert does not depend on the order of
// static initialisation.
ADManager::Alert& TheAlert()
{
    static ADManager::Alert alert;
    return alert;
}

bool Ready(ADType type)
{
    auto platform = PlatformManager::instance();
    return platform->ChannelCore() != nullptr && platform->CanShowAD(static_cast<std::int32_t>(type));
}

void Show(ADType type, Quillmere::Platform::AdCallback callback,
          const std::optional<std::map<std::string, std::string>>& params,
          const std::optional<std::string>& placement)
{
    auto platform = PlatformManager::instance();
    // The failure goes through the same callback as a real result, so the flag, the hint and the
    // tracking are handled as for any other failed show. The callback must not be empty; Answer
    // always supplies one.
    if (platform->ChannelCore() == nullptr)
    {
        callback(static_cast<std::int32_t>(ADResult::Failed),
                 static_cast<std::int32_t>(ADError::InitializeFail));
        return;
    }
    platform->ShowAD(static_cast<std::int32_t>(type), std::move(callback), params, placement);
}

}  // namespace

void ADManager::SetAlert(Alert alert)
{
    TheAlert() = std::move(alert);
}

void ADManager::ShowNoAdHint()
{
    if (TheAlert())
    {
        TheAlert()(kNoAdHint);
    }
    else
    {
        BDebug::Log(std::string(kNoAdHint));
    }
}

bool ADManager::CanShowRewardAD()
{
    return Ready(ADType::RewardedVideo);
}

bool ADManager::CanInterstitialAD()
{
    return Ready(ADType::Interstitial);
}

std::string ADManager::ErrorStr(std::int32_t error)
{
    switch (static_cast<ADError>(error))
    {
        case ADError::InitializeFail:
            return "初始化失败";
        case ADError::NoAdsToShow:
            return "无可播放广告";
        case ADError::NoInternetConnection:
            return "无网络连接";
        case ADError::InternetTimeOut:
            return "网络连接超时";
        case ADError::ReachedLimit:
            return "已到达播放上限";
        case ADError::AnotherShowing:
            return "其他广告正在显示中";
        case ADError::Loading:
            return "加载中";
        case ADError::Other:
            return "未知错误";
        // None shares the empty text with codes outside the enum.
        case ADError::None:
            break;
    }
    return {};
}

void ADManager::LogError(std::int32_t error)
{
    BDebug::Log("ad error code: " + std::to_string(error) + ", str :" + ErrorStr(error));
}

void ADManager::ShowRewardAD(std::int32_t rewardId, std::function<void()> success,
                             std::function<void(std::int32_t error)> failure,
                             const std::optional<std::string>& target)
{
    rvParams.clear();
    rvParams["user_id"] = std::to_string(HostFacts::RoleId());
    rvParams["reward_id"] = std::to_string(rewardId);
    rvParams["target_id"] = target.value_or("");
    rvParams["version"] = Quillmere::Config::AppConfig::appversion;
    rvParams["serverType"] = HostFacts::IsDevelopTesting() ? "2" : "1";
    rvParams["bundle"] = HostFacts::BundleId();
    LogClientEvent::AdViewTrack(rewardId, target);

    std::optional<std::string> placement;
    // A missing row, an empty name or the literal text "NULL" leaves the placement unset.
    if (const auto row = LogClientEvent::RewardRow(rewardId);
        row && !row->placementName.empty() && row->placementName != "NULL")
    {
        placement = row->placementName;
    }
    // Raised before Show, because Show can fail at once and Answer then clears the flag; raised
    // afterwards, it would stay set.
    PlatformManager::instance()->SetOpenSDKStatus(true);
    Show(ADType::RewardedVideo,
         Answer(std::move(success), std::move(failure),
                [rewardId, target](bool rewarded, std::int32_t error)
                { LogClientEvent::AdEndTrack(rewardId, rewarded, error, target); }),
         rvParams, placement);
}

void ADManager::ShowInterstitialAD(std::function<void()> success,
                                   std::function<void(std::int32_t error)> failure)
{
    PlatformManager::instance()->SetOpenSDKStatus(true);
    // The empty third argument means no tracking, which is why Answer tests `ended` before calling
    // it.
    Show(ADType::Interstitial, Answer(std::move(success), std::move(failure), {}), std::nullopt,
         std::nullopt);
}

std::function<void(std::int32_t result, std::int32_t error)> ADManager::Answer(
    std::function<void()> success, std::function<void(std::int32_t error)> failure,
    std::function<void(bool rewarded, std::int32_t error)> ended)
{
    // The closure owns the callbacks because results can arrive long after the show call has
    // returned. It may run several times for one show, for example AdOpening, EarnedReward, then
    // AdClosed.
    return [success = std::move(success), failure = std::move(failure), ended = std::move(ended)](
               std::int32_t result, std::int32_t error)
    {
        switch (static_cast<ADResult>(result))
        {
            case ADResult::Failed:
                // The flag is cleared before the caller's failure callback runs, so a new show
                // started from that callback keeps the flag it raises.
                PlatformManager::instance()->SetOpenSDKStatus(false);
                ShowNoAdHint();
                LogError(error);
                if (ended)
                {
                    ended(false, error);
                }
                if (failure)
                {
                    failure(error);
                }
                break;
            // A reward leaves the flag set; the AdClosed that follows clears it. Tracking comes
            // before the caller's success and gets error 0.
            case ADResult::EarnedReward:
                if (ended)
                {
                    ended(true, 0);
                }
                if (success)
                {
                    success();
                }
                break;
            case ADResult::AdClosed:
                PlatformManager::instance()->SetOpenSDKStatus(false);
                break;
            case ADResult::AdOpening:
                break;
        }
    };
}

}  // namespace Quillmere::Core
