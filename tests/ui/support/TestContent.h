#pragma once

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
    ~TestContent();
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    /// A full-screen panel: a "root" with an "okbtn" button and a "label" text, and a "mask" backdrop
    /// whose alpha is given.
    static std::string Panel(const std::string& name, float maskAlpha = 0.6f);

private:
    std::filesystem::path root_;
};

}  // namespace dm::tests
