#pragma once

#include "battle/ability/AbilityLoader.h"
#include "battle/ability/editor/AbilityFiles.h"

#include <filesystem>
#include <string>

namespace AbilitySystem::Editor
{

/// Ability documents read from an ability folder: abilities by the folder's name rules, groups by bare
/// file name, modifiers first under "Modifier/" and then by bare file name. Names are checked before
/// they touch the file system.
class FolderTexts : public IAbilityTexts
{
public:
    explicit FolderTexts(std::filesystem::path root);

    std::optional<std::string> AbilityText(std::string_view name) override;
    std::optional<std::string> GroupText(std::string_view name) override;
    std::optional<std::string> ModifierText(std::string_view name) override;
    std::string Fault() const override { return fault_; }

    AbilityFiles& files() { return files_; }

private:
    std::optional<std::string> ByFileName(std::string_view name);
    std::optional<std::string> Read(const std::filesystem::path& file);

    AbilityFiles files_;
    std::string fault_;
};

}  // namespace AbilitySystem::Editor
