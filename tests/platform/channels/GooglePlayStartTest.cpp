#include "core/events/EventDefine.h"

#include "platform/analytics/FirebaseMgr.h"
#include "platform/channels/StoreChannels.h"
#include "platform/social/FacebookSdkAPI.h"

#include "tests/platform/channels/PaymentFixture.h"
#include "tests/platform/core/PlatformFakes.h"

#include <any>
#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

using Quillmere::Define::EventDefine;

class ScriptedSignIn final : public GamesSignIn
{
public:
    bool succeed = true;
    int activations = 0;
    void Activate(bool) override { ++activations; }
    void Authenticate(std::function<void(bool, const std::string&, const std::string&)> done) override
    {
        done(succeed, succeed ? "g-player-SECRET" : "", succeed ? "Kit" : "");
    }
};

// The social SDK: it initialises or not, and logs in or not.
class ScriptedSocial final : public FacebookSdk
{
public:
    bool initialises = true;
    bool initialised = false;
    void Init(std::function<void()> onInitialized, std::function<void(bool)>) override
    {
        initialised = initialises;
        onInitialized();
    }
    std::string AppId() override { return "app"; }
    std::string GraphApiVersion() override { return "v1"; }
    bool IsLoggedIn() override { return false; }
    bool IsInitialized() override { return initialised; }
    void LogInWithReadPermissions(
        const std::vector<std::string>&,
        std::function<void(const std::optional<FacebookLoginResult>&)> done) override
    {
        done(std::nullopt);
    }
    std::optional<FacebookAccessToken> CurrentAccessToken() override { return std::nullopt; }
    void LogOut() override {}
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const std::optional<FacebookShareResult>&)>) override
    {
    }
    void GraphGet(const std::string&, std::function<void(const std::string&)>) override {}
    void AppRequest(const std::string&, std::function<void(const std::string&)>) override {}
    void ActivateApp() override {}
    void LogPurchase(float, const std::string&, const std::map<std::string, std::string>&) override {}
};

class GooglePlayStart : public PaymentFixture
{
protected:
    void SetUp() override
    {
        GamesSignIn::Use(&signIn);
        FacebookSdk::Use(&social);
        PaymentFixture::SetUp();
    }
    void TearDown() override
    {
        PaymentFixture::TearDown();
        FirebaseMgr::Reset();
        GamesSignIn::Use(nullptr);
        FacebookSdk::Use(nullptr);
    }
    std::vector<std::string> InitResults() const
    {
        std::vector<std::string> results;
        for (const auto& heard : bus.heard)
        {
            if (heard.type == EventDefine::RECIVECHANNELINITRESULT)
            {
                results.push_back(std::any_cast<std::string>(heard.data));
            }
        }
        return results;
    }
    std::vector<LoginResultMsg> Logins() const
    {
        std::vector<LoginResultMsg> results;
        for (const auto& heard : bus.heard)
        {
            if (heard.type == EventDefine::RECIVECHANNELLOGINTOKEN)
            {
                results.push_back(std::any_cast<LoginResultMsg>(heard.data));
            }
        }
        return results;
    }

    ScriptedSignIn signIn;
    ScriptedSocial social;
    BusWatch bus{{EventDefine::RECIVECHANNELINITRESULT, EventDefine::RECIVECHANNELLOGINTOKEN}};
};

TEST_F(GooglePlayStart, TheStartFailsOnlyWhenTheSocialSdkCannotStartAndASuccessIsKept)
{
    social.initialises = false;
    PlatformManager::instance()->InitChannel();
    EXPECT_EQ(InitResults(), std::vector<std::string>{"1"});
    social.initialises = true;
    PlatformManager::instance()->InitChannel();
    EXPECT_EQ(InitResults(), (std::vector<std::string>{"1", "0"}));
    EXPECT_TRUE(PlatformManager::isChannelInitSuccess);
    const int activations = signIn.activations;
    PlatformManager::instance()->InitChannel();
    EXPECT_EQ(InitResults(), (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_EQ(signIn.activations, activations);
}

TEST_F(GooglePlayStart, EachLogInEndsInOneResultAndTheAccountIdIsNotLogged)
{
    PlatformManager::instance()->Login(LoginType::GooglePlay);
    signIn.succeed = false;
    PlatformManager::instance()->Login(LoginType::GooglePlay);
    PlatformManager::instance()->Login(LoginType::Facebook);
    const auto logins = Logins();
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0].code, "0");
    EXPECT_EQ(logins[0].tokenID, "g-player-SECRET");
    EXPECT_EQ(logins[0].loginType, static_cast<std::int32_t>(LoginType::GooglePlay));
    EXPECT_EQ(logins[0].nickName, "Kit");
    for (std::size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(logins[i].code, "1");
        EXPECT_EQ(logins[i].tokenID, "0");
    }
    ExpectNoSecretLeaked({"g-player-SECRET"});
}

TEST(StorePrices, MicrosBecomeThePriceAndItsSevenDigitText)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {990000, "0.99"},
        {1000000, "1"},
        {12345670000, "12345.67"},
        {0, "0"},
    };
    for (const auto& [micros, text] : cases)
    {
        EXPECT_EQ(StoreChannels::PriceText(StoreChannels::PriceOfMicros(micros)), text) << micros;
    }
}

}  // namespace
}  // namespace Quillmere::Platform::testing
