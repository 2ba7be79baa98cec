/*
 * Builds the attribution start-up configuration and hands it to the SDK object last registered, or
 * to a do-nothing one when none is.
 */
#include "platform/analytics/AdjustMgr.h"

#include "core/log/BDebug.h"

#include "platform/analytics/TrackMgr.h"
#include "platform/core/PlatformManager.h"

#include <atomic>

namespace Quillmere::Platform
{

namespace
{

class NoAdjust final : public AdjustSdk
{
public:
    void Start(const AdjustConfig&) override {}
};

std::atomic<AdjustSdk*>& InUse()
{
    static std::atomic<AdjustSdk*> sdk{nullptr};
    return sdk;
}

}  // namespace

AdjustSdk& AdjustSdk::Current()
{
    static NoAdjust none;
    // Loaded once, so the null test and the dereference see the same pointer even if Use runs in
    // between.
    AdjustSdk* sdk = InUse().load();
    return sdk != nullptr ? *sdk : none;
}

void AdjustSdk::Use(AdjustSdk* sdk)
{
    // Only the pointer is kept, so the object must outlive its use here; null brings the
    // do-nothing SDK back.
    InUse() = sdk;
}

void AdjustMgr::Init(const std::string& distinctId, const std::string& accountId)
{
    const bool sandbox = HostFacts::IsDevelopTesting();
    AdjustConfig config{ADJUST_TOKEN, sandbox ? "sandbox" : "production", sandbox ? "debug" : "error", {}};
    config.sessionParameters.emplace_back("ta_distinct_id",
                                          Quillmere::Core::TrackMgr::AnonymousId(distinctId));
    config.sessionParameters.emplace_back("ta_account_id", accountId);
    AdjustSdk::Current().Start(config);
    BDebug::Log(std::string("初始化Adjust：") + (sandbox ? "沙箱环境" : "发布环境"));
}

}  // namespace Quillmere::Platform
