#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace dm::fuzz
{

/// A folder of the fuzzer's own under the temporary folder, removed when the fuzzer ends.
struct ScratchFolder
{
    explicit ScratchFolder(std::string_view label)
        : path(std::filesystem::temp_directory_path() /
               (std::string(label) + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace dm::fuzz
