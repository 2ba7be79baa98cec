#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{

/// Opens a web page in the user's browser.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    /// Only http and https addresses are opened; anything else is refused and logged by the caller's
    /// console when the implementation has one. Returns whether the request was accepted.
    virtual bool OpenUrl(std::string_view url) = 0;

    /// True for an absolute http or https address without control characters.
    static bool IsWebUrl(std::string_view url);
};

/// Headless runs: records what would have been opened and opens nothing.
class RecordingUrlOpener final : public UrlOpener
{
public:
    bool OpenUrl(std::string_view url) override;
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;  // guarded by mutex_
};

/// A desktop with a window: hands the address to xdg-open as one argument, never through a shell.
class XdgUrlOpener final : public UrlOpener
{
public:
    bool OpenUrl(std::string_view url) override;
};

}  // namespace dm::engine::platform
