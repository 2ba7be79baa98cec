#pragma once

#include "core/util/GameOptions.h"

#include "assets/loader/AssetObjects.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{
class GameObjectLocalization;
}

/// The languages the localisation package holds, by language name ("English", "ChineseSimplified").
class LanguagePackage
{
public:
    virtual ~LanguagePackage() = default;
    virtual bool Has(std::string_view language) const = 0;
    /// Makes it the current language; only called for one it has.
    virtual void Use(std::string_view language) = 0;
};

/// The player's options ("setting_main_tb"): read once, applied (language, frame rate, graphics level,
/// music and effect volumes), changed and saved when the player switches one, and on the first run on a
/// device set from a recommendation for the device, which is saved at once. Main thread.
class SettingsSystem
{
public:
    static SettingsSystem& instance();
    /// Forgets the instance (tests, a full restart).
    static void ResetInstance();

    struct Environment
    {
        LanguagePackage* languages = nullptr;
        std::function<std::string()> systemLanguage;       ///< the device's language name
        std::function<std::string()> publicationLanguage;  ///< the channel's default language name
    };
    void SetEnvironment(Environment environment) { env_ = std::move(environment); }

    /// Reads the options on first use (which applies and saves them).
    Role::GameOptions& data();
    bool isInitedSetting() const { return isInitedSetting_; }

    /// Switches the terms, the setting and the font (empty: the device's language), saves, and publishes
    /// "OnLanguageChange" when the language in use changed.
    void ChangeLanguage(std::string language);
    bool SetLanguage(const std::string& language);
    void RegisterGameObjectLocalization(Quillmere::UI::GameObjectLocalization& component);
    void SetSfxVolume(bool on);
    void SetMusicVolume(bool on);
    void SetQualityVolume(bool high);
    void SetFPSVolume(bool high);
    void RecommendSetting();
    /// False when the record could not be written (logged).
    bool SaveData();

    /// The font of the current language.
    static inline std::shared_ptr<Resvault::FontAsset> font;
    static std::string_view FontFor(std::string_view language);

private:
    void ReadData();
    void OnLoaded();

    Environment env_;
    Role::GameOptions data_;
    bool read_ = false;
    bool isInitedSetting_ = false;
    std::vector<Quillmere::UI::GameObjectLocalization*> localized_;
};
