/*
 * Turns skill types, quality tiers and text indexes into the colours, sprite names and strings the
 * screens show. Init replaces localOptions from storage and settles its language;
 * GetCurrentLanString reads that language anew on each call, so SetCurrentLanguage takes effect at
 * the next lookup. The outline part keeps the current scale and a replaceable handler in function
 * statics, and SetOutlineStyle updates the scale before passing it on.
 */
#include "core/util/GlobleDefine.h"

#include "core/storage/LocalStorage.h"

namespace Quillmere::Define
{

const std::map<int, std::string> GlobleDefine::LANGUAGE_DIC = {{40, "LANGUAGE_1"}, {10, "LANGUAGE_2"}};

// A text's position in its row is its index, so the rows must keep one order: index 2 is the
// confirm text in both. The transparent std::less<> lets a string_view be looked up without
// building a std::string.
const std::map<std::string, std::array<std::string, 13>, std::less<>> GlobleDefine::TIPCODE = {
    {"ChineseSimplified",
     {"载入中...", "获取服务器资源失败", "确定", "发现内容更新，总计需要下载", "退出", "重试", "资源下载完成",
      "初始化游戏中", "退出游戏？", "取消", "有新版本更新", "提示", "正在下载资源"}},
    {"English",
     {"Loading...", "Failed to get server resource.", "OK", "New resource downloading", "Quit", "Retry",
      "Resource Finished", "Initializing", "Exit Game?", "Cancel", "New Version Update", "TIPS",
      "Resource Download"}},
};

const std::map<SkillColor, GlobleDefine::Color> GlobleDefine::skillColors = {
    {SkillColor::None, {127.0f / 255.0f, 118.0f / 255.0f, 61.0f / 255.0f, 1.0f}},
    {SkillColor::Red, {197.0f / 255.0f, 78.0f / 255.0f, 59.0f / 255.0f, 1.0f}},
    {SkillColor::Blue, {46.0f / 255.0f, 130.0f / 255.0f, 201.0f / 255.0f, 1.0f}},
    {SkillColor::Green, {143.0f / 255.0f, 177.0f / 255.0f, 37.0f / 255.0f, 1.0f}},
};

void GlobleDefine::Init(std::string_view systemLanguage, std::string_view publicationLanguage)
{
    LoadGameOptions(systemLanguage, publicationLanguage);
}

void GlobleDefine::LoadGameOptions(std::string_view systemLanguage, std::string_view publicationLanguage)
{
    auto options = Quillmere::Tools::LocalStorage::ReadTable<Role::GameOptions>(
        Quillmere::Tools::LocalStorage::SETTING_TB);
    // The options are replaced whole, so a language set earlier through SetCurrentLanguage is lost
    // here unless it was stored.
    localOptions = options ? *options : Role::GameOptions{};
    if (localOptions.language.empty())
    {
        // The publication language is taken unchecked; if TIPCODE lacks it too, the name stays in
        // the options and the texts come out in English.
        localOptions.language =
            std::string(TIPCODE.contains(systemLanguage) ? systemLanguage : publicationLanguage);
    }
}

std::string GlobleDefine::GetCurrentLanString(int index)
{
    // The bound matches the row length of 13, and the test comes before the cast because -1 would
    // turn into a huge unsigned index.
    if (index < 0 || index >= 13)
    {
        return {};
    }
    auto it = TIPCODE.find(localOptions.language);
    if (it == TIPCODE.end())
    {
        // The "English" row must stay in TIPCODE, as the iterator is dereferenced below without
        // another check.
        it = TIPCODE.find("English");
    }
    return it->second[static_cast<std::size_t>(index)];
}

void GlobleDefine::SetCurrentLanguage(std::string language)
{
    localOptions.language = std::move(language);
}

GlobleDefine::Color GlobleDefine::GetSkillColor(SkillColor type)
{
    // The int overload can pass a value outside the enum, such as 7; it gets the colour of None,
    // whose entry must stay in the map because at() throws without it.
    const auto it = skillColors.find(type);
    return it == skillColors.end() ? skillColors.at(SkillColor::None) : it->second;
}

std::string_view GlobleDefine::GetSkillBG(SkillColor type)
{
    // None and unlisted values share the green sprite here, whereas GetSkillColor has a separate
    // colour for None.
    return type == SkillColor::Red    ? "skill_circle_bg_red"
           : type == SkillColor::Blue ? "skill_circle_bg_blue"
                                      : "skill_circle_bg_green";
}

std::string_view GlobleDefine::GetSkillTypeBG(SkillColor type)
{
    return type == SkillColor::Red    ? "battle_choose_type_red"
           : type == SkillColor::Blue ? "battle_choose_type_blue"
                                      : "battle_choose_type_green";
}

std::string_view GlobleDefine::GetSkillTypeIcon(SkillColor type)
{
    return type == SkillColor::Red    ? "battle_choose_type_red_icon"
           : type == SkillColor::Blue ? "battle_choose_type_blue_icon"
                                      : "battle_choose_type_green_icon";
}

std::string GlobleDefine::GetItemRewardBG(int tier)
{
    return tier >= 1 && tier <= 4 ? "quality" + std::to_string(tier) : "quality";
}

GlobleDefine::Color GlobleDefine::QualityColor(int qua)
{
    switch (qua)
    {
        case 1:
            return bulue;
        case 2:
            return purple;
        case 3:
            return orange;
        case 4:
            return red;
        default:
            return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

// The hex palette is separate from the Color one, not its text form: quality 1 is "#26A1E4" (38,
// 161, 228) here but (0, 151, 255) in QualityColor.
std::string_view GlobleDefine::QualityHexColor(int qua)
{
    switch (qua)
    {
        case 1:
            return hex_bulue;
        case 2:
            return hex_purple;
        case 3:
            return hex_orange;
        case 4:
            return hex_red;
        default:
            return hex_white;
    }
}

}  // namespace Quillmere::Define

namespace Quillmere::Define
{

namespace
{

// A function static is built on first use, so a handler can be set even during another file's
// static initialisation.
std::function<void(float)>& OutlineScaleHandler()
{
    static std::function<void(float)> handler;
    return handler;
}

float& CurrentOutlineScale()
{
    static float scale = 1.0f;
    return scale;
}

}  // namespace

void GlobleDefine::SetOutlineScaleHandler(std::function<void(float scale)> handler)
{
    // Only stores the handler; it first hears a scale at the next SetOutlineStyle, and
    // OutlineScale gives the current one until then.
    OutlineScaleHandler() = std::move(handler);
}

void GlobleDefine::SetOutlineStyle(int style)
{
    // Stored before the call so that a handler reading OutlineScale sees the new value, and stored
    // without a handler too.
    CurrentOutlineScale() = OutlineScaleForStyle(style);
    if (auto& handler = OutlineScaleHandler())
    {
        handler(CurrentOutlineScale());
    }
}

float GlobleDefine::OutlineScale()
{
    return CurrentOutlineScale();
}

}  // namespace Quillmere::Define
