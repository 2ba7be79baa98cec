/*
 * Keeps the process-wide choice of Sign in with Apple plug-in and supplies a fallback while none
 * is set. Callers go through Current for each use and need no null test, because the fallback
 * answers every request with an error.
 */
#include "platform/core/AppleSignIn.h"

#include <atomic>

namespace Quillmere::Platform
{

namespace
{

class NoAppleSignIn final : public AppleSignIn
{
public:
    bool IsSupported() override { return false; }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)>) override {}
    void GetCredentialState(
        const std::string&,
        std::function<void(std::optional<CredentialState>, const std::string&)> done) override
    {
        // The error is delivered before the call returns, so no answer is left for Update to
        // bring.
        if (done)
        {
            done(std::nullopt, "Sign in with Apple is not supported");
        }
    }
    void LoginWithAppleId(std::function<void(const AppleSignInAnswer&)> done) override
    {
        if (done)
        {
            done({AppleSignInAnswer::Kind::Error, {}, "NotSupported"});
        }
    }
    void Update() override {}
};

std::atomic<AppleSignIn*>& SignInInUse()
{
    static std::atomic<AppleSignIn*> plugin{nullptr};
    return plugin;
}

}  // namespace

AppleSignIn& AppleSignIn::Current()
{
    static NoAppleSignIn none;
    // One load serves both the test and the dereference, so a concurrent Use cannot slip a null
    // between them.
    AppleSignIn* plugin = SignInInUse().load();
    return plugin != nullptr ? *plugin : none;
}

void AppleSignIn::Use(AppleSignIn* plugin)
{
    // Only the pointer is kept: the caller owns the plug-in.
    SignInInUse() = plugin;
}

}  // namespace Quillmere::Platform
