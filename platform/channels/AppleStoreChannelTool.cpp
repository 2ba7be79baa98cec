#include "platform/channels/AppleStoreChannelTool.h"

#include "engine/platform/Preferences.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/ActionUpdate.h"
#include "core/util/AppConfig.h"

#include "platform/analytics/FirebaseMgr.h"
#include "platform/analytics/LogPayMentEvent.h"
#include "platform/channels/ReceiptVerification.h"
#include "platform/channels/StoreChannels.h"
#include "platform/core/AdSdk.h"
#include "platform/core/PlatformManager.h"
#include "platform/social/FacebookSdkAPI.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace Quillmere::Platform
{

namespace
{

using Quillmere::Core::LogOrderProcessEnum;
using Quillmere::Core::LogPayMentEvent;

void ForgetAppleUser()
{
    if (auto* preferences = HostFacts::Preferences())
    {
        preferences->DeleteKey(AppleStoreChannelTool::APPLEIDKEY);
        preferences->Save();
    }
}

}  // namespace

AppleStoreChannelTool::~AppleStoreChannelTool()
{
    if (ticking_)
    {
        ActionUpdate::RemoveAction(Tick());
    }
}

Quillmere::Core::Action AppleStoreChannelTool::Tick()
{
    return Quillmere::Core::Action::Bind<&AppleStoreChannelTool::TickHandler>(this);
}

void AppleStoreChannelTool::InitChannel()
{
    BDebug::Log("当前渠道是------>AppleStoreChannelTool");
    if (isInitSuccessed)
    {
        InitChannelComplete(std::string(PlatformMSG::SUCCESS_MSG));
        return;
    }
    InitAppleSignIn();
}

void AppleStoreChannelTool::InitAppleSignIn()
{
    AppleSignIn& signIn = AppleSignIn::Current();
    if (signIn.IsSupported())
    {
        appleAuthManager = true;
        signIn.SetCredentialsRevokedCallback(
            [](const std::string& text)
            {
                BDebug::Log("Received CredentialsRevokedCallback = " + text);
                ForgetAppleUser();
            });
        if (!ticking_)
        {
            ActionUpdate::AddAction(Tick());
            ticking_ = true;
        }
    }
    else
    {
        BDebug::LogWarning("InitAppleSignIn Fail:No Supported!");
    }
    InitAppleSignInSuccess();
}

void AppleStoreChannelTool::InitAppleSignInSuccess()
{
    BDebug::Log("InitAppleSignInSuccess");
    AdSdk::Current().Init();
    FirebaseMgr::Init(
        []
        { StoreChannels::InitFacebook([](const std::string& s) { instance()->InitChannelComplete(s); }); });
}

void AppleStoreChannelTool::TickHandler()
{
    if (appleAuthManager)
    {
        AppleSignIn::Current().Update();
    }
}

void AppleStoreChannelTool::InitChannelComplete(const std::string& status)
{
    isInitSuccessed = status == PlatformMSG::SUCCESS_MSG;
    if (IChannelResultReceiver* receiver = StoreChannels::Results())
    {
        receiver->ReciveChannelInitResult(status);
    }
}

void AppleStoreChannelTool::Login(LoginType platform)
{
    if (platform == LoginType::Facebook)
    {
        LoginWithFacebook();
    }
    else if (platform == LoginType::Apple)
    {
        LoginWithAppleId();
    }
}

void AppleStoreChannelTool::LoginWithCallback(const std::string& status, const std::string& userId,
                                              LoginType type)
{
    const bool success = status == PlatformMSG::SUCCESS_MSG;
    if (success)
    {
        BDebug::Log("LoginWithCallback userId:" + StoreChannels::LoggedId(userId));
    }
    else
    {
        BDebug::LogError("LoginWithCallback failed, type " + LoginTypeName(static_cast<std::int32_t>(type)));
    }
    StoreChannels::ReportLogin(success, userId, type, {});
}

void AppleStoreChannelTool::LoginWithAppleId()
{
    struct Attempt
    {
        bool needInteractive = true;
        bool interactiveStarted = false;
    };
    auto attempt = std::make_shared<Attempt>();
    auto* preferences = HostFacts::Preferences();
    if (preferences != nullptr && preferences->HasKey(APPLEIDKEY))
    {
        const std::string stored = preferences->GetString(APPLEIDKEY);
        if (stored.empty())
        {
            ForgetAppleUser();
        }
        else
        {
            AppleSignIn::Current().GetCredentialState(
                stored,
                [this, attempt, stored](std::optional<CredentialState> state, const std::string& error)
                {
                    // Once the interactive sign-in runs, it gives the one result of this log-in.
                    if (attempt->interactiveStarted)
                    {
                        BDebug::Log(
                            "Apple credential state came after the interactive sign-in began: ignored");
                        return;
                    }
                    if (!state)
                    {
                        BDebug::LogError("Apple credential state: " + error);
                        attempt->needInteractive = false;
                        LoginWithCallback(std::string(PlatformMSG::FAIL_MSG), {}, LoginType::Apple);
                        return;
                    }
                    switch (*state)
                    {
                        case CredentialState::Authorized:
                            attempt->needInteractive = false;
                            LoginWithCallback(std::string(PlatformMSG::SUCCESS_MSG), stored,
                                              LoginType::Apple);
                            break;
                        case CredentialState::Revoked:
                        case CredentialState::NotFound:
                            attempt->needInteractive = true;
                            break;
                        case CredentialState::Transferred:
                            break;
                    }
                });
        }
    }
    if (attempt->needInteractive)
    {
        attempt->interactiveStarted = true;
        LoginWithAppleIdRequest();
    }
}

void AppleStoreChannelTool::LoginWithAppleIdRequest()
{
    AppleSignIn::Current().LoginWithAppleId(
        [this](const AppleSignInAnswer& answer)
        {
            switch (answer.kind)
            {
                case AppleSignInAnswer::Kind::AppleIdCredential:
                    if (auto* preferences = HostFacts::Preferences())
                    {
                        preferences->SetString(APPLEIDKEY, answer.userId);
                        preferences->Save();
                    }
                    LoginWithCallback(std::string(PlatformMSG::SUCCESS_MSG), answer.userId, LoginType::Apple);
                    break;
                case AppleSignInAnswer::Kind::OtherCredential:
                    BDebug::LogError("LoginWithAppleIdRequest-appleIdCredential=null:");
                    LoginWithCallback(std::string(PlatformMSG::FAIL_MSG), {}, LoginType::Apple);
                    break;
                case AppleSignInAnswer::Kind::Error:
                    BDebug::LogError("LoginWithAppleIdRequest-error:" + answer.errorName);
                    LoginWithCallback(std::string(PlatformMSG::FAIL_MSG), {}, LoginType::Apple);
                    break;
            }
        });
}

void AppleStoreChannelTool::LoginWithFacebook()
{
    FacebookSdkAPI::FBLogin(
        [this](const FacebookAccessToken& token)
        { LoginWithCallback(std::string(PlatformMSG::SUCCESS_MSG), token.userId, LoginType::Facebook); },
        [this](bool, const std::string&)
        { LoginWithCallback(std::string(PlatformMSG::FAIL_MSG), {}, LoginType::Facebook); });
}

void AppleStoreChannelTool::InitPayment(const std::vector<std::string>& productIds,
                                        std::function<void(const std::string&)> complete)
{
    _productIds = productIds;
    StoreKit& store = StoreKit::Current();
    for (auto it = _productIds.rbegin(); it != _productIds.rend(); ++it)
    {
        store.RegisterProduct(*it);
    }
    if (!_goodsInfo.empty())
    {
        if (complete)
        {
            complete(std::string(PlatformMSG::SUCCESS_MSG));
        }
        return;
    }
    store.LoadProducts(
        [this, complete = std::move(complete)](const std::vector<StoreKitProduct>& products,
                                               const std::vector<std::string>& invalid)
        {
            BDebug::Log("result.Products.Count " + std::to_string(products.size()));
            BDebug::Log("result.InvalidProductIdentifiers.Count " + std::to_string(invalid.size()));
            for (const std::string& id : invalid)
            {
                BDebug::Log("result.InvalidProductIdentifiers: " + id);
            }
            std::optional<std::string> code;
            // Two loads may overlap (a refresh and a purchase): the last answer is the table.
            _goodsInfo.clear();
            for (auto it = products.rbegin(); it != products.rend(); ++it)
            {
                PurchaseGoodsInfo goods;
                goods.productId = it->productIdentifier;
                goods.formattedPrice = it->localizedPriceString;
                goods.priceMicros = it->priceMicros;
                goods.price = StoreChannels::PriceOfMicros(it->priceMicros);
                goods.currencyCode = it->currencyCode;
                _goodsInfo.push_back(goods);
                code = goods.productId;
            }
            HttpVerify(StoreKit::Current().ReceiptBase64(), code);
            if (complete)
            {
                complete(std::string(PlatformMSG::SUCCESS_MSG));
            }
        });
    store.AddTransactionObserver(this);
}

std::optional<std::vector<PurchaseGoodsInfo>> AppleStoreChannelTool::QueryPurchaseGoodsInfo()
{
    if (_goodsInfo.empty())
    {
        static const std::function<void(const std::string&)> refreshed = [](const std::string& status)
        {
            if (status == PlatformMSG::SUCCESS_MSG)
            {
                Quillmere::Core::EventsManager::Publish("QueryChannelPurchaseGoodsList");
            }
        };
        InitPayment(_productIds, refreshed);
    }
    return _goodsInfo;
}

void AppleStoreChannelTool::Payment(PayPlatform payType, const std::string& orderInfo,
                                    const std::string& productId)
{
    if (payType == PayPlatform::Apple && !productId.empty())
    {
        PaymentWithAppstoreIAP(payType, orderInfo, productId);
    }
}

void AppleStoreChannelTool::PaymentWithAppstoreIAP(PayPlatform payType, const std::string& orderInfo,
                                                   const std::string& productId)
{
    PlatformManager::instance()->LockPayment();
    auto [record, made] = _paymentResultCaches.try_emplace(productId);
    if (made)
    {
        record->second.productId = productId;
    }
    record->second.payType = static_cast<std::int32_t>(payType);
    record->second.orderInfo = orderInfo;
    InitPayment(_productIds,
                [payType, orderInfo, productId](const std::string& status)
                {
                    if (status == PlatformMSG::SUCCESS_MSG)
                    {
                        StoreKit::Current().AddPayment(productId);
                        return;
                    }
                    StoreChannels::ReportPayFailure(
                        PlatformMSG::FAIL_PAY_PURCHASE, static_cast<std::int32_t>(payType), productId,
                        orderInfo, static_cast<std::int32_t>(LogOrderProcessEnum::order_purchase_is_busy));
                });
}

void AppleStoreChannelTool::OnTransactionUpdated(const StoreKitTransaction& transaction)
{
    // The product and the state only: the plug-in's JSON may carry the receipt, and the transaction id
    // is the token that consumes the purchase.
    BDebug::Log("transaction: " + DescribedId(transaction.transactionIdentifier));
    BDebug::Log("OnTransactionComplete: " + transaction.productIdentifier);
    const std::string state(TransactionStateName(transaction.state));
    BDebug::Log("OnTransactionComplete: state: " + state);
    switch (transaction.state)
    {
        case TransactionState::Purchased:
        case TransactionState::Restored:
            TransactionSuccess(transaction);
            break;
        case TransactionState::Failed:
            BDebug::LogError("Transaction failed, code: " + std::to_string(transaction.errorCode));
            BDebug::LogError("Transaction failed, description: " + transaction.errorDescription);
            TransactionFail(transaction.productIdentifier);
            StoreKit::Current().FinishTransaction(transaction.transactionIdentifier);
            break;
        case TransactionState::Purchasing:
        case TransactionState::Deferred:
            break;
    }
    if (transaction.state == TransactionState::Failed)
    {
        BDebug::LogError("Error code: " + std::to_string(transaction.errorCode) +
                         "\nError description:" + transaction.errorDescription);
    }
    else
    {
        BDebug::Log("product " + transaction.productIdentifier + " state: " + state);
    }
}

void AppleStoreChannelTool::TransactionSuccess(const StoreKitTransaction& transaction)
{
    const std::string& id = transaction.transactionIdentifier;
    BDebug::Log("TransactionSuccess:" + DescribedId(id));
    // StoreKit may tell the same transaction again: it is one open transaction.
    if (std::none_of(succeedProductList.begin(), succeedProductList.end(),
                     [&](const StoreKitTransaction& t) { return t.transactionIdentifier == id; }))
    {
        succeedProductList.push_back(transaction);
    }
    _paymentResultCaches.erase(transaction.productIdentifier);
    const std::string receipt = StoreKit::Current().ReceiptBase64();
    if (!receipt.empty() && _cachePurchases.count(id) == 0)
    {
        _cachePurchases.emplace(id, GetHCxApplePayEvent(receipt));
    }
    HttpVerify(receipt, transaction.productIdentifier);
}

void AppleStoreChannelTool::TransactionFail(const std::string& productId)
{
    const auto it = _paymentResultCaches.find(productId);
    if (it == _paymentResultCaches.end())
    {
        return;
    }
    StoreChannels::ReportPayFailure(
        PlatformMSG::FAIL_PAY_PURCHASE, it->second.payType, it->second.productId, it->second.orderInfo,
        static_cast<std::int32_t>(LogOrderProcessEnum::order_purchase_is_failure));
}

AppleStoreChannelTool::HCxApplePayEvent AppleStoreChannelTool::GetHCxApplePayEvent(
    const std::string& receipt) const
{
    HCxApplePayEvent event;
    event.SetRoleID(HostFacts::RoleId());
    event.SetRoleToken(HostFacts::RoleToken());
    event.SetDeviceBundle(PlatformManager::GetDeviceID());
    event.SetClientVersion(Quillmere::Config::AppConfig::appversion);
    event.SetDeviceName(HostFacts::DeviceModel());
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["receipt-data"] = receipt;
    event.SetReceiptData(data.dump());
    return event;
}

void AppleStoreChannelTool::HttpVerify(const std::string& receipt,
                                       const std::optional<std::string>& productCode)
{
    if (receipt.empty())
    {
        return;
    }
    LogPayMentEvent::TrackClientPayment(productCode.value_or(""),
                                        LogOrderProcessEnum::order_server_request_verify);
    PostEvent(GetHCxApplePayEvent(receipt), productCode);
}

void AppleStoreChannelTool::PostEvent(const HCxApplePayEvent& event,
                                      const std::optional<std::string>& productCode)
{
    ReceiptVerification::HttpVerify(event, kMessageId, API_SERVER_PAYMENT, productCode);
}

void AppleStoreChannelTool::CheckPurchasesAsync()
{
    HttpVerify(StoreKit::Current().ReceiptBase64(), std::nullopt);
}

void AppleStoreChannelTool::ReSendPurchaseVarify()
{
    for (const auto& [id, event] : _cachePurchases)
    {
        PostEvent(event, std::nullopt);
    }
}

void AppleStoreChannelTool::ConsumProduct(const std::string& token)
{
    _cachePurchases.erase(token);
    const auto it =
        std::find_if(succeedProductList.begin(), succeedProductList.end(),
                     [&](const StoreKitTransaction& t) { return t.transactionIdentifier == token; });
    if (it != succeedProductList.end())
    {
        succeedProductList.erase(it);
    }
    StoreKit::Current().FinishTransaction(token);
    BDebug::Log("ConsumProduct 消单完成 ：  TransactionID = " + DescribedId(token));
}

void AppleStoreChannelTool::OnRestoreTransactionsComplete(const RestoreResult& result)
{
    if (result.success)
    {
        BDebug::Log("Restore Compleated");
    }
    else
    {
        BDebug::LogError("Error: " + std::to_string(result.errorCode) +
                         " message: " + result.errorDescription);
    }
}

}  // namespace Quillmere::Platform
