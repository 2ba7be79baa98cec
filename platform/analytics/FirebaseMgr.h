#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Platform
{

/// The Firebase SDK's dependency check result.
enum class DependencyStatus : std::int32_t
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view DependencyStatusName(DependencyStatus status);

/// What the game asks of the Firebase Analytics SDK. Answers come on the main thread.
class FirebaseSdk
{
public:
    virtual ~FirebaseSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
    /// The predefined sign-up-method user property.
    virtual void SetSignUpMethod(const std::string& method) = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    /// The SDK in use (never null: without one the check answers UnavailableOther).
    static FirebaseSdk& Current();
    static void Use(FirebaseSdk* sdk);
};

/// Starts Firebase Analytics during the store channels' start-up and tells it the logged-in player.
/// Main thread.
class FirebaseMgr
{
public:
    FirebaseMgr() = delete;

    static inline bool firebaseInitialized = false;
    static inline DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    /// Checks the dependencies, switches collection on when they are available, then calls `callback`
    /// either way.
    static void Init(std::function<void()> callback);
    static void InitializeFirebase();
    /// Only once collection is on: the sign-up method, then the user id. The user id goes out as the
    /// analytics one-way id of the account token, never the token itself.
    static void SetUserProperty(const std::string& userId, const std::string& loginType);
    static void Reset();
};

}  // namespace Quillmere::Platform
