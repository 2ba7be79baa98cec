/*
 * Turns channel, log-in and payment codes into readable text and splits comma-joined text back
 * into items. The result records build their log form from the name functions, which fall back to
 * the bare number for a value without a name.
 */
#include "platform/core/PlatformTypes.h"

namespace Quillmere::Platform
{

std::vector<std::string> SplitAtCommas(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', start);
        // Empty items are kept: "0,a," gives "0", "a" and "", and an empty text gives one empty
        // item.
        items.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
        {
            return items;
        }
        // After a trailing comma this equals the text's length, which substr still accepts; the
        // next round adds the empty last item and returns.
        start = comma + 1;
    }
}

std::string ChannelName(std::int32_t channel)
{
    // The enum has a fixed underlying type, so casting any number is valid. 4 gives "GooglePlay";
    // 2 matches no case and comes out as "2".
    switch (static_cast<PackageChannelDefinition>(channel))
    {
        case PackageChannelDefinition::Quillmere:
            return "Quillmere";
        case PackageChannelDefinition::GooglePlay:
            return "GooglePlay";
        case PackageChannelDefinition::AppleStore:
            return "AppleStore";
    }
    return std::to_string(channel);
}

std::string LoginTypeName(std::int32_t type)
{
    switch (static_cast<LoginType>(type))
    {
        case LoginType::None:
            return "None";
        case LoginType::Visitor:
            return "Visitor";
        case LoginType::GooglePlay:
            return "GooglePlay";
        case LoginType::Facebook:
            return "Facebook";
        case LoginType::Apple:
            return "Apple";
    }
    return std::to_string(type);
}

std::string PayPlatformName(std::int32_t type)
{
    switch (static_cast<PayPlatform>(type))
    {
        case PayPlatform::UnKnow:
            return "UnKnow";
        case PayPlatform::Google:
            return "Google";
        case PayPlatform::Apple:
            return "Apple";
    }
    return std::to_string(type);
}

std::string LoginResultMsg::ToString() const
{
    // Code "0", log-in type 3 and nick name "Ann" give "0,Facebook,Ann".
    return code + "," + LoginTypeName(loginType) + "," + nickName;
}

std::string PaymentResultMsg::ToString() const
{
    // purchaseToken is left out because this text may be logged.
    return code + "," + PayPlatformName(payType) + "," + productId + "," + orderInfo;
}

std::string DescribedId(const std::string& id)
{
    // "abc" gives "(3 characters)". size() counts bytes, so an id with non-ASCII letters shows a
    // larger number.
    return id.empty() ? std::string("(none)") : "(" + std::to_string(id.size()) + " characters)";
}

}  // namespace Quillmere::Platform
