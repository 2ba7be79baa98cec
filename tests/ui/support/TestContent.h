#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <map>
#include <string>

namespace dm::tests
{

/// A fresh folder holding the sample UI content plus the given panels (name without ".json" to JSON
/// text), removed when it goes.
class TestContent
{
public:
    explicit TestContent(const std::map<std::string, std::string>& panels = {});

    const std::filesystem::path& Root() const { return folder_.Root(); }

    /// A full-screen panel: a "root" with an "okbtn" button and a "label" text, and a "mask" backdrop
    /// whose alpha is given.
    static std::string Panel(const std::string& name, float maskAlpha = 0.6f);

private:
    TempFolder folder_{"dm-ui-content"};
};

}  // namespace dm::tests
