#include "battle/ability/editor/AbilityFiles.h"

#include "battle/ability/AbilityLoader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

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
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        const auto& entry = *it;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
        {
            continue;
        }
        const std::string relative = entry.path().lexically_relative(root_).generic_string();
        if (relative.size() > kExtension.size() && relative.ends_with(kExtension))
        {
            files_.push_back(relative.substr(0, relative.size() - kExtension.size()));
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

std::optional<std::string> AbilityFiles::ReadText(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > AbilityLoader::kMaxDocumentBytes)
    {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in)
    {
        return std::nullopt;
    }
    return text;
}

}  // namespace AbilitySystem::Editor
