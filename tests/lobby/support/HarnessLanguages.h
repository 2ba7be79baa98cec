#pragma once

#include "app/settings/SettingsSystem.h"
#include "tests/lobby/support/LobbyHarness.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests
{

/// The UI's two languages for the settings service, switched on a harness's terms; remembers what it
/// was asked to use.
class HarnessLanguages : public LanguagePackage
{
public:
    explicit HarnessLanguages(LobbyHarness& h) : h_(h) {}
    bool Has(std::string_view language) const override
    {
        return language == "English" || language == "ChineseSimplified";
    }
    void Use(std::string_view language) override
    {
        const std::string code = language == "English" ? "en" : "zh-CN";
        std::string error;
        h_.Terms().LoadTable(std::filesystem::path(DM_SOURCE_DIR) / "content/ui/Terms" / (code + ".json"),
                             error);
        h_.Terms().SetLanguage(code);
        used.emplace_back(language);
    }
    /// Installs this package in a fresh settings service whose device and channel speak English.
    void Install()
    {
        SettingsSystem::ResetInstance();
        SettingsSystem::instance().SetEnvironment(
            {.languages = this,
             .systemLanguage = [] { return std::string("English"); },
             .publicationLanguage = [] { return std::string("English"); }});
        SettingsSystem::instance().data();
        SettingsSystem::instance().ChangeLanguage("English");
        used.clear();
    }

    std::vector<std::string> used;

private:
    LobbyHarness& h_;
};

}  // namespace dm::tests
