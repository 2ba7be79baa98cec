#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Quillmere::Platform
{

/// An event of the ad-mediation SDK.
struct MediationEvent
{
    enum class Kind
    {
        InitComplete,
        Impression,
        Segment,
        Consent,
        RewardedReady,
        RewardedAvailable,
        RewardedUnavailable,
        RewardedOpened,
        RewardedRewarded,
        RewardedClosed,
        RewardedClicked,
        RewardedShowFailed,
        RewardedLoadFailed,
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialOpened,
        InterstitialClosed,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClicked,
    };
    Kind kind = Kind::InitComplete;
    /// The SDK's error code of a failure.
    std::int32_t errorCode = 0;
    /// The failure's description, the reward's or segment's name, the impression's data.
    std::string text;
    std::int32_t amount = 0;
};

/// What the game asks of the ad-mediation SDK; its events come to the one listener, on the main thread.
class MediationSdk
{
public:
    using Listener = std::function<void(const MediationEvent&)>;

    virtual ~MediationSdk() = default;
    virtual void SetListener(Listener listener) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual std::string AdvertiserId() = 0;
    virtual void SetNetworkStateTracking(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    /// None: the default placement.
    virtual void ShowRewardedVideo(const std::optional<std::string>& placement) = 0;
    virtual void ClearRewardedVideoServerParameters() = 0;
    virtual void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::optional<std::string>& placement) = 0;
};

}  // namespace Quillmere::Platform
