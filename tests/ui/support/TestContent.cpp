/*
 * Copies the sample UI content into a temporary folder and adds the given panels, so tests can
 * change content without touching the source tree; Panel supplies JSON text for such a panel.
 */
#include "tests/ui/support/TestContent.h"

#include <cstdio>

namespace dm::tests
{

namespace fs = std::filesystem;

TestContent::TestContent(const std::map<std::string, std::string>& panels)
{
    // The copy goes first: without an overwrite option it would fail on a file already there.
    fs::copy(fs::path(DM_SOURCE_DIR) / "content" / "ui", folder_.Root(), fs::copy_options::recursive);
    for (const auto& [name, json] : panels)
    {
        folder_.Write(name + ".json", json);
    }
}

std::string TestContent::Panel(const std::string& name, float maskAlpha)
{
    char alpha[8];
    // Adding 0.5 rounds to the nearest step: 0.6 gives 153, written "99". Expects 0 to 1, which
    // keeps it at two digits.
    std::snprintf(alpha, sizeof alpha, "%02x", static_cast<unsigned>(maskAlpha * 255.0f + 0.5f));
    // The name goes in unescaped, also as the label's text, so it must hold no quotes or
    // backslashes.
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
