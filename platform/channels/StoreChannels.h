#pragma once

#include "platform/core/IChannelExtCore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::Platform
{

/// The Google Play Games sign-in plug-in: made the active social platform, then the local user
/// authenticated. Answers come on the main thread.
class GamesSignIn
{
public:
    virtual ~GamesSignIn() = default;
    virtual void Activate(bool debugLog) = 0;
    virtual void Authenticate(std::function<void(bool success, const std::string& userId,
                                                 const std::string& userName)> done) = 0;

    /// The plug-in in use (never null: without one every sign-in fails).
    static GamesSignIn& Current();
    static void Use(GamesSignIn* plugin);
};

/// What both store channels do alike.
struct StoreChannels
{
    /// The running platform core's receiver of channel results; none (logged) before the platform starts.
    static IChannelResultReceiver* Results();
    /// A failed or cancelled purchase: the pay result (which releases the payment lock) and the order's
    /// analytics step.
    static void ReportPayFailure(std::string_view code, std::int32_t payType, const std::string& productId,
                                 const std::string& orderInfo, std::int32_t step);
    /// The social SDK started: "0" when it is (or becomes) initialised, else "1".
    static void InitFacebook(std::function<void(const std::string& status)> callback);
    /// The account after a game log-in ("token,type,account id"): Firebase, the analytics log-in and
    /// super property "player_id", attribution. Nothing for fewer than three parts.
    static void ReportUserDataAfterLogin(const std::string& param);
    /// A log-in result: "0" with the user id and type, or "1" with the token "0" and type None.
    static void ReportLogin(bool success, const std::string& userId, LoginType type, const std::string& nickName);
    /// Micros in currency units (990000 gives 0.99).
    static float PriceOfMicros(std::int64_t micros);
    /// A price as text: general form with up to 7 significant digits, "." as separator ("0.99").
    static std::string PriceText(float price);
    /// The one-way form of an account id, for log lines.
    static std::string LoggedId(std::string_view id);
};

}  // namespace Quillmere::Platform
