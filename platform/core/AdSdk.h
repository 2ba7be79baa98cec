#pragma once

#include "platform/core/IChannelExtCore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Quillmere::Platform
{

/// The advert results and errors a show reports.
enum class ADResult : std::int32_t
{
    Failed = 0,
    AdOpening = 1,
    EarnedReward = 2,
    AdClosed = 3,
};
enum class ADError : std::int32_t
{
    None = 0,
    InitializeFail = 1,
    NoAdsToShow = 2,
    NoInternetConnection = 3,
    InternetTimeOut = 4,
    ReachedLimit = 5,
    AnotherShowing = 6,
    Loading = 7,
    Other = 1000,
};

/// The ad-mediation service the channels forward adverts to. Main thread.
class AdSdk
{
public:
    virtual ~AdSdk() = default;
    virtual void Init() = 0;
    virtual void Show(std::int32_t adtype, AdCallback callback,
                      const std::optional<std::map<std::string, std::string>>& rvParams,
                      const std::optional<std::string>& placement) = 0;
    virtual bool HasAd(std::int32_t adtype) = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;

    /// The service in use (never null: without one, adverts are never ready).
    static AdSdk& Current();
    /// Not owned; null goes back to no adverts.
    static void Use(AdSdk* sdk);
};

/// No ad network: nothing is ever ready, and a show fails at once with "no ads to show".
class NoAdSdk final : public AdSdk
{
public:
    void Init() override {}
    void Show(std::int32_t, AdCallback callback, const std::optional<std::map<std::string, std::string>>&,
              const std::optional<std::string>&) override
    {
        if (callback)
        {
            callback(static_cast<std::int32_t>(ADResult::Failed),
                     static_cast<std::int32_t>(ADError::NoAdsToShow));
        }
    }
    bool HasAd(std::int32_t) override { return false; }
    void OnApplicationPause(bool) override {}
};

}  // namespace Quillmere::Platform
