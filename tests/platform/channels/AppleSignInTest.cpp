#include "core/events/EventDefine.h"

#include "platform/channels/AppleStore.h"

#include "tests/platform/channels/PaymentFixture.h"
#include "tests/platform/core/PlatformFakes.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Platform::testing
{
namespace
{

using Quillmere::Define::EventDefine;

// Sign in with Apple: the credential state answers at once or when the test says; the interactive
// sign-in answers with what it is given.
class ScriptedAppleSignIn final : public AppleSignIn
{
public:
    std::optional<CredentialState> state = CredentialState::Authorized;
    bool answerStateLater = false;
    std::function<void()> lateState;
    AppleSignInAnswer interactive{AppleSignInAnswer::Kind::AppleIdCredential, "apple-new-SECRET", ""};
    int interactiveRequests = 0;
    std::function<void(const std::string&)> revoked;

    bool supported = true;

    bool IsSupported() override { return supported; }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override
    {
        revoked = std::move(callback);
    }
    void GetCredentialState(
        const std::string&,
        std::function<void(std::optional<CredentialState>, const std::string&)> done) override
    {
        auto answer = [this, done] { done(state, state ? "" : "network"); };
        if (answerStateLater)
        {
            lateState = answer;
        }
        else
        {
            answer();
        }
    }
    void LoginWithAppleId(std::function<void(const AppleSignInAnswer&)> done) override
    {
        ++interactiveRequests;
        done(interactive);
    }
    void Update() override {}
};

class AppleLogIn : public PaymentFixture
{
protected:
    PackageChannelDefinition Channel() const override { return PackageChannelDefinition::AppleStore; }

    void SetUp() override
    {
        prefs = std::make_unique<dm::engine::platform::Preferences>(folder.Root() / "prefs.json");
        preferences = prefs.get();
        AppleSignIn::Use(&apple);
        PaymentFixture::SetUp();
        PlatformManager::instance()->InitChannel();
    }
    void TearDown() override
    {
        PaymentFixture::TearDown();
        AppleSignIn::Use(nullptr);
    }
    std::vector<LoginResultMsg> LogIn()
    {
        bus.heard.clear();
        PlatformManager::instance()->Login(LoginType::Apple);
        if (apple.lateState)
        {
            apple.lateState();
            apple.lateState = nullptr;
        }
        std::vector<LoginResultMsg> results;
        for (const auto& heard : bus.heard)
        {
            results.push_back(std::any_cast<LoginResultMsg>(heard.data));
        }
        return results;
    }

    ScriptedAppleSignIn apple;
    std::unique_ptr<dm::engine::platform::Preferences> prefs;
    BusWatch bus{{EventDefine::RECIVECHANNELLOGINTOKEN}};
};

TEST_F(AppleLogIn, AStoredAuthorizedUserLogsInAtOnceAndAnyOtherCaseSignsInInteractivelyOnce)
{
    const struct
    {
        const char* name;
        std::optional<std::string> stored;
        std::optional<CredentialState> state;
        bool later;
        const char* code;
        const char* token;
        int interactive;
    } cases[] = {
        {"authorized", "apple-old", CredentialState::Authorized, false, "0", "apple-old", 0},
        {"revoked", "apple-old", CredentialState::Revoked, false, "0", "apple-new-SECRET", 1},
        {"not found", "apple-old", CredentialState::NotFound, false, "0", "apple-new-SECRET", 1},
        {"nothing stored", std::nullopt, std::nullopt, false, "0", "apple-new-SECRET", 1},
        {"stored empty", "", std::nullopt, false, "0", "apple-new-SECRET", 1},
        {"the state answers late", "apple-old", CredentialState::Authorized, true, "0", "apple-new-SECRET",
         1},
        {"the state cannot be read", "apple-old", std::nullopt, false, "1", "0", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        prefs->DeleteKey("AppleUserId");
        if (c.stored)
        {
            prefs->SetString("AppleUserId", *c.stored);
        }
        apple.state = c.state;
        apple.answerStateLater = c.later;
        apple.interactiveRequests = 0;
        const auto results = LogIn();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, c.code);
        EXPECT_EQ(results[0].tokenID, c.token);
        EXPECT_EQ(apple.interactiveRequests, c.interactive);
        if (c.interactive == 1)
        {
            EXPECT_EQ(prefs->GetString("AppleUserId"), "apple-new-SECRET");
        }
    }
    ExpectNoSecretLeaked({"apple-new-SECRET"});
}

TEST_F(AppleLogIn, TheFacadeOffersAppleSignInOnlyWhereThePlugInSupportsIt)
{
    EXPECT_TRUE(PlatformManager::IsSupportAppleSignIn());
    apple.supported = false;
    EXPECT_FALSE(PlatformManager::IsSupportAppleSignIn());
}

TEST_F(AppleLogIn, RevokedCredentialsForgetTheStoredUserAndAFailedSignInStoresNothing)
{
    prefs->SetString("AppleUserId", "apple-old");
    ASSERT_TRUE(apple.revoked);
    apple.revoked("revoked");
    EXPECT_FALSE(prefs->HasKey("AppleUserId"));

    apple.interactive = {AppleSignInAnswer::Kind::Error, "", "Canceled"};
    const auto results = LogIn();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, "1");
    EXPECT_FALSE(prefs->HasKey("AppleUserId"));
}

}  // namespace
}  // namespace Quillmere::Platform::testing
