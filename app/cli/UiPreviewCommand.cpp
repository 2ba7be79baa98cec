/*
 * Renders one panel JSON file to a PNG without a window. The file is first checked to be a panel
 * and its content root found; then a world, a frame loop and a UI system are built for it, run for
 * a few frames and drawn through the SDL2 backend. Widgets reach the world, terms, font and
 * sprites through process-wide hooks, which a scope object binds before the panel loads and clears
 * as the preview ends, so previews must not overlap in one process. Problems go to the error
 * stream and can fail the command even when a picture is written.
 */
#include "app/cli/UiPreviewCommand.h"

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include "core/pools/SceneWorld.h"
#include "core/util/AppConfig.h"
#include "core/util/KernoExt.h"

#include "battle/hud/host/HudRegistry.h"
#include "ui/system/SystemWindows.h"
#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

namespace dm::app
{

namespace
{

namespace fs = std::filesystem;

// The values here are the command's defaults, which its help prints; the panel and PNG paths have
// none because both options are required.
struct PreviewOptions
{
    std::string panel;
    std::string png;
    std::string lang = "en";
    std::string size = "1920x1080";
    int frames = 12;
};

// The content root is the nearest folder above the panel that holds "Terms" or "Atlases".
fs::path ContentRoot(const fs::path& panel)
{
    // For /c/ui/shop/a.json with a folder /c/Terms, this tries /c/ui/shop, then /c/ui, and returns
    // /c.
    for (fs::path dir = panel.parent_path(); !dir.empty(); dir = dir.parent_path())
    {
        if (fs::is_directory(dir / "Terms") || fs::is_directory(dir / "Atlases"))
        {
            return dir;
        }
        // A root path is its own parent, so without this stop the walk would never end.
        if (dir == dir.root_path())
        {
            break;
        }
    }
    // With neither folder found above it, the panel's own folder serves as the root.
    return panel.parent_path();
}

// Panels are small hand-made files; the loader reads this one again itself.
constexpr std::size_t kMaxPanelBytes = std::size_t{16} << 20;

// Empty when the file's root reads as a panel node, else why not: a level, an atlas or a term table is
// JSON too, and the loader would build an empty canvas of it. `code` is the exit code for it.
std::string NotAPanel(const fs::path& panel, int& code)
{
    // Set before any check, so the code says failure even when the returned text is empty; callers
    // must read it only after a refusal. An unreadable file changes it to a usage error.
    code = kExitFailed;
    const engine::text::FileRead read = engine::text::ReadFile(panel, kMaxPanelBytes);
    if (!read)
    {
        code = kExitUsage;
        return read.error;
    }
    engine::text::JsonError error;
    const auto doc = engine::text::ParseJson(read.bytes, error);
    if (!doc)
    {
        return engine::text::Printable(panel.string()) + ": " + error.message;
    }
    if (!doc->is_object())
    {
        return engine::text::Printable(panel.string()) + ": not a panel: its root is not an object";
    }
    static constexpr std::string_view kNodeKeys[] = {"name",     "rect",   "scale",  "widgets",
                                                     "children", "active", "include"};
    // Only the root's own keys are checked, and none is required: an empty object passes, while
    // {"name": "a", "tiles": []} is refused for "tiles".
    for (const auto& [key, value] : doc->items())
    {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys))
        {
            return engine::text::Printable(panel.string()) + ": not a panel: its root has \"" +
                   engine::text::Printable(key) + "\", which no panel node has";
        }
    }
    return {};
}

// The widgets' process-wide services, bound for the preview and unbound when it ends.
class PreviewServices
{
public:
    // The hooks keep pointers and references to these arguments, so the world, loop, terms and
    // sprites must outlive this object. The font is shared, and its hook holds a reference of its
    // own.
    PreviewServices(engine::scene::World& world, engine::loop::FrameLoop& loop,
                    engine::ui::Localization& terms, engine::ui::SpriteLibrary& sprites,
                    std::shared_ptr<engine::ui::Font> font, int width, int height)
    {
        // The battle HUD's kinds too, so its panels preview like the rest.
        Quillmere::UI::RegisterBattleHudWidgets();
        Quillmere::Core::SceneWorld::Bind(&world);
        Quillmere::Core::SceneWorld::BindLoop(&loop.Coroutines(), &loop.Tweens());
        Quillmere::UI::UiTerms::Bind(&terms);
        TextRe::SetUiFontSource([font] { return font; });
        KernoExt::SetSpriteLoader([&sprites](std::string_view name, bool)
                                  { return sprites.FindAnywhere(name); });
        Quillmere::Config::AppConfig::APPW = width;
        Quillmere::Config::AppConfig::APPH = height;
    }
    // Clears the hooks in the reverse of the order they were bound, so that none is left pointing
    // at the preview's locals.
    ~PreviewServices()
    {
        KernoExt::SetSpriteLoader({});
        TextRe::SetUiFontSource({});
        Quillmere::UI::UiTerms::Bind(nullptr);
        Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
        Quillmere::Core::SceneWorld::Bind(nullptr);
    }
    PreviewServices(const PreviewServices&) = delete;
    PreviewServices& operator=(const PreviewServices&) = delete;
};

