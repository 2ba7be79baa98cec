#pragma once

#include "engine/platform/DeviceInfo.h"

#include <string>
#include <string_view>

namespace Quillmere::Config
{

/// Screen metrics and app-wide settings filled at start-up. Main thread.
class AppConfig
{
public:
    static inline bool isDevelopTesting = true;
    /// Content version, set when the update check ends; empty before.
    static inline std::string appversion;
    static inline int frameRate = 60;
    static inline int APPDW = 1920;
    static inline int APPDH = 1080;
    static inline int adapterOffsetx = 0;
    static inline bool IsLessMinRatio = false;
    static constexpr float MIN_RATIO = 1.6f;
    static constexpr float D_RATIO = 1.7777778f;
    static inline int APPW = 0;
    static inline int APPH = 0;
    static inline float APPSCALERATE = 1.0f;
    static inline float APPRATIO = 1.7777778f;
    static inline int screenRefreshRate = 0;

    /// The screen metrics at wake-up.
    static void Init(const dm::engine::platform::ScreenMetrics& screen, int refreshRate);
    /// The notch offset from the platform's answer "width,height" (an answer with fewer than two
    /// numbers changes nothing). On Android a height of 0 counts as 65; screens narrower than 1.8
    /// get no offset; landscape-left takes +height, landscape-right -height.
    static void SetUIAdapt(std::string_view notchAnswer, bool android,
                           dm::engine::platform::ScreenOrientation orientation);
};

}  // namespace Quillmere::Config
