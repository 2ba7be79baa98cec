/*
 * Wraps the mediation SDK: one object per advert kind loads and shows adverts, and a single
 * listener feeds them the SDK's events. Init creates both objects, installs the listener and
 * starts the SDK; the first loads wait for the InitComplete event. A show stores the caller's
 * callback, later events report through it, and the closing or failing event releases it.
 * Availability changes are also published on the game's event bus. Delayed reloads are tied to the
 * wrapper's lifetime.
 */
#include "platform/ads/IronSourceSdkAPI.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/UtilTimer.h"

#include <algorithm>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

using Kind = MediationEvent::Kind;
constexpr std::string_view kRewardAvailability = "AD_REWARD_VIDEO_AVAILABILITY";
constexpr std::string_view kInterstitialAvailability = "AD_INTERSTITIAL_AVAILABILITY";

constexpr std::int32_t Result(ADResult r)
{
    return static_cast<std::int32_t>(r);
}

// The ad objects take a plain string, so an empty one stands for "no placement" and becomes
// nullopt for the SDK.
std::optional<std::string> PlacementOrDefault(const std::string& placement)
{
    return placement.empty() ? std::nullopt : std::optional<std::string>(placement);
}

std::string Failure(const MediationEvent& event)
{
    return "code " + std::to_string(event.errorCode) + ", " + event.text;
}

}  // namespace

// For results that are not the last of a show: the callback stays stored, so a reward can be
// followed by a close.
void IronSourceAd::Dispatch(std::int32_t result, std::int32_t error)
{
    if (_dispatchResultEvent)
    {
        // A copy: the callback may start the next show.
        const AdCallback callback = _dispatchResultEvent;
        callback(result, error);
    }
}

void IronSourceAd::DispatchLast(std::int32_t result, std::int32_t error)
{
    // The member is emptied before the call. If the callback starts the next show, that show's
    // callback is stored during the call and would be lost if the member were cleared afterwards.
    AdCallback callback = std::move(_dispatchResultEvent);
    // A moved-from std::function has an unspecified value, so Holding() needs this explicit reset.
    _dispatchResultEvent = nullptr;
    if (callback)
    {
        callback(result, error);
    }
}

void IronSourceRewardAd::ShowAD(AdCallback callback, const std::string& placement)
{
    // Drops a callback left by an earlier show, so events from here on cannot answer the wrong
    // caller.
    _dispatchResultEvent = nullptr;
    if (!CanShowAd())
    {
        if (callback)
        {
            callback(Result(ADResult::Failed), static_cast<std::int32_t>(ADError::NoAdsToShow));
        }
        return;
    }
    // Stored before the SDK is called, so an event raised from inside the show call already finds
    // it.
    _dispatchResultEvent = std::move(callback);
    api_.Sdk().ShowRewardedVideo(PlacementOrDefault(placement));
}

bool IronSourceRewardAd::CanShowAd()
{
    return api_.Sdk().IsRewardedVideoAvailable();
}

void IronSourceRewardAd::LoadReward()
{
    api_.Sdk().LoadRewardedVideo();
}

void IronSourceRewardAd::OnEvent(const MediationEvent& event)
{
    switch (event.kind)
    {
        case Kind::RewardedReady:
            retry_ = kFirstRetry;
            BDebug::Log("RewardedVideo ready");
            break;
        // Like a ready event, this resets the pause, so the next run of failures starts from one
        // second again.
        case Kind::RewardedAvailable:
            retry_ = kFirstRetry;
            BDebug::Log("RewardedVideo available");
            Quillmere::Core::EventsManager::Publish(true, kRewardAvailability);
            break;
        case Kind::RewardedUnavailable:
            BDebug::Log("RewardedVideo unavailable");
            Quillmere::Core::EventsManager::Publish(false, kRewardAvailability);
            break;
        case Kind::RewardedOpened:
            BDebug::Log("RewardedVideo opened");
            Dispatch(Result(ADResult::AdOpening), 0);
            break;
        case Kind::RewardedRewarded:
            BDebug::Log("RewardedVideo rewarded " + event.text + " " + std::to_string(event.amount));
            Dispatch(Result(ADResult::EarnedReward), 0);
            break;
        // The used video is over, so the next one is requested straight away, after the caller has
        // been told.
        case Kind::RewardedClosed:
            BDebug::Log("RewardedVideo closed");
            DispatchLast(Result(ADResult::AdClosed), 0);
            LoadReward();
            break;
        case Kind::RewardedClicked:
            BDebug::Log("RewardedVideo clicked " + event.text);
            break;
        case Kind::RewardedShowFailed:
            BDebug::Log("RewardedVideo show failed " + Failure(event));
            DispatchLast(Result(ADResult::Failed), IronSourceSdkAPI::GetErrot(event.errorCode));
            LoadReward();
            break;
        case Kind::RewardedLoadFailed:
        {
            // A failing network must not be asked again at once, forever.
            BDebug::Log("RewardedVideo load failed " + Failure(event) + ", again in " +
                        std::to_string(retry_) + " s");
            // The current pause is used before it is doubled: repeated failures wait 1, 2, 4, 8,
            // 16 and 32 seconds, then 60, because 64 is cut to kLongestRetry.
            const float wait = retry_;
            retry_ = std::min(retry_ * 2.0f, kLongestRetry);
            // Capturing `this` relies on Later dropping the work once the wrapper, which owns this
            // object, is gone.
            api_.Later(wait, [this] { LoadReward(); });
            break;
        }
        default:
            break;
    }
}

