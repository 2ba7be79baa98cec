/*
 * Finds ability, group and modifier documents by name in one folder tree and hands back their
 * text. The public lookups refuse an unsafe name, turn the name into a path, and leave the reading
 * to Read, which also sets the fault text that Fault() answers. That text is overwritten by later
 * reads, so it has to be fetched before the next lookup.
 */
#include "battle/ability/editor/FolderTexts.h"

#include "core/log/BDebug.h"

namespace AbilitySystem::Editor
{

FolderTexts::FolderTexts(std::filesystem::path root) : files_(std::move(root)) {}

std::optional<std::string> FolderTexts::Read(const std::filesystem::path& file)
{
    fault_.clear();
    std::string error;
    auto text = AbilityFiles::ReadText(file, &error);
    std::error_code ec;
    // symlink_status doesn't follow links, so a link whose target is gone still counts as there
    // and is reported. A path with nothing at it leaves the fault empty.
    if (!text && std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
    {
        // There, and no document: what it is, not only that a name found nothing.
        fault_ = std::move(error);
        BDebug::LogError(fault_);
    }
    return text;
}

std::optional<std::string> FolderTexts::AbilityText(std::string_view name)
{
    if (!AbilityLoader::IsSafeResourceName(name))
    {
        return std::nullopt;
    }
    const auto path = files_.GetResPath(name);
    auto text = Read(path);
    if (!text)
    {
        BDebug::LogError("资源未找到:" + std::string(name));
    }
    return text;
}

std::optional<std::string> FolderTexts::ByFileName(std::string_view name)
{
    fault_.clear();
    for (const std::string& file : files_.GetFiles())
    {
        const auto slash = file.rfind('/');
        // Compares the part after the last slash: "Boss/Strike" matches "Strike", and an entry
        // without a slash is compared whole. With the same name in two folders, the first in the
        // order of GetFiles() wins.
        if (std::string_view(file).substr(slash == std::string::npos ? 0 : slash + 1) == name)
        {
            return Read(files_.root() / (file + std::string(AbilityFiles::kExtension)));
        }
    }
    return std::nullopt;
}

std::optional<std::string> FolderTexts::GroupText(std::string_view name)
{
    if (!AbilityLoader::IsSafeResourceName(name))
    {
        return std::nullopt;
    }
    auto text = ByFileName(name);
    if (!text)
    {
        BDebug::LogError("Search Load File not exist: " + files_.root().generic_string() + "/" +
                         std::string(name) + std::string(AbilityFiles::kExtension));
    }
    return text;
}

std::optional<std::string> FolderTexts::ModifierText(std::string_view name)
{
    fault_.clear();
    if (!AbilityLoader::IsSafeResourceName(name))
    {
        return std::nullopt;
    }
    // Modifiers have a folder of their own, so they are looked up by their path in it first.
    const std::string underFolder = "Modifier/" + std::string(name);
    for (const std::string& file : files_.GetFiles())
    {
        if (file == underFolder)
        {
            return Read(files_.root() / (file + std::string(AbilityFiles::kExtension)));
        }
    }
    auto text = ByFileName(name);
    if (!text)
    {
        BDebug::LogError("Search Load File not exist: " + files_.root().generic_string() + "/Modifier/" +
                         std::string(name) + std::string(AbilityFiles::kExtension));
    }
    return text;
}

}  // namespace AbilitySystem::Editor
