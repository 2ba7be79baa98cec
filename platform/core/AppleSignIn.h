#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Platform
{

enum class CredentialState : std::int32_t
{
    Revoked = 0,
    Authorized = 1,
    NotFound = 2,
    Transferred = 3,
};

/// The end of an interactive Sign in with Apple.
struct AppleSignInAnswer
{
    enum class Kind
    {
        AppleIdCredential,
        OtherCredential,
        Error,
    };
    Kind kind = Kind::Error;
    std::string userId;
    /// The authorization error code's name.
    std::string errorName;
};

/// What the App Store channel asks of the Sign in with Apple plug-in; its answers come through Update,
/// which the channel runs every frame.
class AppleSignIn
{
public:
    virtual ~AppleSignIn() = default;
    virtual bool IsSupported() = 0;
    virtual void SetCredentialsRevokedCallback(std::function<void(const std::string&)> revoked) = 0;
    /// The state, or none with the error text.
    virtual void GetCredentialState(
        const std::string& userId,
        std::function<void(std::optional<CredentialState>, const std::string& error)> done) = 0;
    /// Full name and e-mail asked for.
    virtual void LoginWithAppleId(std::function<void(const AppleSignInAnswer&)> done) = 0;
    virtual void Update() = 0;

    /// The plug-in in use (never null: without one Sign in with Apple is not supported).
    static AppleSignIn& Current();
    static void Use(AppleSignIn* plugin);
};

}  // namespace Quillmere::Platform
