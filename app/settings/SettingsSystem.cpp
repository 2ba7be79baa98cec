/*
 * Keeps the player's options in one lazily made instance and pushes them into the language
 * package, QualityManager and AudioMgr. The first call that needs the options goes through
 * ReadData, which loads the record or falls back to defaults and then applies the result through
 * OnLoaded. The volume and quality setters share one path: read if needed, change data_, apply,
 * save. The environment has to be set before that first read, because applying the options
 * includes choosing a language.
 */
#include "app/settings/SettingsSystem.h"

#include "engine/scene/Ref.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/storage/LocalStorage.h"
#include "core/util/GlobleDefine.h"

#include "assets/lookup/ResUtil.h"

#include "ui/system/UiLocalization.h"

#include "app/settings/AudioMgr.h"
#include "app/settings/QualityManager.h"

#include <algorithm>

namespace
{

std::unique_ptr<SettingsSystem>& Slot()
{
    static std::unique_ptr<SettingsSystem> instance;
    return instance;
}

const char* LevelName(int level)
{
    switch (level)
    {
        case 0:
            return "Low";
        case 1:
            return "Medium";
        default:
            return "Hight";
    }
}

}  // namespace

SettingsSystem& SettingsSystem::instance()
{
    // After ResetInstance the next call makes a fresh instance, with no environment and nothing
    // read yet.
    if (!Slot())
    {
        Slot() = std::make_unique<SettingsSystem>();
    }
    return *Slot();
}

void SettingsSystem::ResetInstance()
{
    Slot().reset();
    // font is a static member, so without this it would outlive the instance and keep the asset.
    font.reset();
}

Role::GameOptions& SettingsSystem::data()
{
    ReadData();
    return data_;
}

void SettingsSystem::ReadData()
{
    if (read_)
    {
        return;
    }
    // Set before OnLoaded, which publishes events: a listener that calls data() then gets data_ at
    // once instead of starting a second read.
    read_ = true;
    using Quillmere::Tools::LocalStorage;
    auto stored = LocalStorage::ReadTable<Role::GameOptions>(LocalStorage::SETTING_TB);
    if (!stored)
    {
        // No stored record marks the first run. The flag has to remember this, because OnLoaded
        // saves a record and storage can then no longer tell.
        isInitedSetting_ = true;
        data_ = Role::GameOptions{};
    }
    else
    {
        data_ = *stored;
    }
    OnLoaded();
}

void SettingsSystem::OnLoaded()
{
    ChangeLanguage(data_.language);
    QualityManager::instance()->SetFrame(data_.frameQuality);
    QualityManager::instance()->SetGraphics(data_.graphicsQuality);
    AudioMgr::instance()->SetBGMVolume(data_.musicVolume);
    AudioMgr::instance()->SetEffectVolmue(data_.sfxVolume);
}

std::string_view SettingsSystem::FontFor(std::string_view language)
{
    if (language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional")
    {
        return "SourceHanSansCN-Medium.otf";
    }
    return "AlegreyaSansSC-Medium.ttf";
}

void SettingsSystem::ChangeLanguage(std::string language)
{
    // The parameter is a copy, so OnLoaded may pass data_.language although SetLanguage overwrites
    // that member; the old value is kept here for the comparison at the end.
    const std::string before = data_.language;
    if (language.empty())
    {
        language = env_.systemLanguage ? env_.systemLanguage() : std::string();
        BDebug::Log("systemLanguage:" + language);
        if (language.empty() || language == "Unknown")
        {
            language = env_.publicationLanguage ? env_.publicationLanguage() : std::string();
        }
    }
    // For example, a device set to Japanese with a package that lacks it fails the first try and
    // gets the publication language. If both tries fail, data_.language keeps its value and the
    // steps below still run.
    if (!SetLanguage(language) &&
        !SetLanguage(env_.publicationLanguage ? env_.publicationLanguage() : std::string()))
    {
        BDebug::LogWarning("the localisation package has no language " + language);
    }
    for (auto* component : localized_)
    {
        component->UpdateLanguage();
    }
    SaveData();
    // Last, once the terms, the setting and the font are the new language's: the windows rewrite the
    // texts they formatted themselves.
    if (data_.language != before)
    {
        Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ON_LANGUAGE_CHANGE);
    }
}

bool SettingsSystem::SetLanguage(const std::string& language)
{
    if (env_.languages == nullptr || language.empty() || !env_.languages->Has(language))
    {
        return false;
    }
    env_.languages->Use(language);
    data_.language = language;
    Quillmere::Define::GlobleDefine::SetCurrentLanguage(language);
    BDebug::Log("Language " + language + " set.");
    // The font is replaced before the event goes out, so a listener that reads it gets the new
    // one.
    font = ResUtil::Load<Resvault::FontAsset>(FontFor(language));
    Quillmere::Core::EventsManager::Publish(Quillmere::Define::EventDefine::ON_FONT_CHANGE);
    return true;
}

void SettingsSystem::RegisterGameObjectLocalization(Quillmere::UI::GameObjectLocalization& component)
{
    if (std::find(localized_.begin(), localized_.end(), &component) == localized_.end())
    {
        localized_.push_back(&component);
    }
}

void SettingsSystem::SetSfxVolume(bool on)
{
    // Goes through data() so that the stored options are read first; a later first read would
    // overwrite the switch.
    data().sfxVolume = on ? 1.0f : 0.0f;
    AudioMgr::instance()->SetEffectVolmue(data_.sfxVolume);
    SaveData();
}

void SettingsSystem::SetMusicVolume(bool on)
{
    data().musicVolume = on ? 1.0f : 0.0f;
    AudioMgr::instance()->SetBGMVolume(data_.musicVolume);
    SaveData();
}

void SettingsSystem::SetQualityVolume(bool high)
{
    data().graphicsQuality = high ? Role::GraphicsQualityType::Hight : Role::GraphicsQualityType::Low;
    QualityManager::instance()->SetGraphics(data_.graphicsQuality);
    SaveData();
}

void SettingsSystem::SetFPSVolume(bool high)
{
    data().frameQuality = high ? Role::FrameQualityType::Hight : Role::FrameQualityType::Low;
    QualityManager::instance()->SetFrame(data_.frameQuality);
    SaveData();
}

void SettingsSystem::RecommendSetting()
{
    ReadData();
    // The flag is not cleared afterwards, so a second call in the same first run recommends again.
    if (!isInitedSetting_)
    {
        return;
    }
    QualityManager::instance()->Recommend(data_.frameQuality, data_.graphicsQuality);
    QualityManager::instance()->SetFrame(data_.frameQuality);
    QualityManager::instance()->SetGraphics(data_.graphicsQuality);
    BDebug::Log(std::string("Recommend Graphics Setting:") +
                LevelName(static_cast<int>(data_.graphicsQuality)));
    // Saved now: otherwise a crash or quit before the next change would lose the recommendation, and the
    // next run would find the record and never recommend again.
    SaveData();
}

bool SettingsSystem::SaveData()
{
    using Quillmere::Tools::LocalStorage;
    bool written = false;
    try
    {
        written = LocalStorage::WriteTable(data_, LocalStorage::SETTING_TB);
    }
    catch (const std::exception& e)
    {
        // A failure is logged and returned, not thrown, so the changed options stay in force for
        // this run even though storage lacks them.
        BDebug::LogError(std::string("SettingsSystem: cannot save the options: ") + e.what());
        return false;
    }
    if (!written)
    {
        BDebug::LogError("SettingsSystem: cannot save the options");
    }
    return written;
}
