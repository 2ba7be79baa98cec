/*
 * Answers from the source the host installed, or builds metrics from AppConfig while none is set.
 */
#include "ui/widgets/UiScreen.h"

#include "core/util/AppConfig.h"

namespace Quillmere::UI
{

namespace
{

std::function<dm::engine::platform::ScreenMetrics()>& Source()
{
    static std::function<dm::engine::platform::ScreenMetrics()> source;
    return source;
}

}  // namespace

void UiScreen::SetSource(std::function<dm::engine::platform::ScreenMetrics()> source)
{
    Source() = std::move(source);
}

dm::engine::platform::ScreenMetrics UiScreen::Metrics()
{
    if (Source())
    {
        return Source()();
    }
    dm::engine::platform::ScreenMetrics m;
    using Quillmere::Config::AppConfig;
    // Each side falls back on its own, so a positive width is kept even when the height is zero or
    // less.
    m.width = AppConfig::APPW > 0 ? AppConfig::APPW : AppConfig::APPDW;
    m.height = AppConfig::APPH > 0 ? AppConfig::APPH : AppConfig::APPDH;
    return m;
}

}  // namespace Quillmere::UI
