#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace dm::tests
{

/// A fresh, empty folder under the system's temporary folder, unique to the process and the object,
/// removed with everything in it (read-only parts included) when the object goes.
class TempFolder
{
public:
    explicit TempFolder(std::string_view label = "dm")
    {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                (std::string(label) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        {
            // A link is removed, never followed: what it leads to (a device, say) is not ours.
            if (!it->is_symlink(ec))
            {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
        }
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root_ / relative; }

    /// Writes `content` to `relative`, making the folders on the way; the full path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const
    {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }
    /// The whole file, or empty text when it cannot be read.
    std::string Read(const std::filesystem::path& relative) const { return ReadWhole(root_ / relative); }
    /// The same for any file a test made or copied.
    static std::string ReadWhole(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};

/// A test fixture with a fresh folder per test.
class ScratchFolder : public ::testing::Test
{
protected:
    std::string Path(std::string_view relative) const { return (root_ / relative).string(); }

    static void Put(const std::filesystem::path& path, std::string_view content)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    static std::string Get(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    TempFolder folder_{"dm_scratch"};
    const std::filesystem::path& root_ = folder_.Root();
};

}  // namespace dm::tests
