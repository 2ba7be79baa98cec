#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem::Editor
{

/// The ability folder of a project: every "*.bytes" file below it, at any depth, is one document.
class AbilityFiles
{
public:
    /// The folder the project keeps its ability files in, relative to the project.
    static constexpr std::string_view kAssetRoot = "Assets/HotfixRes/TextAsset/AbilitySystem/";
    static constexpr std::string_view kExtension = ".bytes";

    explicit AbilityFiles(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    /// The file names: each file's path below the root without ".bytes", with "/" between folders, in
    /// name order; an entry of that name that is no regular file nor a folder (a FIFO, a device, a loop
    /// of links) is listed too, for its read to refuse it by name. Empty (and not kept) when the root is not
    /// a folder; kept until ResetFiles.
    const std::vector<std::string>& GetFiles();
    void ResetFiles();
    /// The file of a name: the first listed name equal to it or ending in "/" + name, else the name
    /// itself; below the root, with ".bytes".
    std::filesystem::path GetResPath(std::string_view name);

    /// The whole file, or none when it cannot be read or is larger than the reader takes; `error`, when
    /// given, then names the file and the cause.
    static std::optional<std::string> ReadText(const std::filesystem::path& file,
                                               std::string* error = nullptr);

private:
    std::filesystem::path root_;
    std::vector<std::string> files_;
    bool listed_ = false;
};

}  // namespace AbilitySystem::Editor
