#pragma once

#include "platform/core/AppleSignIn.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Platform
{

enum class TransactionState : std::int32_t
{
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,
};
std::string_view TransactionStateName(TransactionState state);

struct StoreKitProduct
{
    std::string productIdentifier;
    std::string localizedPriceString;
    std::int64_t priceMicros = 0;
    std::string currencyCode;
};

struct StoreKitTransaction
{
    std::string productIdentifier;
    std::string transactionIdentifier;
    TransactionState state = TransactionState::Purchasing;
    std::int32_t errorCode = 0;
    std::string errorDescription;
    /// The plug-in's JSON of the transaction; it may hold receipt data, so it is never logged.
    std::string json;
};

struct RestoreResult
{
    bool success = false;
    std::int32_t errorCode = 0;
    std::string errorDescription;
};

/// Who hears StoreKit's transactions.
class StoreKitObserver
{
public:
    virtual ~StoreKitObserver() = default;
    virtual void OnTransactionUpdated(const StoreKitTransaction& transaction) = 0;
    virtual void OnTransactionRemoved(const StoreKitTransaction& transaction) = 0;
    virtual bool OnShouldAddStorePayment(const StoreKitProduct& product) = 0;
    virtual void OnRestoreTransactionsComplete(const RestoreResult& result) = 0;
    virtual void DidChangeStorefront() = 0;
};

/// What the App Store channel asks of the StoreKit plug-in. Answers come on the main thread.
class StoreKit
{
public:
    virtual ~StoreKit() = default;
    virtual void RegisterProduct(const std::string& productId) = 0;
    /// The registered products: those the store knows and the identifiers it does not.
    virtual void LoadProducts(std::function<void(const std::vector<StoreKitProduct>& products,
                                                 const std::vector<std::string>& invalid)>
                                  done) = 0;
    virtual void AddTransactionObserver(StoreKitObserver* observer) = 0;
    virtual void AddPayment(const std::string& productId) = 0;
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    /// The App Store receipt as Base64; empty when the device has none. A secret.
    virtual std::string ReceiptBase64() = 0;

    /// The plug-in in use (never null: without one no product ever loads).
    static StoreKit& Current();
    static void Use(StoreKit* plugin);
};

}  // namespace Quillmere::Platform
