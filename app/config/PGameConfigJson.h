#pragma once

#include "core/storage/JsonRecord.h"

#include <string>
#include <vector>

namespace Quillmere::Config
{

/// The JSON object inside "gameconfig", field by field; an absent key keeps its default.
struct PGameConfigJson
{
    int pId = 1;
    std::string bundleId = "com.zembaro.tellarovio";
    /// A PackageChannelDefinition value: Quillmere 1, GooglePlay 4, AppleStore 5.
    int pchannelId = 1;
    int gameRegionId = 1;
    /// A number of the engine's system-language list (10 English, 40 ChineseSimplified ...).
    int publanguage = 0;
    std::vector<int> languages;
    bool isDevelopTesting = false;
    bool isOpenHotfix = false;
    bool isPrintLog = false;
    bool isOpenGuide = false;
    bool isOpenPay = false;
    /// Host, a colon, decimal port.
    std::string login_host;
    std::string paymenturi;
    std::string res_r_path;
    std::string noticePath;
    std::string package_version;
};

void from_json(const dm::core::JsonRecord::Json& j, PGameConfigJson& r);
void to_json(dm::core::JsonRecord::Json& j, const PGameConfigJson& r);

}  // namespace Quillmere::Config
