#include "app/cli/HudDesktop.h"

#include "core/storage/LocalStorage.h"

#include "battle/entity/BattleContext.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/scene/BattleView.h"
#include "platform/core/DeviceInfoManager.h"

#include "app/cli/HudAdverts.h"
#include "app/settings/AudioMgr.h"

#include <algorithm>
#include <utility>

namespace dm::app
{

namespace
{

constexpr int kMinHudWidth = 480;
constexpr int kMinHudHeight = 320;

}  // namespace

namespace
{

// Each language a player may pick and its term table.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {{"English", "en"},
                                                                        {"ChineseSimplified", "zh-CN"}};

}  // namespace

const std::vector<std::string>& LanguageNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> all;
        for (const auto& [name, terms] : kLanguages)
        {
            all.emplace_back(name);
        }
        return all;
    }();
    return names;
}

std::string TermsOf(std::string_view language)
{
    for (const auto& [name, terms] : kLanguages)
    {
        if (name == language)
        {
            return std::string(terms);
        }
    }
    return {};
}

Quillmere::UI::BattleHudDef WindowHudDef(const std::filesystem::path& content, int width, int height,
                                         const std::string& language)
{
    return {.content = content,
            .width = std::max(width, kMinHudWidth),
            .height = std::max(height, kMinHudHeight),
            .language = language,
            .layoutEveryFrame = true,
            .playerAnswers = true};
}

Role::GameOptions ApplyVolumes()
{
    using Quillmere::Tools::LocalStorage;
    const Role::GameOptions options =
        LocalStorage::ReadTable<Role::GameOptions>(LocalStorage::SETTING_TB).value_or(Role::GameOptions{});
    AudioMgr::instance()->SetBGMVolume(options.musicVolume);
    AudioMgr::instance()->SetEffectVolmue(options.sfxVolume);
    return options;
}

void FillHudServices(Quillmere::UI::HudServices& services, Role::GameOptions& options, PlaySounds& sounds,
                     const dm::engine::platform::DeviceInfo& device)
{
    using Quillmere::Tools::LocalStorage;
    services.options = [&options]() -> Role::GameOptions& { return options; };
    services.setSfxVolume = [&options](bool on)
    {
        options.sfxVolume = on ? 1.0f : 0.0f;
        AudioMgr::instance()->SetEffectVolmue(options.sfxVolume);
        LocalStorage::WriteTable(options, LocalStorage::SETTING_TB);
    };
    services.setMusicVolume = [&options](bool on)
    {
        options.musicVolume = on ? 1.0f : 0.0f;
        AudioMgr::instance()->SetBGMVolume(options.musicVolume);
        LocalStorage::WriteTable(options, LocalStorage::SETTING_TB);
    };
    services.play2DSound = [&sounds](std::int32_t id) { sounds.Play(id); };
    services.batteryLevel = [&device]
    {
        const float level = device.BatteryLevel();
        return level < 0.0f ? 1.0f : level;
    };
    services.cacheRTT = [] { return Quillmere::Core::DeviceInfoManager::GetCacheRTTTime(); };
    // The pause zooms the battle camera in; the battle drawn is the calling thread's.
    services.lerpFov = [](float fov, float seconds)
    {
        GamePlay::BattleView* view = GamePlay::BattleView::Find();
        if (GamePlay::Camera3D* camera = view != nullptr ? view->Camera() : nullptr)
        {
            camera->LerpFOVTo(fov, seconds);
        }
    };
    services.resetFov = [](float seconds)
    {
        GamePlay::BattleView* view = GamePlay::BattleView::Find();
        if (GamePlay::Camera3D* camera = view != nullptr ? view->Camera() : nullptr)
        {
            camera->ResetFOV(seconds);
        }
    };
}

dm::engine::platform::HeadlessDevice& DesktopDevice()
{
    // The machine's battery where it has one.
    static dm::engine::platform::HeadlessDevice device(dm::engine::platform::HeadlessDeviceDef{
        .powerSupplies = dm::engine::platform::kMachinePowerSupplies});
    return device;
}

std::function<void(GamePlay::BattleContext&)> HudServicesInstaller(
    Role::GameOptions& options, PlaySounds& sounds, const dm::engine::platform::DeviceInfo& device)
{
    return [&options, &sounds, &device](GamePlay::BattleContext& context)
    {
        FillHudServices(context.Slot<Quillmere::UI::HudServices>(), options, sounds, device);
        FillHudAdverts(context.Slot<Quillmere::UI::HudServices>());
    };
}

}  // namespace dm::app
