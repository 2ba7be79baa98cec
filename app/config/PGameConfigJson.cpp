#include "app/config/PGameConfigJson.h"

namespace Quillmere::Config
{

void from_json(const dm::core::JsonRecord::Json& j, PGameConfigJson& r)
{
    using dm::core::JsonRecord;
    JsonRecord::Read(j, "pId", r.pId);
    JsonRecord::Read(j, "bundleId", r.bundleId);
    JsonRecord::Read(j, "pchannelId", r.pchannelId);
    JsonRecord::Read(j, "gameRegionId", r.gameRegionId);
    JsonRecord::Read(j, "publanguage", r.publanguage);
    JsonRecord::Read(j, "languages", r.languages);
    JsonRecord::Read(j, "isDevelopTesting", r.isDevelopTesting);
    JsonRecord::Read(j, "isOpenHotfix", r.isOpenHotfix);
    JsonRecord::Read(j, "isPrintLog", r.isPrintLog);
    JsonRecord::Read(j, "isOpenGuide", r.isOpenGuide);
    JsonRecord::Read(j, "isOpenPay", r.isOpenPay);
    JsonRecord::Read(j, "login_host", r.login_host);
    JsonRecord::Read(j, "paymenturi", r.paymenturi);
    JsonRecord::Read(j, "res_r_path", r.res_r_path);
    JsonRecord::Read(j, "noticePath", r.noticePath);
    JsonRecord::Read(j, "package_version", r.package_version);
}

void to_json(dm::core::JsonRecord::Json& j, const PGameConfigJson& r)
{
    j = {
        {"pId", r.pId},
        {"bundleId", r.bundleId},
        {"pchannelId", r.pchannelId},
        {"gameRegionId", r.gameRegionId},
        {"publanguage", r.publanguage},
        {"languages", r.languages},
        {"isDevelopTesting", r.isDevelopTesting},
        {"isOpenHotfix", r.isOpenHotfix},
        {"isPrintLog", r.isPrintLog},
        {"isOpenGuide", r.isOpenGuide},
        {"isOpenPay", r.isOpenPay},
        {"login_host", r.login_host},
        {"paymenturi", r.paymenturi},
        {"res_r_path", r.res_r_path},
        {"noticePath", r.noticePath},
        {"package_version", r.package_version},
    };
}

}  // namespace Quillmere::Config
