/*
 * Drives FacebookSdkAPI through a scripted SDK that answers within the call, so each test can
 * check results on the next line. The log-in test changes the scripted answer and the logged-in
 * flag together, then looks at the callbacks and the captured log. The graph test relies on the
 * same flag to decide whether a query goes out. Parsing of invite replies needs no SDK and is
 * tested without the fixture.
 */
#include "platform/social/FacebookSdkAPI.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Platform
{
namespace
{

// The social SDK answering each log-in with the result it is given.
class ScriptedFacebook final : public FacebookSdk
{
public:
    // An empty optional plays an SDK that calls back without any result, which is a different case
    // from a cancelled or refused log-in.
    std::optional<FacebookLoginResult> answer;
    // Drives both IsLoggedIn and CurrentAccessToken, so the two cannot disagree within a test.
    bool loggedIn = false;
    std::vector<std::string> permissions;
    std::vector<std::string> queries;

    void Init(std::function<void()> onInitialized, std::function<void(bool)>) override { onInitialized(); }
    std::string AppId() override { return "app"; }
    std::string GraphApiVersion() override { return "v1"; }
    bool IsLoggedIn() override { return loggedIn; }
    bool IsInitialized() override { return true; }
    void LogInWithReadPermissions(
        const std::vector<std::string>& p,
        std::function<void(const std::optional<FacebookLoginResult>&)> done) override
    {
        permissions = p;
        done(answer);
    }
    std::optional<FacebookAccessToken> CurrentAccessToken() override
    {
        return loggedIn ? std::optional<FacebookAccessToken>({"u42", "EAAB-SECRET"}) : std::nullopt;
    }
    void LogOut() override { loggedIn = false; }
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const std::optional<FacebookShareResult>&)>) override
    {
    }
    void GraphGet(const std::string& query, std::function<void(const std::string&)> done) override
    {
        queries.push_back(query);
        done("{}");
    }
    void AppRequest(const std::string&, std::function<void(const std::string&)>) override {}
    void ActivateApp() override {}
    void LogPurchase(float, const std::string&, const std::map<std::string, std::string>&) override {}
};

class FacebookLogin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        FacebookSdk::Use(&fb);
    }
    // The SDK pointer refers to a member of this fixture, so it is cleared before the member is
    // destroyed.
    void TearDown() override { FacebookSdk::Use(nullptr); }

    dm::tests::LogCapture logs;
    ScriptedFacebook fb;
};

// Each case carries the token text in its raw result, where there is one, so logging that raw text
// would fail the search at the end. The user id "u42" is not in the raw result; it comes from
// CurrentAccessToken.
TEST_F(FacebookLogin, EveryAnswerReachesExactlyOneCallbackAndTheTokenNeverTheLog)
{
    const struct
    {
        const char* name;
        std::optional<FacebookLoginResult> answer;
        bool loggedIn;
        std::string outcome;
    } cases[] = {
        {"logged in", FacebookLoginResult{false, "", R"({"access_token":"EAAB-SECRET"})"}, true, "ok u42"},
        {"cancelled", FacebookLoginResult{true, "", R"({"access_token":"EAAB-SECRET"})"}, false,
         "failed true "},
        {"refused", FacebookLoginResult{false, "denied", R"({"access_token":"EAAB-SECRET"})"}, false,
         "failed false denied"},
        {"no result at all", std::nullopt, false, "failed false null response"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fb.answer = c.answer;
        // Set before FBLogin, because the scripted SDK answers during that call.
        fb.loggedIn = c.loggedIn;
        // Both callbacks write to one list, so comparing it with a single entry catches a missing
        // answer as well as a second one. A cancelled log-in with no error text gives "failed true
        // ", with the space at the end.
        std::vector<std::string> outcomes;
        FacebookSdkAPI::FBLogin(
            [&](const FacebookAccessToken& t) { outcomes.push_back("ok " + t.userId); },
            [&](bool cancelled, const std::string& error)
            { outcomes.push_back(std::string("failed ") + (cancelled ? "true " : "false ") + error); });
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome});
        EXPECT_EQ(fb.permissions, (std::vector<std::string>{"public_profile", "email"}));
    }
    for (const auto& entry : logs.Entries())
    {
        EXPECT_EQ(entry.text.find("EAAB-SECRET"), std::string::npos) << entry.text;
    }
}

// While logged out, GetMyInfo neither calls back nor sends a query: the first call leaves answers
// at 0 and adds nothing to the two queries expected at the end.
TEST_F(FacebookLogin, TheGraphIsAskedOnlyWhileSomeoneIsLoggedIn)
{
    int answers = 0;
    FacebookSdkAPI::GetMyInfo([&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 0);
    fb.loggedIn = true;
    FacebookSdkAPI::GetMyInfo([&](const std::string&) { ++answers; });
    FacebookSdkAPI::GetFBFriendInGame([&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(fb.queries, (std::vector<std::string>{"/me", "me/friends?fields=id,name,picture"}));
}

// Ids keep their order in the text, so "1,2,3" gives three entries. An object without "to", an
// array that merely contains "to" and text that is not JSON each give an empty list instead of an
// exception.
TEST(FacebookInvite, ReadsTheInvitedIdsAndNothingFromAnotherText)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"to":"1,2,3"})", {"1", "2", "3"}},
        {R"({"to":"7"})", {"7"}},
        {R"({"request":"9"})", {}},
        {R"(["to"])", {}},
        {"not json", {}},
    };
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    for (const auto& [text, ids] : cases)
    {
        EXPECT_EQ(FacebookSdkAPI::InviteInfoToArry(text), ids) << text;
    }
}

}  // namespace
}  // namespace Quillmere::Platform
