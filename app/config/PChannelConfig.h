#pragma once

#include <string>
#include <vector>

namespace Quillmere::Config
{

/// The static channel settings, read once at wake-up from "gameconfig"; afterwards only paymenturi
/// changes (at log-in). Main thread.
class PChannelConfig
{
public:
    static inline int pId = 1;
    static inline std::string bundleId = "com.ostrel.emberlance";
    static inline std::string platformSystem = "Android";
    static inline int pchannelId = 1;
    static inline int gameRegionId = 1;
    static inline std::string googleClientID;
    static inline int publanguage = 0;
    static inline std::vector<int> languages = {40, 10};
    static inline bool isDevelopTesting = false;
    static inline bool isOpenHotfix = false;
    static inline bool isPrintLog = false;
    static inline bool isOpenGuide = false;
    static inline bool isOpenPay = false;
    static inline std::string login_host;
    static inline std::string paymenturi;
    static inline std::string res_r_path;
    static inline std::string noticePath;
    static inline std::string package_version;
};

}  // namespace Quillmere::Config
