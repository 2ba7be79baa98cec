/*
 * Answers questions about the device from up to two sources: a value bound in binding_ wins, and
 * otherwise the running shell or the platform layer is asked. The shell is looked up on every call
 * and may be absent, so the pointer getters can return null and callers check for it. OpenURL
 * builds on Browser, and PlatformLoginType on Runtime, so both follow a binding.
 */
#include "lobby/player/ILDeviceAccess.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"
#include "core/util/UtilScene.h"

#include "platform/core/PlatformManager.h"

#include "app/config/Configuration.h"
#include "app/shell/GameManager.h"

namespace Quillmere::UI
{

dm::engine::platform::UrlOpener* ILDeviceAccess::Browser()
{
    if (binding_.browser != nullptr)
    {
        return binding_.browser;
    }
    const GameManager* shell = GameManager::Live();
    return shell != nullptr && shell->Services().platform != nullptr ? &shell->Services().platform->urlOpener
                                                                     : nullptr;
}

const dm::engine::platform::DeviceInfo* ILDeviceAccess::Device()
{
    if (binding_.device != nullptr)
    {
        return binding_.device;
    }
    const GameManager* shell = GameManager::Live();
    return shell != nullptr && shell->Services().platform != nullptr ? &shell->Services().platform->device
                                                                     : nullptr;
}

ILDeviceAccess::RuntimePlatform ILDeviceAccess::Runtime()
{
    return binding_.runtime.value_or(Gyrefist::Common::PlatformTools::PlatformObjectHider::kRunning);
}

std::optional<std::int32_t> ILDeviceAccess::PlatformLoginType()
{
    // The numbers are LoginType values as the account record stores them, so they must change
    // together with it.
    switch (Runtime())
    {
        case RuntimePlatform::Android:
            return 2;
        case RuntimePlatform::IPhonePlayer:
            return 4;
        default:
            return std::nullopt;
    }
}

bool ILDeviceAccess::SupportsAppleSignIn()
{
    return binding_.appleSignIn.value_or(Quillmere::Platform::PlatformManager::IsSupportAppleSignIn());
}

std::string ILDeviceAccess::DeviceID()
{
    // No binding is consulted here, unlike in DeviceIDOrigin. The configured id is read only when
    // the platform returns an empty one.
    std::string id = Quillmere::Platform::PlatformManager::GetDeviceID();
    return !id.empty() ? id : Configuration::CustomID();
}

ILDeviceIdOrigin ILDeviceAccess::DeviceIDOrigin()
{
    if (binding_.deviceIdOrigin)
    {
        return *binding_.deviceIdOrigin;
    }
    const GameManager* shell = GameManager::Live();
    return shell != nullptr
               ? ILDeviceIdOrigin{shell->Services().deviceIdCreated, shell->Services().deviceIdUnopened}
               : ILDeviceIdOrigin{};
}

bool ILDeviceAccess::OpenURL(std::string_view url)
{
    auto* browser = Browser();
    // The null test must stay first, since the second operand dereferences the browser. Both
    // failures end in the same log line and false.
    if (browser == nullptr || !Util::OpenURL(*browser, url))
    {
        BDebug::LogError("OpenURL refused: \"" + dm::engine::text::Printable(url) + "\"");
        return false;
    }
    return true;
}

}  // namespace Quillmere::UI
