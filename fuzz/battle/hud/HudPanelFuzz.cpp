// Any bytes as a HUD panel of a --ui folder, read and built as the battle builds it: text that is no JSON
// is refused, and a panel that builds with any fault (a node that is no object, a widget of no known
// kind, a value of the wrong type) is handed to the refusal named, never played silently.
#include "engine/platform/LogConsole.h"
#include "engine/scene/World.h"
#include "engine/text/SafeJson.h"
#include "engine/ui/Font.h"
#include "engine/ui/PanelLoader.h"

#include "assets/loader/AssetObjects.h"

#include "battle/hud/host/HudRegistry.h"
#include "ui/windows/ResourceWindowTemplates.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/ScratchFolder.h"

namespace
{

struct Setting
{
    Setting() : root("dm_fuzz_hud"), sprites(root.path, false)
    {
        Quillmere::UI::RegisterBattleHudWidgets();
        dm::engine::platform::LogConsole::Global().SetEnabled(false);  // the widgets' unbound services
    }
    dm::fuzz::ScratchFolder root;
    dm::engine::ui::FontLibrary fonts;
    dm::engine::ui::SpriteLibrary sprites;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setting setting;
    dm::engine::text::JsonError failure;
    auto doc =
        dm::engine::text::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), failure);
    if (!doc)
    {
        return 0;
    }
    dm::engine::scene::World world;
    Quillmere::UI::ResourceWindowTemplates templates(world,
                                                     {setting.root.path, &setting.fonts, &setting.sprites});
    std::string refused;
    templates.RefuseFaults([&refused](const std::string& why) { refused = why; });
    const std::string file = "Assets/HotfixRes/Prefab/Panel/Battle/FuzzUI.prefab";
    std::string error;
    (void)Resvault::TemplateAsset::panelBuilder(std::make_shared<const nlohmann::json>(std::move(*doc)), file,
                                                nullptr, error);
    if (error.empty() != refused.empty() || (!refused.empty() && refused.find(file) == std::string::npos))
    {
        __builtin_trap();  // every fault refuses the panel, naming it
    }
    return 0;
}
