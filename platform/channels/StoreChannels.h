#pragma once

#include "platform/core/IChannelExtCore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    virtual void Authenticate(
        std::function<void(bool success, const std::string& userId, const std::string& userName)> done) = 0;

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
    static void ReportLogin(bool success, const std::string& userId, LoginType type,
                            const std::string& nickName);
    /// Micros in currency units (990000 gives 0.99).
    static float PriceOfMicros(std::int64_t micros);
    /// A price as text: general form with up to 7 significant digits, "." as separator ("0.99").
    static std::string PriceText(float price);
    /// The one-way form of an account id, for log lines.
    static std::string LoggedId(std::string_view id);
};

/// The part of a store package's channel that is the same in both stores: the privacy terms taken as
/// agreed, the Facebook log-out, the account report after a log-in, the unconfirmed purchases posted
/// again on entering the game, adverts through the advert SDK, and no event uploads or exit of its own.
class StoreChannelTool : public IChannelExtCore
{
public:
    bool IsAgreePrivacy() override { return true; }
    void LoginOut(LoginType platform) override;
    void OnEnterGameHandler(Quillmere::Core::EventData&) override { ReSendPurchaseVarify(); }
    void ReportUserDataAfterLogin(const std::string& param) override;
    void UploadBeginData() override {}
    void UploadLoginEvent(const std::string&) override {}
    void UploadRegisterEvent(const std::string&) override {}
    void UpLoadPayEvent(const std::string&) override {}
    void UploadEvent(const std::string&, const std::string&, const std::string&) override {}
    bool IsSwitchAccount() override { return true; }
    void ExitChannel() override {}
    void ShowAD(std::int32_t adtype, AdCallback callback,
                const std::optional<std::map<std::string, std::string>>& rvParams,
                const std::optional<std::string>& placement) override;
    bool HasAD(std::int32_t adtype) override;
    void OnApplicationRealPause(bool isPaused) override;

    /// Posts again every purchase the payment service has not confirmed.
    virtual void ReSendPurchaseVarify() = 0;
};

}  // namespace Quillmere::Platform
