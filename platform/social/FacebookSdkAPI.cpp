/*
 * Routes the game's Facebook requests to whichever FacebookSdk is installed and turns its raw
 * answers into plain success and failure callbacks. The static FacebookSdkAPI methods fetch the
 * SDK through FacebookSdk::Current(), which reads one shared pointer that FacebookSdk::Use() sets.
 * While that pointer is null, a built-in do-nothing implementation answers, so the wrapper needs
 * no null checks. Log-in, share and invitation callbacks are moved into the lambda handed to the
 * SDK and run when it reports back. The two profile queries first check that someone is logged in.
 */
#include "platform/social/FacebookSdkAPI.h"

#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include <atomic>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

// Null object used while no SDK is installed. Log-in and share answer at once, inside the call,
// with a result that is not cancelled but carries an error, so the wrapper takes its ordinary
// failure path.
class NoFacebook final : public FacebookSdk
{
public:
    void Init(std::function<void()> onInitialized, std::function<void(bool)>) override
    {
        // No SDK: the start "completes" without an initialised SDK.
        if (onInitialized)
        {
            onInitialized();
        }
    }
    std::string AppId() override { return {}; }
    std::string GraphApiVersion() override { return {}; }
    bool IsLoggedIn() override { return false; }
    bool IsInitialized() override { return false; }
    void LogInWithReadPermissions(
        const std::vector<std::string>&,
        std::function<void(const std::optional<FacebookLoginResult>&)> done) override
    {
        if (done)
        {
            done(FacebookLoginResult{false, "Facebook is not available", {}});
        }
    }
    std::optional<FacebookAccessToken> CurrentAccessToken() override { return std::nullopt; }
    void LogOut() override {}
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const std::optional<FacebookShareResult>&)> done) override
    {
        if (done)
        {
            done(FacebookShareResult{false, "Facebook is not available", std::nullopt});
        }
    }
    // Graph and invitation requests drop their callback unanswered. GetMyInfo and
    // GetFBFriendInGame don't get this far, since IsLoggedIn() is false here, but FBInvite does
    // and then hears nothing.
    void GraphGet(const std::string&, std::function<void(const std::string&)>) override {}
    void AppRequest(const std::string&, std::function<void(const std::string&)>) override {}
    void ActivateApp() override {}
    void LogPurchase(float, const std::string&, const std::map<std::string, std::string>&) override {}
};

// The one slot shared by Use() and Current(). Being a function-local static, it is constructed on
// first use, so Use() may be called even during static initialisation.
std::atomic<FacebookSdk*>& InUse()
{
    static std::atomic<FacebookSdk*> sdk{nullptr};
    return sdk;
}

void Log(const std::string& text)
{
    BDebug::Log(std::string(FacebookSdkAPI::FBLog) + text);
}

const char* Flag(bool value)
{
    return value ? "True" : "False";
}

}  // namespace

FacebookSdk& FacebookSdk::Current()
{
    static NoFacebook none;
    // Read once into a local, so the null test and the dereference see the same pointer even if
    // Use() changes the slot in between.
    FacebookSdk* sdk = InUse().load();
    return sdk != nullptr ? *sdk : none;
}

// Keeps the bare pointer without taking ownership: the object must stay alive until another one,
// or null, is installed. Null brings back the do-nothing SDK.
void FacebookSdk::Use(FacebookSdk* sdk)
{
    InUse() = sdk;
}

void FacebookSdkAPI::Init(OnFBInitSucced succeed)
{
    FacebookSdk& sdk = FacebookSdk::Current();
    sdk.Init(
        [succeed = std::move(succeed)]
        {
            // Looked up again when the callback runs, so the logged state belongs to the SDK in
            // use at that moment. With none installed, both flags read False and succeed still
            // runs.
            FacebookSdk& fb = FacebookSdk::Current();
            BDebug::Log(std::string(FBLog) + " OnInitCompleteCalled AppId: " + fb.AppId() +
                        ", GraphApiVersion: " + fb.GraphApiVersion() + ", IsLoggedIn='" +
                        Flag(fb.IsLoggedIn()) + "' IsInitialized='" + Flag(fb.IsInitialized()) + "'");
            if (succeed)
            {
                succeed();
            }
        },
        [](bool isGameShown) { Log(Flag(isGameShown)); });
}

