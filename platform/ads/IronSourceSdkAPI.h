#pragma once

#include "platform/ads/MediationSdk.h"
#include "platform/core/AdSdk.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Platform
{

/// One advert kind's object: loads, answers readiness, shows and turns the SDK's events into the result
/// callback of the show in progress. The callback is let go after the show's last event (closed or
/// failed), so a late event of the SDK never reaches an advert that is over.
class IronSourceSdkAPI;

class IronSourceAd
{
public:
    explicit IronSourceAd(IronSourceSdkAPI& api) : api_(api) {}
    virtual ~IronSourceAd() = default;
    virtual void Initialize() {}
    virtual void Prepare() = 0;
    virtual void ShowAD(AdCallback callback, const std::string& placement) = 0;
    virtual bool CanShowAd() = 0;
    virtual void LoadReward() = 0;
    /// The SDK's events of this kind.
    virtual void OnEvent(const MediationEvent& event) = 0;
    bool Holding() const { return static_cast<bool>(_dispatchResultEvent); }

protected:
    void Dispatch(std::int32_t result, std::int32_t error);
    /// The last call of a show: the callback goes after it.
    void DispatchLast(std::int32_t result, std::int32_t error);
    IronSourceSdkAPI& api_;
    AdCallback _dispatchResultEvent;
};

/// The rewarded video. A failed load is tried again after a pause that doubles from one second up to
/// a minute, and starts from one second again once a video is ready.
class IronSourceRewardAd final : public IronSourceAd
{
public:
    static constexpr float kFirstRetry = 1.0f;
    static constexpr float kLongestRetry = 60.0f;

    using IronSourceAd::IronSourceAd;
    void Prepare() override { LoadReward(); }
    void ShowAD(AdCallback callback, const std::string& placement) override;
    bool CanShowAd() override;
    void LoadReward() override;
    void OnEvent(const MediationEvent& event) override;
    float NextRetry() const { return retry_; }

private:
    float retry_ = kFirstRetry;
};

class IronSourceInterstitialAd final : public IronSourceAd
{
public:
    using IronSourceAd::IronSourceAd;
    void Prepare() override { LoadReward(); }
    void ShowAD(AdCallback callback, const std::string& placement) override;
    bool CanShowAd() override;
    void LoadReward() override;
    void OnEvent(const MediationEvent& event) override;
};

/// The ad-mediation SDK's wrapper, and the ad service the channels forward to (AdSdk). Main thread.
class IronSourceSdkAPI final : public AdSdk
{
public:
    /// Runs `work` after `seconds` of real time.
    using Scheduler = std::function<void(float seconds, std::function<void()> work)>;

    /// The application's key at the mediation service (a deployment value).
    static inline std::string appKey = "0123abcde";

    /// Not owned; the SDK must outlive this wrapper. Without a scheduler reloads wait on the core's timers.
    explicit IronSourceSdkAPI(MediationSdk& sdk, Scheduler scheduler = {});
    ~IronSourceSdkAPI() override;

    /// Once: the ad objects, the events, the SDK started with appKey.
    void Init() override;
    void Show(std::int32_t adtype, AdCallback callback,
              const std::optional<std::map<std::string, std::string>>& rvParams,
              const std::optional<std::string>& placement) override;
    /// False before Init and for a type other than 0 and 1.
    bool HasAd(std::int32_t adtype) override;
    void OnApplicationPause(bool isPaused) override;

    void ShowRewardedVideo(AdCallback callback, const std::optional<std::string>& placement);
    void ShowInterstitial(AdCallback callback, const std::optional<std::string>& placement);
    /// The ADError of the SDK's error code.
    static std::int32_t GetErrot(std::int32_t sdkErrorCode);

    bool isInit() const { return isInit_; }
    IronSourceRewardAd* rewardAd() const { return rewardAd_.get(); }
    IronSourceInterstitialAd* interstitialAd() const { return interstitialAd_.get(); }

    MediationSdk& Sdk() { return sdk_; }
    void Later(float seconds, std::function<void()> work);

private:
    void AddEvent();
    void OnEvent(const MediationEvent& event);
    void OnInitComplete();

    MediationSdk& sdk_;
    Scheduler scheduler_;
    bool isInit_ = false;
    std::unique_ptr<IronSourceRewardAd> rewardAd_;
    std::unique_ptr<IronSourceInterstitialAd> interstitialAd_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Quillmere::Platform