void IronSourceInterstitialAd::ShowAD(AdCallback callback, const std::string& placement)
{
    _dispatchResultEvent = nullptr;
    if (!CanShowAd())
    {
        if (callback)
        {
            callback(Result(ADResult::Failed), static_cast<std::int32_t>(ADError::NoAdsToShow));
        }
        // Failed interstitial loads and shows set no timer, so a refused show is what asks for
        // another load.
        LoadReward();
        return;
    }
    _dispatchResultEvent = std::move(callback);
    api_.Sdk().ShowInterstitial(PlacementOrDefault(placement));
}

bool IronSourceInterstitialAd::CanShowAd()
{
    return api_.Sdk().IsInterstitialReady();
}

void IronSourceInterstitialAd::LoadReward()
{
    api_.Sdk().LoadInterstitial();
}

void IronSourceInterstitialAd::OnEvent(const MediationEvent& event)
{
    switch (event.kind)
    {
        case Kind::InterstitialReady:
            BDebug::Log("Interstitial ready");
            Quillmere::Core::EventsManager::Publish(true, kInterstitialAvailability);
            break;
        case Kind::InterstitialLoadFailed:
            BDebug::Log("Interstitial load failed " + Failure(event));
            // Reaches a caller only if a show still holds its callback; with none stored,
            // DispatchLast does nothing.
            DispatchLast(Result(ADResult::Failed), IronSourceSdkAPI::GetErrot(event.errorCode));
            Quillmere::Core::EventsManager::Publish(false, kInterstitialAvailability);
            break;
        case Kind::InterstitialOpened:
            BDebug::Log("Interstitial opened");
            Dispatch(Result(ADResult::AdOpening), 0);
            break;
        case Kind::InterstitialClosed:
            BDebug::Log("Interstitial closed");
            LoadReward();
            DispatchLast(Result(ADResult::AdClosed), 0);
            break;
        case Kind::InterstitialShowSucceeded:
            BDebug::Log("Interstitial shown");
            // An interstitial has no reward, so a successful show is reported as EarnedReward, the
            // result that ADManager's Answer turns into the caller's success.
            Dispatch(Result(ADResult::EarnedReward), 0);
            break;
        case Kind::InterstitialShowFailed:
            BDebug::Log("Interstitial show failed " + Failure(event));
            DispatchLast(Result(ADResult::Failed), IronSourceSdkAPI::GetErrot(event.errorCode));
            break;
        case Kind::InterstitialClicked:
            BDebug::Log("Interstitial clicked");
            break;
        default:
            break;
    }
}

IronSourceSdkAPI::IronSourceSdkAPI(MediationSdk& sdk, Scheduler scheduler)
    : sdk_(sdk), scheduler_(std::move(scheduler))
{
}

IronSourceSdkAPI::~IronSourceSdkAPI()
{
    // The listener captures `this`, and the SDK outlives the wrapper, so it has to be removed
    // here.
    sdk_.SetListener(nullptr);
}

void IronSourceSdkAPI::Later(float seconds, std::function<void()> work)
{
    // The wrapper may be gone when the time comes.
    work = [alive = std::weak_ptr<int>(life_), work = std::move(work)]
    {
        // The weak pointer expires with life_, so work that comes due after destruction is skipped
        // instead of touching freed ad objects.
        if (alive.lock())
        {
            work();
        }
    };
    // Both routes receive the guarded work, so the lifetime check holds for a supplied scheduler
    // and for the core's timers.
    if (scheduler_)
    {
        scheduler_(seconds, std::move(work));
        return;
    }
    Util::SetTimeout(Quillmere::Core::Action::From(this, [work = std::move(work)] { work(); }), seconds);
}

void IronSourceSdkAPI::Init()
{
    if (isInit_)
    {
        return;
    }
    // HasAd and Show use this flag as their guard, and HasAd then dereferences the ad objects
    // without a null check, so both objects must exist by the time Init returns.
    isInit_ = true;
    // The advertising id identifies the device: the log only says whether there is one.
    BDebug::Log(std::string("IronSource advertiser id: ") +
                (sdk_.AdvertiserId().empty() ? "none" : "present"));
    if (!rewardAd_)
    {
        rewardAd_ = std::make_unique<IronSourceRewardAd>(*this);
        rewardAd_->Initialize();
    }
    if (!interstitialAd_)
    {
        interstitialAd_ = std::make_unique<IronSourceInterstitialAd>(*this);
        interstitialAd_->Initialize();
    }
    // Installed after the ad objects exist, because OnEvent dereferences them, and before the SDK
    // starts, so that InitComplete is not missed.
    AddEvent();
    sdk_.Init(appKey);
}

