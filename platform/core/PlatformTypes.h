#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform
{

/// The build's sales and log-in channel.
enum class PackageChannelDefinition : std::int32_t
{
    Quillmere = 1,  ///< the default channel, no store billing
    GooglePlay = 4,
    AppleStore = 5,
};

/// The store of a purchase.
enum class PayPlatform : std::int32_t
{
    UnKnow = 0,
    Google = 3,
    Apple = 4,
};

/// The number before the first comma of a permission result text.
enum class PlatformPermissionResponseStatus : std::int32_t
{
    Permissed = 0,
    Rejected = 1,
    RejectedAndNoTip = 2,
};

/// How the player logged in.
enum class LoginType : std::int32_t
{
    None = 0,
    Visitor = 1,
    GooglePlay = 2,
    Facebook = 3,
    Apple = 4,
};

/// The result codes channel and platform results carry, always as decimal text.
struct PlatformMSG
{
    static constexpr std::string_view SUCCESS_MSG = "0";
    static constexpr std::string_view FAIL_MSG = "1";  ///< failure, or the player cancelled
    static constexpr std::string_view FAIL_PAY_PURCHASE = "100";
    static constexpr std::string_view FAIL_PAY_QUERYPRODUCTDETAILS = "101";
    static constexpr std::string_view FAIL_PAY_INIT = "102";
    static constexpr std::string_view FAIL_PAY_CONSUME = "103";
};

/// The text's items between commas (one item, the whole text, when there is no comma).
std::vector<std::string> SplitAtCommas(std::string_view text);

/// A member's name, or its number when it has none.
std::string ChannelName(std::int32_t channel);
std::string LoginTypeName(std::int32_t type);
std::string PayPlatformName(std::int32_t type);

/// The result of an SDK log-in, the payload of "ReciveChannelLoginToken".
struct LoginResultMsg
{
    std::string code;
    /// The account token the game log-in sends (the SDK account's user id); "0" on failure.
    std::string tokenID;
    std::int32_t loginType = 0;
    std::string nickName;

    LoginResultMsg() = default;
    LoginResultMsg(std::string c, std::string token) : code(std::move(c)), tokenID(std::move(token)) {}
    /// The code, the log-in type's name and the nick name, joined by ",". The token stays out: it is a
    /// credential.
    std::string ToString() const;
};

/// The result of a store purchase, the payload of "ReciveChannelPayResult".
struct PaymentResultMsg
{
    std::string code;
    std::int32_t payType = 0;
    std::string productId;
    /// The purchase tokens (Google) or transaction ids (Apple) to consume. Secrets: never logged.
    std::vector<std::string> purchaseToken;
    std::string orderInfo;

    PaymentResultMsg() = default;
    PaymentResultMsg(std::string c, std::int32_t type, std::string product, std::string order)
        : code(std::move(c)), payType(type), productId(std::move(product)), orderInfo(std::move(order))
    {
    }
    /// The code, the pay type's name, the product id and the order text, joined by ",".
    std::string ToString() const;
};

/// One store product with its local price.
struct PurchaseGoodsInfo
{
    std::string productId;
    std::string formattedPrice;
    float price = 0.0f;
    std::int64_t priceMicros = 0;
    std::string currencyCode;
};

/// A device or advertising id as a log line may show it: only whether there is one, and its length.
std::string DescribedId(const std::string& id);

}  // namespace Quillmere::Platform
