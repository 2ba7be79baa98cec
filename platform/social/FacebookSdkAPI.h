#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform
{

/// The SDK's access token of the logged-in user.
struct FacebookAccessToken
{
    std::string userId;
    std::string tokenString;  ///< a secret: never logged
};

struct FacebookLoginResult
{
    bool cancelled = false;
    std::string error;
    std::string rawResult;
};

struct FacebookShareResult
{
    bool cancelled = false;
    std::string error;
    std::optional<std::string> postId;
};

/// What the game asks of the Facebook SDK. Answers come on the main thread; a missing result is
/// none.
class FacebookSdk
{
public:
    virtual ~FacebookSdk() = default;
    virtual void Init(std::function<void()> onInitialized, std::function<void(bool isGameShown)> onHide) = 0;
    virtual std::string AppId() = 0;
    virtual std::string GraphApiVersion() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual bool IsInitialized() = 0;
    virtual void LogInWithReadPermissions(
        const std::vector<std::string>& permissions,
        std::function<void(const std::optional<FacebookLoginResult>&)> done) = 0;
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() = 0;
    virtual void LogOut() = 0;
    virtual void ShareLink(const std::string& link, const std::string& title, const std::string& description,
                           const std::string& photo,
                           std::function<void(const std::optional<FacebookShareResult>&)> done) = 0;
    virtual void GraphGet(const std::string& query, std::function<void(const std::string& raw)> done) = 0;
    /// An app request with only a message.
    virtual void AppRequest(const std::string& message, std::function<void(const std::string& raw)> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogPurchase(float amount, const std::string& currency,
                             const std::map<std::string, std::string>& parameters) = 0;

    /// The SDK in use (never null: without one it never initialises and every log-in fails).
    static FacebookSdk& Current();
    static void Use(FacebookSdk* sdk);
};

/// The game's wrapper of the Facebook SDK: plain callbacks and plain values; an absent callback is not
/// called. Main thread.
class FacebookSdkAPI
{
public:
    using OnFBInitSucced = std::function<void()>;
    using OnFBLoginSucced = std::function<void(const FacebookAccessToken&)>;
    using OnFBLoginFaild = std::function<void(bool cancelled, const std::string& error)>;
    using OnFBShareLinkSucced = std::function<void(const std::string& postId)>;
    using OnFBShareLinkFaild = std::function<void(bool cancelled, const std::string& error)>;
    using OnGotFBMyInfo = std::function<void(const std::string& raw)>;
    using OnGotFBFriendInGame = std::function<void(const std::string& raw)>;
    using OnFBInvitedSucceed = std::function<void(const std::string& raw)>;

    static constexpr std::string_view FBLog = "MyFbLog:";

    FacebookSdkAPI() = delete;

    static void Init(OnFBInitSucced succeed);
    /// Read permissions "public_profile" and "email". A missing result fails with "null response"
    /// (not cancelled), so the caller is never left waiting.
    static void FBLogin(OnFBLoginSucced succeed, OnFBLoginFaild failed);
    static void FBLoginOut();
    static void FBShareLink(const std::string& link, const std::string& title, const std::string& description,
                            const std::string& picture, OnFBShareLinkSucced succeed,
                            OnFBShareLinkFaild failed);
    /// Nothing, not even a callback, while nobody is logged in.
    static void GetMyInfo(OnGotFBMyInfo got);
    static void GetFBFriendInGame(OnGotFBFriendInGame got);
    static void FBInvite(const std::string& message, OnFBInvitedSucceed succeed);
    /// The invited ids: the text form of the member "to", split at each ','; empty for a text that
    /// is not such an object.
    static std::vector<std::string> InviteInfoToArry(const std::string& result);
};

}  // namespace Quillmere::Platform
