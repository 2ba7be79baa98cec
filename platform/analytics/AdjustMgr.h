#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Quillmere::Platform
{

/// How the attribution SDK is started.
struct AdjustConfig
{
    std::string appToken;
    std::string environment;  ///< "sandbox" or "production"
    std::string logLevel;     ///< "debug" or "error"
    /// Session callback parameters, in the order added.
    std::vector<std::pair<std::string, std::string>> sessionParameters;
};

/// What the game asks of the Adjust attribution SDK.
class AdjustSdk
{
public:
    virtual ~AdjustSdk() = default;
    virtual void Start(const AdjustConfig& config) = 0;

    /// The SDK in use (never null: without one nothing is started).
    static AdjustSdk& Current();
    static void Use(AdjustSdk* sdk);
};

/// Starts the attribution SDK after every log-in with the analytics identity. Main thread.
class AdjustMgr
{
public:
    AdjustMgr() = delete;

    /// The app token of the attribution service (a deployment value).
    static inline std::string ADJUST_TOKEN = "abcdef012345";

    /// Sandbox with debug logging in a development-testing configuration, else production with errors
    /// only. "ta_distinct_id" is the analytics one-way id of `distinctId` (the device id), so the
    /// attribution joins the analytics user without carrying the guest credential.
    static void Init(const std::string& distinctId, const std::string& accountId);
    static void TrackEvent(const std::string&) {}
    static void TrackPurchaseEvent(const std::string&, const std::string&, const std::string&,
                                   const std::string&)
    {
    }
};

}  // namespace Quillmere::Platform
