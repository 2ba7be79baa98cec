/*
 * Makes window objects by two routes that share one panel loader. Instantiate asks the resource
 * facade for a copy, and window panels are then built through the static panelBuilder hook, which
 * the constructor installs and the destructor clears. InstantiateBuiltIn skips the facade and
 * loads a file by path. PanelFolder needs no instance: it gives a loader that wraps a folder's
 * JSON files as template assets. Depending on the route, faults go to the log, to a notice or to a
 * `refused` callback.
 */
#include "ui/windows/ResourceWindowTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"
#include "core/log/Notices.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ResUtil.h"

#include <string>

namespace Quillmere::UI
{

namespace
{

bool StaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
    {
        return false;
    }
    // Running up to and including path.size() makes a trailing slash show up as an empty part, so
    // "Prefabs/" is refused like "Prefabs//x".
    for (std::size_t start = 0; start <= path.size();)
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
        {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// True means the caller must stop and give null; the warning has been logged by then.
bool Refused(std::string_view path)
{
    if (StaysInside(path))
    {
        return false;
    }
    BDebug::LogWarning("window template \"" + std::string(path) +
                       "\" refused: not a path inside the content");
    return true;
}

// A panel's faults in one line: each names its node, and a few say enough of a panel with thousands.
std::string FaultsOf(const std::string& file, const std::vector<std::string>& errors)
{
    constexpr std::size_t kShown = 4;
    std::string text = "the panel " + file + " does not build as written: ";
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i)
    {
        text += (i == 0 ? "" : "; ") + errors[i];
    }
    // With six errors the text holds the first four and ends in "; and 2 more"; with four or fewer
    // nothing is added.
    if (errors.size() > kShown)
    {
        text += "; and " + std::to_string(errors.size() - kShown) + " more";
    }
    return text;
}

}  // namespace

ResourceWindowTemplates::ResourceWindowTemplates(dm::engine::scene::World& world,
                                                 dm::engine::ui::PanelContext builtIns)
    : loader_(world, std::move(builtIns))
{
    // The hook is static and captures `this`, so it must not be called once this object is gone.
    // Installing it replaces whatever builder was there before.
    Resvault::TemplateAsset::panelBuilder = [this](const std::shared_ptr<const nlohmann::json>& doc,
                                                   const std::string& file,
                                                   dm::engine::scene::Transform* parent, std::string& error)
    {
        dm::engine::ui::PanelLoad load = loader_.Build(doc, file, parent);
        for (const std::string& e : load.errors)
        {
            // Appends to what the caller's string already holds, with "; " between entries.
            error += (error.empty() ? "" : "; ") + e;
        }
        // `refused_` is looked up at build time, so a callback set after construction counts for
        // later panels. The root is still returned: refusing the content is left to whoever
        // receives the callback.
        if (!load.errors.empty() && refused_)
        {
            refused_(FaultsOf(file, load.errors));
        }
        return load.root;
    };
}

void ResourceWindowTemplates::RefuseFaults(std::function<void(const std::string& why)> refused)
{
    // Replaces any earlier callback; an empty function turns the reporting off again.
    refused_ = std::move(refused);
}

ResourceWindowTemplates::~ResourceWindowTemplates()
{
    // Clears the hook without checking who installed it, which is why two of these objects must
    // not overlap in time.
    Resvault::TemplateAsset::panelBuilder = nullptr;
}

dm::engine::scene::GameObject* ResourceWindowTemplates::Instantiate(std::string_view shortPath,
                                                                    dm::engine::scene::Transform* parent)
{
    // The check comes before the facade sees the name. Unlike the built-in route, no ".json" is
    // added here, and a "Panel/" prefix is passed on as it stands.
    if (Refused(shortPath))
    {
        return nullptr;
    }
    dm::engine::scene::GameObject* copy =
        ResUtil::Spawn<dm::engine::scene::GameObject>(shortPath, false, parent);
    if (copy == nullptr)
    {
        BDebug::LogWarning("window template " + std::string(shortPath) + " did not load");
    }
    return copy;
}

dm::engine::scene::GameObject* ResourceWindowTemplates::InstantiateBuiltIn(
    std::string_view path, dm::engine::scene::Transform* parent)
{
    if (Refused(path))
    {
        return nullptr;
    }
    dm::engine::ui::PanelLoad load = loader_.Load(std::string(path) + ".json", parent);
    // The reason; the caller logs the failed open itself. A built-in window the start cannot show is
    // told, not only logged: the start goes on without it.
    std::string errors;
    // Joins the errors into one text so that a window with several faults gives a single notice.
    for (const std::string& e : load.errors)
    {
        errors += (errors.empty() ? "" : "; ") + e;
    }
    if (!errors.empty())
    {
        // A null root means no window at all; otherwise the window exists and the notice only
        // lists what is wrong in it.
        Quillmere::Core::Notices::Tell("built-in window " + std::string(path) +
                                       (load.root == nullptr ? " is left out: " : " shows with faults: ") +
                                       errors);
    }
    return load.root;
}

std::function<std::shared_ptr<Resvault::Asset>(const std::string&, Resvault::AssetType)>
ResourceWindowTemplates::PanelFolder(std::filesystem::path folder,
                                     std::function<void(const std::string&)> refused)
{
    // The closure owns its folder and callback and touches no ResourceWindowTemplates object, so
    // it can outlive them all. The asset type it is asked for is ignored; the path alone decides.
    return [folder = std::move(folder), refused = std::move(refused)](
               const std::string& path, Resvault::AssetType) -> std::shared_ptr<Resvault::Asset>
    {
        constexpr std::string_view prefix = "Assets/HotfixRes/Prefab/Panel/";
        constexpr std::string_view suffix = ".prefab";
        // The prefix holds no '.', so it cannot overlap the suffix in a path that passes both
        // tests, and the length computed below cannot underflow.
        if (!path.starts_with(prefix) || !path.ends_with(suffix))
        {
            return nullptr;
        }
        // "Assets/HotfixRes/Prefab/Panel/Common/MessageBoxUI.prefab" gives "Common/MessageBoxUI",
        // subfolder included.
        const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
        // Names never leave the folder.
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        {
            return nullptr;
        }
        // Captures by reference, which holds because it is only called before this invocation
        // returns.
        const auto refuse = [&refused](const std::string& why)
        {
            BDebug::LogWarning("ResourceWindowTemplates: " + why);
            if (refused)
            {
                refused(why);
            }
        };
        // The bytes are kept as the asset's source without another copy.
        dm::engine::text::FileRead text = dm::engine::text::ReadFile(
            folder / (name + ".json"), dm::engine::ui::PanelLoader::kMaxPanelBytes);
        if (!text)
        {
            // A window the folder does not hold is one it does not change; anything else there is refused.
            if (text.fault != dm::engine::text::FileFault::Missing)
            {
                refuse("the panel " + text.error);
            }
            return nullptr;
        }
        dm::engine::text::JsonError error;
        auto json = dm::engine::text::ParseJson(text.bytes, error);
        if (!json)
        {
            refuse("the panel " + (folder / (name + ".json")).string() +
                   ": not valid JSON: " + error.message);
            return nullptr;
        }
        // The bytes are moved out only now, after parsing has read them. The asset keeps the
        // requested path as its name, not that of the JSON file.
        return std::make_shared<Resvault::TemplateAsset>(path, Resvault::AssetType::Panel,
                                                         std::move(text.bytes), std::move(*json));
    };
}

}  // namespace Quillmere::UI
