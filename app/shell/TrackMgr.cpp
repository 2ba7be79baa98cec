#include "app/shell/TrackMgr.h"

#include "core/crypto/Digest.h"

#include "app/shell/GameManager.h"
#include "app/shell/ModuleEventView.h"
#include "app/shell/Redaction.h"

namespace Quillmere::Core
{

std::string TrackMgr::AnonymousId(std::string_view secretId)
{
    const std::string labelled = "drakmoor-analytics:" + std::string(secretId);
    const auto digest = dm::core::Digest::Sha256(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(labelled.data()), labelled.size()));
    return dm::core::Digest::Hex(digest).substr(0, 32);
}

void TrackMgr::identify(std::string_view deviceId)
{
    if (sink_ != nullptr)
    {
        sink_->Identify(AnonymousId(deviceId));
    }
}

nlohmann::json& TrackMgr::UseParams()
{
    params_ = nlohmann::json::object();
    return params_;
}

void TrackMgr::Track(std::string_view event, const nlohmann::json& properties)
{
    if (sink_ != nullptr)
    {
        sink_->Send(event, properties);
    }
}

void TrackMgr::TrackAppException(bool fatal, std::string_view name, std::string_view message,
                                 std::string_view /*stackTrace*/)
{
    auto& p = UseParams();
    p["view_name"] = ModuleEventView::GetCurrentViewName(GameManager::CurrentModuleEvent());
    p["module_name"] = GameManager::CurrentModuleEvent().value_or("");
    p["error_num"] = 1;
    p["is_fatal"] = fatal;
    p["exception"] = dm::app::RedactForAnalytics(name, kMaxExceptionName);
    p["exception_message"] = dm::app::RedactForAnalytics(message, kMaxExceptionMessage);
    Track("app_exception", p);
}

}  // namespace Quillmere::Core
