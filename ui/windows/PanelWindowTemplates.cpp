/*
 * Turns window names into scene objects by loading panel files through one panel loader. Both
 * public entries end in Load and differ only in that Instantiate first drops a leading "Panel/".
 * Load checks the path, loads the file, logs what the loader reported and returns the root, which
 * may be null.
 */
#include "ui/windows/PanelWindowTemplates.h"

#include "core/log/BDebug.h"

#include <string>

namespace Quillmere::UI
{

namespace
{

constexpr std::string_view kPanelPrefix = "Panel/";

// Judges the path part by part, so "a..b" passes while "a/../b" is refused.
bool StaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
    {
        return false;
    }
    // The `<=` lets a trailing slash yield one last empty part: "Common/" reaches start 7, equal
    // to its size, and is refused. After an ordinary last part start is size + 1, which ends the
    // loop.
    for (std::size_t start = 0; start <= path.size();)
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
        {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

PanelWindowTemplates::PanelWindowTemplates(dm::engine::scene::World& world,
                                           dm::engine::ui::PanelContext context)
    : loader_(world, std::move(context))
{
}

dm::engine::scene::GameObject* PanelWindowTemplates::Instantiate(std::string_view shortPath,
                                                                 dm::engine::scene::Transform* parent)
{
    // Load checks the shortened path, so "Panel//x" becomes "/x" and is refused as absolute.
    if (shortPath.starts_with(kPanelPrefix))
    {
        shortPath.remove_prefix(kPanelPrefix.size());
    }
    return Load(shortPath, parent);
}

dm::engine::scene::GameObject* PanelWindowTemplates::InstantiateBuiltIn(std::string_view path,
                                                                        dm::engine::scene::Transform* parent)
{
    return Load(path, parent);
}

dm::engine::scene::GameObject* PanelWindowTemplates::Load(std::string_view path,
                                                          dm::engine::scene::Transform* parent)
{
    if (!StaysInside(path))
    {
        BDebug::LogWarning("window template \"" + std::string(path) +
                           "\" refused: not a path inside the content");
        return nullptr;
    }
    dm::engine::ui::PanelLoad load = loader_.Load(std::string(path) + ".json", parent);
    // The reason; the caller logs the failed open itself.
    for (const std::string& e : load.errors)
    {
        BDebug::LogWarning("window template " + std::string(path) + ": " + e);
    }
    return load.root;
}

}  // namespace Quillmere::UI
