#pragma once

#include "core/pools/Singleton.h"

#include "platform/core/IChannelExtCore.h"

namespace Quillmere::Platform
{

/// The default channel (the maker's own package, and every platform core's fallback): no store, no
/// SDK log-in (refused at once), no purchases. The start-up and update questions are answered "0"
/// through the platform core's channel-result receiver, adverts go to the ad service, and the
/// channel's exit is the game's back key. Stateless. Main thread.
class QuillmereChannelTool final : public Singleton<QuillmereChannelTool>, public IChannelExtCore
{
public:
    /// "0" to the receiver, then the ad service is started (again on every call).
    void InitChannel() override;
    void CheckChannelUpdate() override;
    bool IsAgreePrivacy() override { return true; }
    /// No SDK log-in here: answers at once with a failed result (token "0"), so no one waits on it.
    void Login(LoginType platform) override;
    void LoginOut(LoginType) override {}
    void OnEnterGameHandler(Quillmere::Core::EventData&) override {}
    void ReportUserDataAfterLogin(const std::string&) override {}
    /// "0" at once; the ids are not kept.
    void InitPayment(const std::vector<std::string>& productIds,
                     std::function<void(const std::string&)> complete) override;
    std::optional<std::vector<PurchaseGoodsInfo>> QueryPurchaseGoodsInfo() override { return std::nullopt; }
    void CheckPurchasesAsync() override {}
    /// Nothing: no result and no lock.
    void Payment(PayPlatform, const std::string&, const std::string&) override {}
    void ConsumProduct(const std::string&) override {}
    void UploadBeginData() override {}
    void UploadLoginEvent(const std::string&) override {}
    void UploadRegisterEvent(const std::string&) override {}
    void UpLoadPayEvent(const std::string&) override {}
    void UploadEvent(const std::string&, const std::string&, const std::string&) override {}
    bool IsSwitchAccount() override { return true; }
    /// Publishes "OnPressCancelKey", as the back key does.
    void ExitChannel() override;
    void ShowAD(std::int32_t adtype, AdCallback callback,
                const std::optional<std::map<std::string, std::string>>& rvParams,
                const std::optional<std::string>& placement) override;
    bool HasAD(std::int32_t adtype) override;
    void OnApplicationRealPause(bool isPaused) override;
};

}  // namespace Quillmere::Platform