// Splits at the first lower-case x: "1920x1080" gives 1920 and 1080. A missing or too large number
// makes stoi throw, which counts as a refusal; the outputs may already be written by then, so use
// them only on true.
bool ParseSize(const std::string& text, int& w, int& h)
{
    auto x = text.find('x');
    if (x == std::string::npos)
    {
        return false;
    }
    try
    {
        w = std::stoi(text.substr(0, x));
        h = std::stoi(text.substr(x + 1));
    }
    catch (const std::exception&)
    {
        return false;
    }
    constexpr int kMaxSide = 8192;
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

int RunPreview(const PreviewOptions& o, std::ostream& out, std::ostream& err)
{
    int width = 0;
    int height = 0;
    if (!ParseSize(o.size, width, height))
    {
        err << "ui-preview: --size: expected WIDTHxHEIGHT (1 to 8192 each), got \"" << o.size << "\"\n";
        return 2;
    }
    // Made absolute so that the search for the content root can climb above the working directory;
    // a relative path would run out of parents there.
    fs::path panel = fs::absolute(o.panel).lexically_normal();
    int code = kExitOk;
    if (const std::string refused = NotAPanel(panel, code); !refused.empty())
    {
        err << "ui-preview: " << refused << "\n";
        return code;
    }
    fs::path root = ContentRoot(panel);

    engine::ui::FontLibrary fonts;
    std::string fontError;
    auto font = engine::ui::FontLibrary::SystemDefault(fontError);
    // A missing font is reported but not counted as a problem, so it does not change the exit
    // code.
    if (!fontError.empty())
    {
        err << "ui-preview: " << fontError << " (boxes stand in for text)\n";
    }
    fonts.SetDefault(font);
    // The content's font names, served by the Debian fonts.
    for (const char* name : {"SourceHanSansCN-Medium.otf", "AlegreyaSansSC-Medium.ttf", "DejaVuSans"})
    {
        fonts.Add(name, font);
    }
    engine::ui::SpriteLibrary sprites(root / "Atlases");
    engine::ui::Localization terms;
    // Counts a term table that fails to load and each loader error. A language without a table
    // only gets a message, so its preview can still succeed.
    std::size_t problems = 0;
    if (fs::path table = root / "Terms" / (o.lang + ".json"); fs::is_regular_file(table))
    {
        std::string error;
        if (!terms.LoadTable(table, error))
        {
            err << "ui-preview: " << engine::text::Printable(error) << "\n";
            ++problems;
        }
    }
    else
    {
        err << "ui-preview: no term table for language \"" << o.lang << "\"; terms show their keys\n";
    }
    terms.SetLanguage(o.lang);

    // The panel as a window shows it: every widget kind, the terms, sprites by name and a few frames
    // (labels place their inline sprites, counters and fades move on) on a virtual clock.
    engine::scene::World world;
    // Each frame advances time by 1/60 s however long it takes to compute, so the default 12
    // frames show the panel at 0.2 s on any machine.
    engine::platform::VirtualClock clock({.frameStep = 1.0 / 60.0});
    engine::loop::FrameLoop loop(world, clock);
    engine::ui::UiSystem ui(world, width, height);
    ui.SetLocalization(&terms);
    loop.AddHook(engine::loop::FramePhase::UiRebuild, [&ui] { ui.Rebuild(); });
    // Bound before the panel loads, since its widgets use these services. Declared after the
    // world, loop and UI system, it is destroyed before them, and the hooks are gone when they go.
    PreviewServices services(world, loop, terms, sprites, font, width, height);

    auto& canvasObject = world.CreateGameObject({.name = "UIRoot"});
    canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    canvasObject.AddComponent<engine::ui::CanvasScaler>();

    engine::ui::PanelLoader loader(world, {root, &fonts, &sprites});
    // The loader takes the path relative to the content root with forward slashes, such as
    // "ui/shop/a.json".
    auto load = loader.Load(fs::relative(panel, root).generic_string(), &canvasObject.GetTransform());
    for (const auto& e : load.errors)
    {
        err << "ui-preview: " << engine::text::Printable(e) << "\n";
    }
    // Errors alone do not stop the preview: as long as a root was built, the picture is still
    // made.
    if (load.root == nullptr)
    {
        return 1;
    }

    for (int i = 0; i < o.frames; ++i)
    {
        loop.Frame();
    }
    // One more rebuild after the last frame, so that anything changed since that frame's own
    // rebuild reaches the draw list.
    ui.Rebuild();
    engine::render::DrawList frame;
    ui.AppendDrawItems(frame);
    frame.Sort();
    engine::render::Sdl2Backend backend;
    backend.Render(frame, width, height, {0.12f, 0.12f, 0.14f, 1.0f});
    std::string error;
    if (!backend.SavePng(o.png, error))
    {
        err << "ui-preview: " << error << "\n";
        return 1;
    }
    problems += load.errors.size();
    out << "wrote " << o.png << " (" << width << "x" << height << ", " << frame.Size() << " draws, "
        << problems << " problems)\n";
    // The picture shows what did build; a panel with any problem is still a panel that fails its check.
    return problems == 0 ? kExitOk : kExitFailed;
}

}  // namespace

// The options live in a shared pointer because they are needed after this setup returns: the
// parser writes into their fields, and the returned runner, which holds its own reference, reads
// them later.
Subcommand UiPreviewCommand()
{
    return {
        "ui-preview", "Render a UI panel from the content to a PNG, headless",
        [](CLI::App& command)
        {
            auto options = std::make_shared<PreviewOptions>();
            command.add_option("panel", options->panel, "Panel JSON file (content/ui/...)")
                ->required()
                ->check(InputFile());
            command.add_option("--png", options->png, "PNG file to write")->required()->check(OutputFile());
            command.add_option("--lang", options->lang, "Language of the term table")->capture_default_str();
            command.add_option("--size", options->size, "Screen size WIDTHxHEIGHT")->capture_default_str();
            // The range check keeps at least one frame before the picture and at most 600, which
            // is ten seconds of panel time.
            command.add_option("--frames", options->frames, "Frames of 1/60 s run before the picture")
                ->capture_default_str()
                ->check(CLI::Range(1, 600));
            return [options](std::ostream& out, std::ostream& err) { return RunPreview(*options, out, err); };
        }};
}

}  // namespace dm::app
