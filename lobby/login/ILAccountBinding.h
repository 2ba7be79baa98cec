#pragma once

#include "core/events/EventData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmere::UI
{

/// Binding a guest account to a platform log-in, as the bind dialog and the player's page both do it:
/// the platform's log-in is started, its credential kept aside while the server is asked (403), and only
/// stored in the account record once "AccountBindComplete" says "0", so a refusal, a lost connection or
/// a kill in between leaves the guest account as it was. The credential is never logged. Main thread.
class ILAccountBinding
{
public:
    /// Marks the platform screen open and starts its log-in of that type (logged and dropped without a
    /// platform); the log-in road starts its platform log-ins here too.
    static void StartLogin(std::int32_t loginType);
    /// Google Play on Android, Sign in with Apple on iOS, nothing elsewhere.
    static void StartPlatformLogin();

    /// "ReciveChannelLoginToken": true when the platform answered "0" and the server was asked; false
    /// after the failure box; false and nothing shown for an event without a log-in result.
    bool OnToken(Quillmere::Core::EventData& ev);
    /// "AccountBindComplete": true on "0", with the kept credential stored; the credential is dropped
    /// either way.
    bool OnComplete(Quillmere::Core::EventData& ev);

private:
    struct Pending
    {
        std::int32_t loginType = 0;
        std::string token;
    };
    std::optional<Pending> pending_;
};

}  // namespace Quillmere::UI
