/*
 * Fills the static screen settings and derives the sideways notch offset from them. Init has to
 * come first: SetUIAdapt divides APPW by APPH, and while both are still 0 it drops the offset.
 */
#include "core/util/AppConfig.h"

#include "core/log/BDebug.h"

#include <charconv>

namespace Quillmere::Config
{

void AppConfig::Init(const dm::engine::platform::ScreenMetrics& screen, int refreshRate)
{
    APPW = screen.width;
    APPH = screen.height;
    if (APPH > 0)
    {
        // A screen 720 high gives 1080 / 720 = 1.5; with a height of 0 both rates keep their
        // earlier values.
        APPSCALERATE = static_cast<float>(APPDH) / static_cast<float>(APPH);
        APPRATIO = static_cast<float>(APPW) / static_cast<float>(APPH);
    }
    IsLessMinRatio = APPRATIO < MIN_RATIO;
    screenRefreshRate = refreshRate;
}

void AppConfig::SetUIAdapt(std::string_view notchAnswer, bool android,
                           dm::engine::platform::ScreenOrientation orientation)
{
    const auto comma = notchAnswer.find(',');
    if (comma == std::string_view::npos)
    {
        return;
    }
    auto heightText = notchAnswer.substr(comma + 1);
    heightText = heightText.substr(0, heightText.find(','));
    int h = 0;
    const auto parsed = std::from_chars(heightText.data(), heightText.data() + heightText.size(), h);
    if (heightText.empty() || parsed.ec != std::errc())
    {
        return;  // not two numbers: nothing to adapt to
    }
    BDebug::Log("qualitySetting_SetUIAdapt_notchscreenH:" + std::to_string(h));
    if (android && h == 0)
    {
        h = 65;
    }
    // 1920x1080 is about 1.78, so its offset becomes 0, while 2400x1080, about 2.22, keeps the
    // height. Testing APPH first keeps a zero height out of the division.
    if (APPH <= 0 || static_cast<double>(APPW) / static_cast<double>(APPH) < 1.8)
    {
        BDebug::Log("qualitySetting_强制校正:" + std::to_string(h));
        h = 0;
    }
    using dm::engine::platform::ScreenOrientation;
    if (orientation == ScreenOrientation::LandscapeRight)
    {
        adapterOffsetx = -h;
    }
    else if (orientation == ScreenOrientation::LandscapeLeft)
    {
        adapterOffsetx = h;
    }
}

}  // namespace Quillmere::Config
