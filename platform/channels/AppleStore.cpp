#include "platform/channels/AppleStore.h"

#include <array>
#include <atomic>

namespace Quillmere::Platform
{

namespace
{

class NoStoreKit final : public StoreKit
{
public:
    void RegisterProduct(const std::string&) override {}
    void LoadProducts(
        std::function<void(const std::vector<StoreKitProduct>&, const std::vector<std::string>&)>) override
    {
    }
    void AddTransactionObserver(StoreKitObserver*) override {}
    void AddPayment(const std::string&) override {}
    void FinishTransaction(const std::string&) override {}
    std::string ReceiptBase64() override { return {}; }
};

std::atomic<StoreKit*>& StoreKitInUse()
{
    static std::atomic<StoreKit*> plugin{nullptr};
    return plugin;
}

}  // namespace

std::string_view TransactionStateName(TransactionState state)
{
    static constexpr std::array<std::string_view, 5> kNames{"Purchasing", "Purchased", "Failed", "Restored",
                                                            "Deferred"};
    const auto index = static_cast<std::size_t>(state);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

StoreKit& StoreKit::Current()
{
    static NoStoreKit none;
    StoreKit* plugin = StoreKitInUse().load();
    return plugin != nullptr ? *plugin : none;
}

void StoreKit::Use(StoreKit* plugin)
{
    StoreKitInUse() = plugin;
}

}  // namespace Quillmere::Platform
