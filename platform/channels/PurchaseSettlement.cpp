/*
 * Settles one batch of judged purchases: the payment lock is released first, then the accepted
 * results are gathered into a single record that is both published and returned. An empty batch,
 * or one with nothing accepted, clears the SDK-screen flag and publishes nothing; a channel that
 * is neither store leaves without touching that flag.
 */
#include "platform/channels/PurchaseSettlement.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "platform/core/PlatformManager.h"

namespace Quillmere::Platform
{

std::optional<PaymentResultMsg> SettlePurchaseResults(const std::vector<PurchaseResult>& results)
{
    auto platform = PlatformManager::instance();
    // Ahead of every early return, so no outcome can leave the lock held.
    platform->UnLockPayment();
    if (results.empty())
    {
        BDebug::LogError("Error:PaymentVerifySuccess-purchaseResultList");
        platform->SetOpenSDKStatus(false);
        return std::nullopt;
    }
    const std::int32_t channel = PlatformManager::currentPackageChannel;
    const bool apple = channel == static_cast<std::int32_t>(PackageChannelDefinition::AppleStore);
    if (!apple && channel != static_cast<std::int32_t>(PackageChannelDefinition::GooglePlay))
    {
        return std::nullopt;
    }
    PaymentResultMsg record(std::string(PlatformMSG::SUCCESS_MSG),
                            static_cast<std::int32_t>(apple ? PayPlatform::Apple : PayPlatform::Google), {},
                            {});
    for (const PurchaseResult& result : results)
    {
        // Results typed 0, 9000 and 9001 give two tokens, from the first and third; the 9000 is
        // only logged.
        if (result.resultType != PurchaseResult::kVerified && result.resultType != PurchaseResult::kDuplicate)
        {
            BDebug::LogWarning("purchase of " + result.productID + " not verified (" +
                               std::to_string(result.resultType) + "): kept for the next check");
            continue;
        }
        // The first accepted result with a product id names the record; later ones add only their
        // tokens.
        if (record.productId.empty())
        {
            record.productId = result.productID;
        }
        record.purchaseToken.push_back(apple ? result.transactionID : result.purchaseToken);
    }
    if (record.purchaseToken.empty())
    {
        platform->SetOpenSDKStatus(false);
        return std::nullopt;
    }
    // std::any takes its own copy, so the record returned below is independent of what the
    // listeners receive.
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT,
                                            std::any(record));
    return record;
}

}  // namespace Quillmere::Platform