void IronSourceSdkAPI::AddEvent()
{
    sdk_.SetListener([this](const MediationEvent& event) { OnEvent(event); });
}

void IronSourceSdkAPI::OnEvent(const MediationEvent& event)
{
    switch (event.kind)
    {
        case Kind::InitComplete:
            OnInitComplete();
            return;
        case Kind::Impression:
            BDebug::Log("IronSource impression " + event.text);
            return;
        case Kind::Segment:
            BDebug::Log("IronSource segment " + event.text);
            return;
        case Kind::Consent:
            BDebug::Log("IronSource consent view " + event.text);
            return;
        default:
            break;
    }
    // Routing depends on the order of the enum: once the general kinds above are handled, kinds
    // from InterstitialReady upward go to the interstitial and lower ones to the rewarded video. A
    // new kind must be placed to match.
    if (event.kind >= Kind::InterstitialReady)
    {
        interstitialAd_->OnEvent(event);
    }
    else
    {
        rewardAd_->OnEvent(event);
    }
}

void IronSourceSdkAPI::OnInitComplete()
{
    BDebug::Log("I got OnInitComplete Event");
    sdk_.SetNetworkStateTracking(true);
    sdk_.ValidateIntegration();
    // The first load of each kind is requested here, once the SDK has reported that it is
    // initialised.
    rewardAd_->Prepare();
    interstitialAd_->Prepare();
}

void IronSourceSdkAPI::OnApplicationPause(bool isPaused)
{
    sdk_.OnApplicationPause(isPaused);
}

bool IronSourceSdkAPI::HasAd(std::int32_t adtype)
{
    if (!isInit_)
    {
        return false;
    }
    if (adtype == 1)
    {
        return interstitialAd_->CanShowAd();
    }
    if (adtype == 0)
    {
        return rewardAd_->CanShowAd();
    }
    return false;
}

void IronSourceSdkAPI::Show(std::int32_t adtype, AdCallback callback,
                            const std::optional<std::map<std::string, std::string>>& rvParams,
                            const std::optional<std::string>& placement)
{
    if (!isInit_)
    {
        if (callback)
        {
            callback(Result(ADResult::Failed), static_cast<std::int32_t>(ADError::InitializeFail));
        }
        return;
    }
    if (adtype == 1)
    {
        ShowInterstitial(std::move(callback), placement);
    }
    else if (adtype == 0)
    {
        // Server parameters are replaced as a set, old ones cleared first, and this has to happen
        // before the video is shown.
        if (rvParams)
        {
            sdk_.ClearRewardedVideoServerParameters();
            sdk_.SetRewardedVideoServerParameters(*rvParams);
        }
        ShowRewardedVideo(std::move(callback), placement);
    }
}

void IronSourceSdkAPI::ShowRewardedVideo(AdCallback callback, const std::optional<std::string>& placement)
{
    // This method is public and can be called without going through Show, so it makes its own
    // check for a wrapper that has not been initialised.
    if (!rewardAd_)
    {
        if (callback)
        {
            callback(Result(ADResult::Failed), static_cast<std::int32_t>(ADError::InitializeFail));
        }
        return;
    }
    rewardAd_->ShowAD(std::move(callback), placement.value_or(""));
}

void IronSourceSdkAPI::ShowInterstitial(AdCallback callback, const std::optional<std::string>& placement)
{
    if (!interstitialAd_)
    {
        if (callback)
        {
            callback(Result(ADResult::Failed), static_cast<std::int32_t>(ADError::InitializeFail));
        }
        return;
    }
    interstitialAd_->ShowAD(std::move(callback), placement.value_or(""));
}

// Several SDK codes may share one ADError: 510 and 520 both give NoInternetConnection, 524 and 526
// both give ReachedLimit. A code without a case keeps the initial value, Other.
std::int32_t IronSourceSdkAPI::GetErrot(std::int32_t sdkErrorCode)
{
    ADError error = ADError::Other;
    switch (sdkErrorCode)
    {
        case 508:
            error = ADError::InitializeFail;
            break;
        case 509:
            error = ADError::NoAdsToShow;
            break;
        case 510:
        case 520:
            error = ADError::NoInternetConnection;
            break;
        case 1055:
            error = ADError::InternetTimeOut;
            break;
        case 524:
        case 526:
            error = ADError::ReachedLimit;
            break;
        case 1022:
        case 1056:
            error = ADError::AnotherShowing;
            break;
        default:
            break;
    }
    return static_cast<std::int32_t>(error);
}

}  // namespace Quillmere::Platform
