#include "battle/ability/editor/AbilityFiles.h"

#include "engine/text/FileRead.h"

#include "battle/ability/AbilityLoader.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

namespace AbilitySystem::Editor
{

AbilityFiles::AbilityFiles(std::filesystem::path root) : root_(std::move(root)) {}

const std::vector<std::string>& AbilityFiles::GetFiles()
{
    if (listed_)
    {
        return files_;
    }
    files_.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(root_, ec))
    {
        return files_;
    }
    std::filesystem::recursive_directory_iterator it(
        root_, std::filesystem::directory_options::skip_permission_denied, ec);
    // An entry's path is the root's own text, then its names below: the name is what follows, cut off
    // without path arithmetic (a battle lists the folder at its first monster ability).
    const std::string& rootText = root_.native();
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        const auto& entry = *it;
        std::string_view relative = entry.path().native();
        if (!relative.ends_with(kExtension) || !relative.starts_with(rootText))
        {
            continue;
        }
        relative.remove_prefix(rootText.size());
        while (relative.starts_with('/'))
        {
            relative.remove_prefix(1);
        }
        // A folder of that name holds documents of its own; anything else (a FIFO, a device, a loop of
        // links) is listed for its read to refuse it by name, not passed over without a word.
        std::error_code typeError;
        if (relative.size() > kExtension.size() && !entry.is_directory(typeError))
        {
            files_.emplace_back(relative.substr(0, relative.size() - kExtension.size()));
        }
    }
    std::sort(files_.begin(), files_.end());
    listed_ = true;
    return files_;
}

void AbilityFiles::ResetFiles()
{
    listed_ = false;
    files_.clear();
}

std::filesystem::path AbilityFiles::GetResPath(std::string_view name)
{
    std::string found(name);
    const std::string suffix = "/" + std::string(name);
    for (const std::string& file : GetFiles())
    {
        if (file == name || file.ends_with(suffix))
        {
            found = file;
            break;
        }
    }
    return root_ / (found + std::string(kExtension));
}

std::optional<std::string> AbilityFiles::ReadText(const std::filesystem::path& file, std::string* error)
{
    // One open and one read (a stream's set-up cost more than the read); a folder, a device or a FIFO
    // at the path reads as no document, and says why.
    dm::engine::text::FileRead read = dm::engine::text::ReadFile(file, AbilityLoader::kMaxDocumentBytes);
    if (!read)
    {
        if (error != nullptr)
        {
            *error = std::move(read.error);
        }
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace AbilitySystem::Editor
