/*
 * Gives each test its own folder under the system's temporary directory, with helpers that write
 * and read whole files as raw bytes.
 */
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
#include <vector>

namespace dm::core::test
{

/// A fresh folder per test, removed afterwards.
class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Separates the tests of one process, while the process id in the name separates test
        // programs running side by side.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("dm_storage_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have taken away the owner's rights on the folder, which would stop
        // remove_all. The error code keeps either call from throwing during clean-up.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }

    std::string Path(std::string_view relative) const { return (root_ / relative).string(); }

    static void Put(const std::filesystem::path& path, std::string_view content)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    static std::string Get(const std::filesystem::path& path)
    {
        // A missing file reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    std::filesystem::path root_;
};

}  // namespace dm::core::test
