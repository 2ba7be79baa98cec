// Any bytes as a physics scene, a template, a panel and a term table: each loads or gives its reader's error.
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto scene = dm::engine::physics::PhysicsScene::Parse(text, error))
    {
        scene->steps = scene->steps > 3 ? 3 : scene->steps;
        for (int i = 0; i < scene->steps; ++i)
        {
            scene->Advance();
        }
    }
    dm::engine::scene::World world;
    dm::engine::scene::ComponentRegistry registry;
    dm::engine::scene::LoadError loadError;
    if (auto made = dm::engine::scene::Template::Parse(text, "fuzz.json", loadError))
    {
        dm::engine::scene::Instantiator instantiator(world, registry);
        (void)instantiator.Instantiate(*made, nullptr, loadError);
    }
    dm::engine::ui::PanelLoader panels(world, {});
    (void)panels.Parse(text, "fuzz.json");
    dm::engine::ui::Localization terms;
    (void)terms.ParseTable(text, "fuzz.json", error);
    return 0;
}
