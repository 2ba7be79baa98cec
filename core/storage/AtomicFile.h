#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace dm::core
{

/// Replaces a file's whole content so that a crash at any moment leaves either the old file or the
/// new one, never a torn or missing one: the bytes go to a temporary file in the same folder, are
/// flushed to disk, and the temporary file is renamed over the target (then the folder is flushed).
/// The file is made readable and writable by its owner only (mode 0600).
class AtomicFile
{
public:
    enum class Mode : std::uint8_t
    {
        Replace,       ///< the new content replaces any existing file
        KeepExisting,  ///< an existing file stays as it is; only a missing one is created
    };

    struct Result
    {
        bool ok = false;
        bool skipped = false;  ///< KeepExisting found a file and wrote nothing
        std::string error;     ///< names the step and the path when !ok
    };

    /// Any thread. Never throws for I/O failures; the temporary file is removed on every failure.
    /// `beforeRename` runs after the data is on disk and before it becomes visible (tests use it to
    /// stop the process at the worst moment).
    static Result Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                        Mode mode = Mode::Replace, const std::function<void()>& beforeRename = {});
};

}  // namespace dm::core
