#pragma once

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
