#include "tests/ui/support/TestContent.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

namespace dm::tests
{

namespace fs = std::filesystem;

TestContent::TestContent(const std::map<std::string, std::string>& panels)
{
    static std::atomic<int> next{0};
    root_ = fs::temp_directory_path() /
            ("dm-ui-content-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(DM_SOURCE_DIR) / "content" / "ui", root_, fs::copy_options::recursive);
    for (const auto& [name, json] : panels)
    {
        fs::path file = root_ / (name + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
}

TestContent::~TestContent()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TestContent::Panel(const std::string& name, float maskAlpha)
{
    char alpha[8];
    std::snprintf(alpha, sizeof alpha, "%02x", static_cast<unsigned>(maskAlpha * 255.0f + 0.5f));
    return R"({"name": ")" + name + R"(", "rect": {"stretch": true}, "children": [
  {"name": "mask", "rect": {"stretch": true}, "widgets": [{"kind": "Image", "color": "#000000)" +
           alpha + R"("}]},
  {"name": "root", "rect": {"stretch": true}, "children": [
    {"name": "okbtn", "rect": {"size": [200, 100]}, "widgets": [{"kind": "Image"}, {"kind": "Button"}]},
    {"name": "label", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "position": [150, -40], "size": [300, 60]},
     "widgets": [{"kind": "Text", "text": ")" +
           name + R"(", "raycast": false}]}]}]})";
}

}  // namespace dm::tests