void FacebookSdkAPI::FBLogin(OnFBLoginSucced succeed, OnFBLoginFaild failed)
{
    FacebookSdk::Current().LogInWithReadPermissions(
        {"public_profile", "email"},
        [succeed = std::move(succeed),
         failed = std::move(failed)](const std::optional<FacebookLoginResult>& result)
        {
            FacebookSdk& fb = FacebookSdk::Current();
            if (!result)
            {
                Log("Null Response\n");
                if (failed)
                {
                    failed(false, "null response");
                }
                return;
            }
            const auto token = fb.CurrentAccessToken();
            // Success is judged by the SDK's own state, not by the result's fields: it takes both
            // a logged-in user and a token. Without an SDK, failed receives false and "Facebook is
            // not available".
            if (fb.IsLoggedIn() && token)
            {
                Log("FBLoginSucceed");
                if (succeed)
                {
                    succeed(*token);
                }
                return;
            }
            // The raw result can hold the access token: only the error is logged.
            Log("FBLoginFaild+" + result->error);
            if (failed)
            {
                failed(result->cancelled, result->error);
            }
        });
}

void FacebookSdkAPI::FBLoginOut()
{
    FacebookSdk::Current().LogOut();
}

void FacebookSdkAPI::FBShareLink(const std::string& link, const std::string& title,
                                 const std::string& description, const std::string& picture,
                                 OnFBShareLinkSucced succeed, OnFBShareLinkFaild failed)
{
    FacebookSdk::Current().ShareLink(
        link, title, description, picture,
        [succeed = std::move(succeed),
         failed = std::move(failed)](const std::optional<FacebookShareResult>& result)
        {
            // A share succeeds only with a result that is neither cancelled nor carrying an error
            // text. The same test guards the dereferences of result further down.
            if (!result || result->cancelled || !result->error.empty())
            {
                Log("ShareLink Faild");
                if (failed)
                {
                    failed(result ? result->cancelled : false, result ? result->error : "null response");
                }
                return;
            }
            Log("ShareLink success!");
            if (succeed)
            {
                // The post id is optional even on success; the caller then gets an empty string.
                succeed(result->postId.value_or(""));
            }
        });
}

void FacebookSdkAPI::GetMyInfo(OnGotFBMyInfo got)
{
    FacebookSdk& fb = FacebookSdk::Current();
    if (!fb.IsLoggedIn())
    {
        Log("FBNotLogin");
        return;
    }
    fb.GraphGet("/me",
                [got = std::move(got)](const std::string& raw)
                {
                    Log(raw);
                    if (got)
                    {
                        got(raw);
                    }
                });
}

void FacebookSdkAPI::GetFBFriendInGame(OnGotFBFriendInGame got)
{
    BDebug::Log("GetFBFriendInGame");
    FacebookSdk& fb = FacebookSdk::Current();
    if (!fb.IsLoggedIn())
    {
        Log("FBNotLogin");
        return;
    }
    fb.GraphGet("me/friends?fields=id,name,picture",
                [got = std::move(got)](const std::string& raw)
                {
                    Log(raw);
                    if (got)
                    {
                        got(raw);
                    }
                });
}

void FacebookSdkAPI::FBInvite(const std::string& message, OnFBInvitedSucceed succeed)
{
    FacebookSdk::Current().AppRequest(message,
                                      [succeed = std::move(succeed)](const std::string& raw)
                                      {
                                          Log(raw);
                                          if (succeed)
                                          {
                                              succeed(raw);
                                              InviteInfoToArry(raw);
                                          }
                                      });
}

// Parses the answer, takes "to" as text and cuts it at the commas. For {"to":"12,34"} the first
// pass finds the comma at 2, stores "12" and moves start to 3; the second finds none, stores "34"
// and ends.
std::vector<std::string> FacebookSdkAPI::InviteInfoToArry(const std::string& result)
{
    dm::engine::text::JsonError failure;
    const auto json = dm::engine::text::ParseJson(result, failure);
    // These tests must precede the lookup of "to" below, which relies on a parsed object that
    // holds the key.
    if (!json || !json->is_object() || !json->contains("to"))
    {
        BDebug::LogWarning(std::string(FBLog) + "an invitation result without \"to\"");
        return {};
    }
    const auto& to = (*json)["to"];
    // A string is taken without its quotes; dump() would add them and they would end up in the
    // ids. A plain number such as 12 becomes "12".
    const std::string text = to.is_string() ? to.get<std::string>() : to.dump();
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', start);
        // Stores a piece before testing for the end, so ids holds at least one entry and front()
        // below is valid. Empty pieces are kept: "" gives one empty id, and "12," gives "12" and
        // an empty one.
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
            break;
        }
        start = comma + 1;
    }
    Log(ids.front());
    return ids;
}

}  // namespace Quillmere::Platform
