/*
 * Runs Firebase start-up as a chain of callbacks: Init asks the current SDK for a dependency
 * check, and the answer records the status, switches collection on if it can, and then calls the
 * caller back. The firebaseInitialized flag set on that path gates SetUserProperty, so player data
 * given earlier is discarded, not kept for later.
 */
#include "platform/analytics/FirebaseMgr.h"

#include "core/log/BDebug.h"

#include "platform/analytics/TrackMgr.h"

#include <array>
#include <atomic>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

class NoFirebase final : public FirebaseSdk
{
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override
    {
        if (done)
        {
            // Answers inside the call, so without an SDK the callback given to FirebaseMgr::Init
            // runs before Init returns.
            done(DependencyStatus::UnavailableOther);
        }
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetSessionTimeoutDuration(std::chrono::seconds) override {}
    void SetSignUpMethod(const std::string&) override {}
    void SetUserId(const std::string&) override {}
};

std::atomic<FirebaseSdk*>& InUse()
{
    static std::atomic<FirebaseSdk*> sdk{nullptr};
    return sdk;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status)
{
    // Indexed by the enum's numeric value, so the order must follow DependencyStatus from 0 to 7.
    static constexpr std::array<std::string_view, 8> kNames{
        "Available",           "UnavailableDisabled",   "UnavailableInvalid",
        "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
        "UnavailableUpdating", "UnavailableOther",
    };
    // A negative status turns into a huge index, so the single upper bound test catches both -1
    // and 8.
    const auto index = static_cast<std::size_t>(status);
    return index < kNames.size() ? kNames[index] : std::string_view("UnavailableOther");
}

FirebaseSdk& FirebaseSdk::Current()
{
    static NoFirebase none;
    FirebaseSdk* sdk = InUse().load();
    return sdk != nullptr ? *sdk : none;
}

void FirebaseSdk::Use(FirebaseSdk* sdk)
{
    InUse() = sdk;
}

void FirebaseMgr::Init(std::function<void()> callback)
{
    // The callback is moved into the lambda because the answer may come after Init has returned.
    FirebaseSdk::Current().CheckAndFixDependencies(
        [callback = std::move(callback)](DependencyStatus status)
        {
            // Stored before the callback runs, so the callback can read the result.
            dependencyStatus = status;
            if (status == DependencyStatus::Available)
            {
                InitializeFirebase();
            }
            else
            {
                BDebug::LogError("Could not resolve all Firebase dependencies: " +
                                 std::string(DependencyStatusName(status)));
            }
            if (callback)
            {
                callback();
            }
        });
}

void FirebaseMgr::InitializeFirebase()
{
    BDebug::Log("Enabling data collection.");
    FirebaseSdk& sdk = FirebaseSdk::Current();
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetSessionTimeoutDuration(std::chrono::minutes(30));
    firebaseInitialized = true;
}

void FirebaseMgr::SetUserProperty(const std::string& userId, const std::string& loginType)
{
    BDebug::Log("Set user properties.");
    // The values are not remembered; the caller has to call again once Init has succeeded.
    if (!firebaseInitialized)
    {
        return;
    }
    FirebaseSdk& sdk = FirebaseSdk::Current();
    sdk.SetSignUpMethod(loginType);
    sdk.SetUserId(Quillmere::Core::TrackMgr::AnonymousId(userId));
}

void FirebaseMgr::Reset()
{
    // Clears only the state held here: the registered SDK stays in place and its collection
    // setting is untouched.
    firebaseInitialized = false;
    dependencyStatus = DependencyStatus::UnavailableOther;
}

}  // namespace Quillmere::Platform
