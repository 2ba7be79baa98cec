#pragma once

#include "tests/ui/support/WindowHarness.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dm::tests
{

/// The window layer with the lobby's tables, terms and window classes, as the lobby module runs in it:
/// the sample lobby blob and its constants loaded, the lobby classes defined in the harness's domain,
/// translations through the harness's terms. The destructor puts back every lobby static it touched.
class LobbyHarness : public WindowHarness
{
public:
    explicit LobbyHarness(std::filesystem::path content = std::filesystem::path(DM_SOURCE_DIR) / "content" /
                                                          "ui");
    ~LobbyHarness();

    /// A lobby window class for a test: `T` derives from one of the window bases (`base`: its class).
    template <class T>
    void DefineWindow(const std::string& className, std::string_view base)
    {
        Domain().DefineClass<T>("Quillmere.UI." + className, Domain().FindClass(base));
    }

    /// What the recording audio sink heard, in order.
    std::vector<std::string> Sounds() const;
    /// The texts the top alert window shows now (none while it is closed).
    std::vector<std::string> Alerts();

private:
    struct Audio;
    std::unique_ptr<Audio> audio_;
};

}  // namespace dm::tests
